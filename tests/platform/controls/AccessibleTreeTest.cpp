// The tree a screen reader reads, as the controls serve it on the headless
// backend: what each control reads as, what a click through the tree does,
// and a modal box read and closed from another thread, as the bus's thread
// does it, through the hand-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/AccessibleTree.h"
#include "platform/controls/Application.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/MessageForm.h"
#include "platform/core/HandOff.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Threads.h"

using namespace platform;

namespace {

// Builds a shown form on the headless backend holding a group box with a clickable button and a
// label, with Cyrillic and Greek captions stored in the charsets of their fonts. Clicks and
// mouse-downs on the button are recorded in pressed.
class AccessibleTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHeadlessBackend();
        Application.Initialize();
        form = new TForm(&Application);
        form->Font().SetCharset(RUSSIAN_CHARSET);
        // The caption is stored as code-page bytes; the tests expect the tree to hand it back as
        // UTF-8, so it is read through the font's charset.
        form->SetCaption(Utf8ToWin1251("Греческий алфавит"));
        form->SetBounds(100, 200, 400, 200);
        box = new TGroupBox(form);
        box->SetParent(form);
        box->SetBounds(2, 2, 200, 100);
        box->Font().SetCharset(RUSSIAN_CHARSET);
        box->SetCaption(Utf8ToWin1251("Алфавит"));
        button = new TGraphicControl(form);
        button->SetParent(box);
        button->SetBounds(10, 20, 29, 29);
        button->AccessibleRole = TAccessibleRole::arPushButton;
        // The accessible name is given as UTF-8 and expected back unchanged.
        button->AccessibleName = "Ζ — дзета";
        button->TabStop = true;
        button->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { pressed.push_back("down"); };
        button->OnClick = [this](TObject*) { pressed.push_back("click"); };
        label = new TLabel(form);
        label->SetParent(form);
        label->Font().SetCharset(GREEK_CHARSET);
        label->SetCaption(Utf8ToWin1253("Ζ, ζ (ζήτα)"));
        form->Show();
    }
    void TearDown() override {
        Application.DestroyForms();
        // Clears the backend so the next test starts without one.
        SetBackend(nullptr);
    }
    // Fails the test, naming the id, if the tree does not know it; the returned node is empty in
    // that case.
    TAccessibleNode Describe(TAccessibleId id) {
        TAccessibleNode node;
        EXPECT_TRUE(ControlTree().Describe(id, node)) << id;
        return node;
    }

    TForm* form = nullptr;
    TGroupBox* box = nullptr;
    TGraphicControl* button = nullptr;
    TLabel* label = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(AccessibleTreeTest, ReadsAsAPersonWouldDescribeTheWindow) {
    const TAccessibleNode app = Describe(kApplicationAccessible);
    EXPECT_EQ(app.role, TAccessibleRole::arApplication);
    // Only the form is a top-level child; the box, button and label sit under it.
    EXPECT_EQ(app.children, std::vector<TAccessibleId>{form->AccessibleId()});

    const TAccessibleNode frame = Describe(form->AccessibleId());
    EXPECT_EQ(frame.role, TAccessibleRole::arFrame);
    EXPECT_EQ(frame.name, "Греческий алфавит");
    EXPECT_EQ(frame.parent, kApplicationAccessible);
    // The order is the order the controls were parented to the form: the box, then the label.
    EXPECT_EQ(frame.children, (std::vector<TAccessibleId>{box->AccessibleId(), label->AccessibleId()}));
    EXPECT_TRUE(frame.states & asActive);

    const TAccessibleNode panel = Describe(box->AccessibleId());
    EXPECT_EQ(panel.role, TAccessibleRole::arPanel);
    EXPECT_EQ(panel.name, "Алфавит");

    const TAccessibleNode letter = Describe(button->AccessibleId());
    EXPECT_EQ(letter.role, TAccessibleRole::arPushButton);
    EXPECT_EQ(letter.name, "Ζ — дзета");
    EXPECT_TRUE(letter.clickable);
    EXPECT_EQ(letter.parent, box->AccessibleId());
    // Its place on the desktop: the window's client area, the box, the button.
    const TPoint origin = letter.windowOrigin;
    // The button's (10, 20) inside the box at (2, 2) gives (12, 22) from the client area's origin.
    EXPECT_EQ(letter.screen, Bounds(origin.X + 12, origin.Y + 22, 29, 29));
    // Focusable because TabStop is set; not focused until the form's focused control is set to it.
    EXPECT_EQ(letter.states & (asShowing | asFocusable | asFocused), asShowing | asFocusable);

    const TAccessibleNode text = Describe(label->AccessibleId());
    EXPECT_EQ(text.role, TAccessibleRole::arLabel);
    EXPECT_TRUE(text.hasText);
    EXPECT_EQ(text.text, "Ζ, ζ (ζήτα)");
    // A label with no accessible name is named by its own caption text.
    EXPECT_EQ(text.name, "Ζ, ζ (ζήτα)");
}

