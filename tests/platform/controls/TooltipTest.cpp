// Tooltips in virtual time, through the form's own dispatch: the pointer
// resting on a control with a hint shows it after the pause, below the
// pointer and inside the window; moving on, a press or a key hides it; it
// goes by itself after a while; a control without a hint shows none.
#include <gtest/gtest.h>

#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/Application.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Tooltip.h"
#include "platform/core/TimeSource.h"

using namespace platform;

namespace {

class Tooltips : public ::testing::Test {
protected:
    void SetUp() override {
        SetTimeSource(&clock);
        backend = &UseHeadlessBackend();
        Application.Initialize();
        form = new TForm(&Application);
        form->SetClientSize(300, 100);
        hinted = Place(10, "Напиши сам");
        plain = Place(120, "");
        form->Show();
    }
    void TearDown() override {
        Application.DestroyForms();
        SetBackend(nullptr);
        SetTimeSource(nullptr);
    }
    TGraphicControl* Place(int left, const std::string& hint) {
        auto* c = new TGraphicControl(form);
        c->SetParent(form);
        c->SetBounds(left, 60, 100, 30);
        c->Hint = hint;
        return c;
    }
    void Post(TEventKind kind, TPoint at) {
        backend->PostEvent({kind, form->Window()->Id(), at.X, at.Y});
        Application.ProcessMessages();
    }
    void Pass(std::uint32_t ms) {
        clock.Advance(ms);
        Application.ProcessMessages();
    }
    const TControl* Shown() const { return form->Tooltip() ? form->Tooltip()->Showing() : nullptr; }

    TVirtualClock clock{1000};
    THeadlessBackend* backend = nullptr;
    TForm* form = nullptr;
    TGraphicControl *hinted = nullptr, *plain = nullptr;
};

TEST_F(Tooltips, ShowAfterThePauseInsideTheWindowAndGoWhenThePointerMovesOn) {
    Post(TEventKind::evMouseMove, {30, 70});
    Pass(TTooltip::HintPause - 1);
    EXPECT_EQ(Shown(), nullptr) << "not before the pause";
    Post(TEventKind::evMouseMove, {35, 72});  // resting on the same control keeps the wait
    Pass(1);
    ASSERT_EQ(Shown(), hinted);
    const TTooltip& tip = *form->Tooltip();
    EXPECT_EQ(tip.Caption(), "Напиши сам");
    // No room below the pointer in a window 100 high: above it, inside.
    EXPECT_GE(tip.Top(), 0);
    EXPECT_LE(tip.Top() + tip.Height(), 72);
    EXPECT_LE(tip.Left() + tip.Width(), form->ClientWidth());
    EXPECT_GT(tip.Width(), 20);
    EXPECT_EQ(form->BackBuffer().Pixel(tip.Left() + 1, tip.Top() + 1), RGB(0xFF, 0xFF, 0xE1));
    Post(TEventKind::evMouseMove, {150, 70});
    EXPECT_EQ(Shown(), nullptr);
    Pass(TTooltip::HintPause * 4);
    EXPECT_EQ(Shown(), nullptr) << "a control without a hint shows none";
}

TEST_F(Tooltips, APressOrAKeyHidesItAndTheWaitEndsIt) {
    Post(TEventKind::evMouseMove, {30, 70});
    Pass(TTooltip::HintPause);
    ASSERT_EQ(Shown(), hinted);
    Pass(TTooltip::HintHidePause);
    EXPECT_EQ(Shown(), nullptr) << "gone by itself";

    Post(TEventKind::evMouseMove, {150, 70});
    Post(TEventKind::evMouseMove, {30, 70});
    Pass(TTooltip::HintPause);
    ASSERT_EQ(Shown(), hinted);
    Post(TEventKind::evMouseDown, {30, 70});
    EXPECT_EQ(Shown(), nullptr);
    Post(TEventKind::evMouseUp, {30, 70});
    Post(TEventKind::evMouseMove, {31, 70});
    Pass(TTooltip::HintPause * 2);
    EXPECT_EQ(Shown(), nullptr) << "not again until the pointer has left";

    Post(TEventKind::evMouseMove, {150, 70});
    Post(TEventKind::evMouseMove, {30, 70});
    Pass(TTooltip::HintPause);
    ASSERT_EQ(Shown(), hinted);
    backend->PostEvent({.kind = TEventKind::evKeyDown, .window = form->Window()->Id(), .key = vkF1});
    Application.ProcessMessages();
    EXPECT_EQ(Shown(), nullptr);
}

}  // namespace
