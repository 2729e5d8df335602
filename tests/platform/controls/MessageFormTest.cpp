// The program's own message box on the headless backend: where it stands,
// how its text is laid out, what closes it, and that it is modal.
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/Application.h"
#include "platform/controls/MessageForm.h"

using namespace platform;

namespace {

class MessageFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = &UseHeadlessBackend();
        Application.Initialize();
        owner = new TForm(&Application);
        owner->SetClientSize(713, 182);
        owner->SetBounds(100, 200, 713, 182);
        owner->OnClick = [this](TObject*) { ++ownerClicks; };
        owner->Show();
    }
    void TearDown() override {
        Application.DestroyForms();
        SetBackend(nullptr);
    }
    THeadlessBackend* backend = nullptr;
    TForm* owner = nullptr;
    int ownerClicks = 0;
};

TEST_F(MessageFormTest, StandsCentredOverItsOwner) {
    TMessageForm box("Lirvane", "Premature end of data.", TMessageBoxIcon::mbiError);
    box.PlaceOver(owner->Window());
    EXPECT_EQ(box.Left(), 100 + (713 - box.FrameWidth()) / 2);
    EXPECT_EQ(box.Top(), 200 + (182 - box.FrameHeight()) / 2);
    // Without an owner: the desktop's centre.
    box.PlaceOver(nullptr);
    EXPECT_EQ(box.Left(), (1920 - box.FrameWidth()) / 2);
}

TEST_F(MessageFormTest, LongTextBreaksBetweenWordsAndLinesAtNewLines) {
    const std::string word = "Cannot ";
    std::string text;
    for (int i = 0; i < 30; ++i) text += word;
    TMessageForm box("Lirvane", text + "\nSecond line.", TMessageBoxIcon::mbiWarning);
    ASSERT_GE(box.Lines().size(), 3u);
    EXPECT_EQ(box.Lines().back(), "Second line.");
    for (const std::string& line : box.Lines()) EXPECT_NE(line.back(), ' ');
    EXPECT_LT(box.ClientWidth(), 520);
    EXPECT_TRUE(box.ClientRect().Contains({box.ButtonRect().Right - 1, box.ButtonRect().Bottom - 1}));
}

// Caption and text are taken as UTF-8, as every caller writes them: the
// window's title and the lines read as given, Cyrillic and Greek alike.
TEST_F(MessageFormTest, TitleAndTextReadAsGiven) {
    TMessageForm box("Клавиши", "Это Ξ, ξ — ещё раз", TMessageBoxIcon::mbiInformation);
    EXPECT_EQ(static_cast<THeadlessWindow*>(box.Window())->title, "Клавиши");
    ASSERT_EQ(box.Lines().size(), 1u);
    EXPECT_EQ(box.Lines()[0], "Это Ξ, ξ — ещё раз");
}

// Clicks on the owner while the box is up are dropped; the keys and the
// button close it.
TEST_F(MessageFormTest, IsModalAndClosesOnReturnEscapeSpaceOrOk) {
    const std::uint32_t ownerId = owner->Window()->Id();
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        TMessageForm box("Lirvane", "Resource 5U not found.", TMessageBoxIcon::mbiError);
        box.PlaceOver(owner->Window());
        const std::uint32_t id = box.Window()->Id();
        backend->PostEvent({TEventKind::evMouseDown, ownerId, 20, 20});
        backend->PostEvent({TEventKind::evMouseUp, ownerId, 20, 20});
        TInputEvent close{way < 3 ? TEventKind::evKeyDown : TEventKind::evMouseDown, id};
        close.key = way == 0 ? vkReturn : way == 1 ? vkEscape : vkSpace;
        const TPoint ok{box.ButtonRect().Left + 5, box.ButtonRect().Top + 5};
        if (way == 3) {
            close.x = ok.X;
            close.y = ok.Y;
        }
        backend->PostEvent(close);
        if (way == 3) backend->PostEvent({TEventKind::evMouseUp, id, ok.X, ok.Y});
        box.RunModal();
        EXPECT_TRUE(box.Done());
        EXPECT_FALSE(static_cast<THeadlessWindow*>(box.Window())->visible);
    }
    EXPECT_EQ(ownerClicks, 0);
}

}  // namespace