TEST_F(AccessibleTreeTest, FocusShowingAndGoneFollowTheControls) {
    form->SetFocusedControl(button);
    EXPECT_TRUE(Describe(button->AccessibleId()).states & asFocused);
    form->SetFocusedControl(nullptr);
    EXPECT_FALSE(Describe(button->AccessibleId()).states & asFocused);
    box->Hide();
    EXPECT_FALSE(Describe(button->AccessibleId()).states & asShowing);
    // Hiding the box stops its child showing while the child's own visibility stays set.
    EXPECT_TRUE(Describe(button->AccessibleId()).states & asVisible);
    const TAccessibleId id = label->AccessibleId();
    delete label;
    label = nullptr;
    TAccessibleNode node;
    // Once a control is deleted its id can be neither described nor clicked.
    EXPECT_FALSE(ControlTree().Describe(id, node));
    EXPECT_FALSE(ControlTree().Click(id));
}

TEST_F(AccessibleTreeTest, ClickPressesAndReleasesAsTheMouseDoes) {
    EXPECT_TRUE(ControlTree().Click(button->AccessibleId()));
    // A click through the tree fires the mouse-down before the click, as a real press does.
    EXPECT_EQ(pressed, (std::vector<std::string>{"down", "click"}));
    // Not where the mouse could not click either.
    button->SetEnabled(false);
    EXPECT_FALSE(ControlTree().Click(button->AccessibleId()));
    button->SetEnabled(true);
    box->Hide();
    EXPECT_FALSE(ControlTree().Click(button->AccessibleId()));
    // Neither refused click added events, since only the first click's two were recorded.
    EXPECT_EQ(pressed.size(), 2u);
}

// The bus's thread reads the box while it is up (its own loop answers), no
// click reaches the window under it, and OK closes it.
TEST_F(AccessibleTreeTest, ModalBoxReadsAsAnAlertAndItsOkClosesIt) {
    TMessageForm alert("Lirvane", "Premature end of data.", TMessageBoxIcon::mbiError);
    alert.PlaceOver(form->Window());
    TAccessibleNode seen, text, ok;
    bool underneath = true, closed = false;
    std::thread bus([&] {
        TAccessibleNode app;
        // SendFromBus waits until the request has run, so app is filled when the next line reads
        // it.
        HandOff::SendFromBus([&] { ControlTree().Describe(kApplicationAccessible, app); });
        // The alert, shown after the form, is the application's last child.
        const TAccessibleId id = app.children.back();
        HandOff::SendFromBus([&] {
            ControlTree().Describe(id, seen);
            // The alert's text and its OK button are addressed as the alert's id with 1 and 2 put
            // into its low bits.
            ControlTree().Describe(id | 1, text);
            ControlTree().Describe(id | 2, ok);
            // The modal box blocks the window under it, so this click is refused.
            underneath = ControlTree().Click(button->AccessibleId());
        });
        // Posted without waiting; the click on OK ends RunModal on the test thread, after which
        // the join returns.
        HandOff::PostFromBus([id, &closed] { closed = ControlTree().Click(id | 2); });
    });
    // Its own loop answers the bus's requests while it waits, and returns once OK is clicked.
    alert.RunModal();
    bus.join();
    EXPECT_EQ(seen.role, TAccessibleRole::arAlert);
    EXPECT_EQ(seen.name, "Lirvane");
    EXPECT_TRUE(seen.states & asModal);
    EXPECT_EQ(seen.children.size(), 2u);
    EXPECT_EQ(text.role, TAccessibleRole::arLabel);
    EXPECT_EQ(text.text, "Premature end of data.");
    EXPECT_EQ(ok.role, TAccessibleRole::arPushButton);
    EXPECT_EQ(ok.name, "OK");
    EXPECT_TRUE(ok.states & asFocused);
    EXPECT_FALSE(underneath);
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(alert.Done());
}

// The bus's requests wait for a message loop: an engine's wait runs the
// workers' requests only; an error of a click posted comes out where the
// loop runs it.
TEST(HandOffBus, OnlyTheMessageLoopsRunTheBusRequests) {
    SetMainThread();
    bool ran = false;
    std::thread bus([&] { HandOff::PostFromBus([&] { ran = true; }); });
    bus.join();
    // CheckSynchronize runs only the workers' requests, so the posted bus request stays queued.
    EXPECT_FALSE(HandOff::CheckSynchronize());
    EXPECT_EQ(HandOff::Drain(), HandOff::TDrainResult::drNone);
    EXPECT_FALSE(ran);
    // Runs the queued bus request here, on the calling thread, and reports that one ran.
    EXPECT_TRUE(HandOff::CheckBusRequests());
    EXPECT_TRUE(ran);

    std::thread failing([] { HandOff::PostFromBus([] { throw EInvalidGraphic("no such picture"); }); });
    failing.join();
    // The thrown exception comes out of CheckBusRequests on this thread, not on the thread that
    // posted it.
    EXPECT_THROW(HandOff::CheckBusRequests(), EInvalidGraphic);

    // A question refused (the bus going away) raises on the asking thread.
    std::atomic<bool> refused{false};
    std::thread asking([&] {
        try {
            HandOff::SendFromBus([] {});
        } catch (const EThread&) {
            refused = true;
        }
    });
    // Dropped again and again, because the asking thread's request may not be queued yet when a
    // drop first runs.
    while (!refused) {
        HandOff::DropBusRequests();
        std::this_thread::yield();
    }
    asking.join();
    EXPECT_TRUE(refused);
}

}  // namespace
