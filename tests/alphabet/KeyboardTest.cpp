// The keyboard, through the window's event queue: every letter by its key on
// the Greek layout's places and by its typed Greek character; held keys; the
// focus frame wrapping around the rows and pressing with Space and Enter;
// writing the shown letter again; the list of keys.
#include <string>
#include <vector>

#include "alphabet/Texts.h"
#include "tests/alphabet/AlphabetWindow.h"

using namespace platform;
using namespace alphabettest;

namespace {

class Keyboard : public AlphabetWindow {
protected:
    void SetUp() override {
        AlphabetWindow::SetUp();
        ShowWindow();
    }
    void Key(TEventKind kind, TKeyCode physical, const std::string& text = {}, TKeyCode code = 0,
             TShiftState shift = 0, bool repeat = false) {
        backend->PostEvent({.kind = kind, .window = form->Window()->Id(), .shift = shift, .key = code,
                            .text = text, .physicalKey = physical, .repeat = repeat});
        HandleQueued();
    }
    void Down(TKeyCode physical, const std::string& text = {}, TKeyCode code = 0) {
        Key(TEventKind::evKeyDown, physical, text, code);
    }
    void Up(TKeyCode physical, TKeyCode code = 0) { Key(TEventKind::evKeyUp, physical, {}, code); }
    void Press(TKeyCode code, TShiftState shift = 0) {
        Key(TEventKind::evKeyDown, 0, {}, code, shift);
        Key(TEventKind::evKeyUp, 0, {}, code, shift);
    }

    // "name of the label; pressed buttons; sounds since the last look".
    std::string Observe() {
        std::string pressed;
        for (int i = 0; i < alphabet::LetterCount; ++i)
            if (ButtonShows(i) != "released") pressed += (pressed.empty() ? "" : " ") + std::to_string(i);
        std::string sounds;
        for (const std::string& s : NewSounds()) sounds += (sounds.empty() ? "" : " ") + s;
        return LabelText(*Label()) + "; pressed " + (pressed.empty() ? "none" : pressed) + "; sound " +
               (sounds.empty() ? "none" : sounds);
    }
    std::string Name(int letter) const { return CharsetToUtf8(alphabet::LetterNames[letter], GREEK_CHARSET); }

    // Whether the frame's maroon shows around the button, 3 pixels out.
    bool FrameAround(int letter) const {
        const TPoint b = ButtonOrigin(letter);
        return Pixel(b.X - 3, b.Y - 3) == clMaroon && Pixel(b.X + 31, b.Y + 31) == clMaroon;
    }
};

TEST_F(Keyboard, EveryLetterByItsPlaceOnTheGreekLayoutWhateverTheLayoutTypes) {
    const std::string places = "ABGDEZHUIKLMNJOPRSTYFXCV";
    for (int i = 0; i < alphabet::LetterCount; ++i) {
        SCOPED_TRACE(places.substr(i, 1));
        // What a Russian layout types there is no Greek: the place decides.
        Down(places[i], "ф");
        EXPECT_EQ(Observe(), Name(i) + "; pressed " + std::to_string(i) + "; sound none");
        Up(places[i]);
        EXPECT_EQ(Observe(), Name(i) + "; pressed none; sound " + alphabet::PronunciationName(i));
    }
    // Final sigma's key gives sigma.
    Down('W', "w");
    Up('W');
    EXPECT_EQ(Observe(), Name(17) + "; pressed none; sound LETTER_17");
}

TEST_F(Keyboard, EveryGreekCharacterReachesItsLetter) {
    const struct {
        const char* text;
        int letter;
    } cases[] = {
        {"Α", 0},  {"α", 0},  {"ά", 0},  {"Ά", 0},  {"β", 1},  {"Γ", 2},  {"δ", 3},  {"έ", 4},  {"ζ", 5},
        {"Ή", 6},  {"θ", 7},  {"ί", 8},  {"ϊ", 8},  {"ΐ", 8},  {"Κ", 9},  {"λ", 10}, {"μ", 11}, {"Ν", 12},
        {"ξ", 13}, {"ό", 14}, {"Π", 15}, {"ρ", 16}, {"Ρ", 16}, {"Σ", 17}, {"σ", 17}, {"ς", 17}, {"τ", 18},
        {"ύ", 19}, {"Ϋ", 19}, {"ΰ", 19}, {"φ", 20}, {"Χ", 21}, {"ψ", 22}, {"Ω", 23}, {"ώ", 23}, {"Ώ", 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Typed through a key with no place of its own, as an input method does;
        // and through the Q key, whose place names no letter.
        for (TKeyCode place : {TKeyCode{0}, TKeyCode{'Q'}}) {
            Down(place, c.text);
            Up(place);
            EXPECT_EQ(Observe(), Name(c.letter) + "; pressed none; sound " + alphabet::PronunciationName(c.letter));
        }
    }
    // The typed character wins over the place: a layout of other places.
    Down('A', "β");
    Up('A');
    EXPECT_EQ(Observe(), Name(1) + "; pressed none; sound LETTER_1");
}

TEST_F(Keyboard, OtherKeysAndShortcutsAreNoLetters) {
    for (const auto& [place, text, shift] : {std::tuple{TKeyCode{'Q'}, "q", TShiftState{0}},
                                             std::tuple{TKeyCode{'1'}, "1", TShiftState{0}},
                                             std::tuple{TKeyCode{'A'}, "", ssCtrl},
                                             std::tuple{TKeyCode{'B'}, "", ssAlt},
                                             std::tuple{TKeyCode{0}, "ab", TShiftState{0}}}) {
        Key(TEventKind::evKeyDown, place, text, 0, shift);
        Key(TEventKind::evKeyUp, place, {}, 0, shift);
    }
    EXPECT_EQ(Observe(), "Αλφάβητο; pressed none; sound none");
}

TEST_F(Keyboard, AHeldKeyPressesOnceAndClicksAtItsRelease) {
    Down('Z', "z");
    const TGraphic* loaded = form->GifImage->Picture().Graphic();
    EXPECT_EQ(PanelShows(), "green");
    // The keyboard's repeats while it is held.
    Key(TEventKind::evKeyDown, 'Z', "z", 0, 0, true);
    Key(TEventKind::evKeyDown, 'Z', "z", 0, 0, true);
    EXPECT_EQ(form->GifImage->Picture().Graphic(), loaded);
    EXPECT_EQ(Observe(), Name(5) + "; pressed 5; sound none");
    Up('Z');
    EXPECT_EQ(Observe(), Name(5) + "; pressed none; sound LETTER_5");
    // A release without its press does nothing.
    Up('Z');
    EXPECT_EQ(Observe(), Name(5) + "; pressed none; sound none");
}

TEST_F(Keyboard, AKeyWhoseReleaseWasLostPressesAgain) {
    // Letter 8's file is no GIF: the error box takes the key's release.
    Down('I', "i");
    EXPECT_EQ(NewBoxes(), std::vector<std::string>{"Lirvane: Invalid GIF signature."});
    Down('I', "i");
    EXPECT_EQ(NewBoxes(), std::vector<std::string>{"Lirvane: Invalid GIF signature."});
    Up('I');
    EXPECT_EQ(Observe(), Name(8) + "; pressed none; sound LETTER_8");
}

TEST_F(Keyboard, TwoKeysHeldAtOnceEachClickTheirOwnLetter) {
    Down('E', "e");
    Down('Z', "z");
    EXPECT_EQ(Observe(), Name(5) + "; pressed 4 5; sound none");
    Up('E');
    EXPECT_EQ(Observe(), Name(5) + "; pressed 5; sound LETTER_4");
    Up('Z');
    EXPECT_EQ(Observe(), Name(5) + "; pressed none; sound LETTER_5");
}

TEST_F(Keyboard, TheFocusFrameWrapsAroundTheRowsAndSpaceAndEnterPressIt) {
    EXPECT_EQ(form->FocusedLetter(), -1);
    EXPECT_FALSE(FrameAround(0));
    const struct {
        TKeyCode key;
        TShiftState shift;
        int then;
    } steps[] = {
        {vkRight, 0, 0},  // the first move shows the frame on alpha
        {vkLeft, 0, 23}, {vkRight, 0, 0}, {vkTab, 0, 1},   {vkTab, ssShift, 0}, {vkDown, 0, 12},
        {vkDown, 0, 0},  {vkUp, 0, 12},   {vkLeft, 0, 11}, {vkRight, 0, 12},    {vkUp, 0, 0},
    };
    for (const auto& s : steps) {
        Press(s.key, s.shift);
        EXPECT_EQ(form->FocusedLetter(), s.then);
        EXPECT_TRUE(FrameAround(s.then));
        EXPECT_FALSE(FrameAround((s.then + 1) % alphabet::LetterCount));
    }
    for (int i = 0; i < 5; ++i) Press(vkRight);
    Key(TEventKind::evKeyDown, 0, " ", vkSpace);
    EXPECT_EQ(Observe(), Name(5) + "; pressed 5; sound none");
    Key(TEventKind::evKeyUp, 0, {}, vkSpace);
    EXPECT_EQ(Observe(), Name(5) + "; pressed none; sound LETTER_5");
    Press(vkDown);
    Press(vkReturn);
    EXPECT_EQ(Observe(), Name(17) + "; pressed none; sound LETTER_17");
    // The frame stays, and the button under it still answers the mouse.
    EXPECT_TRUE(FrameAround(17));
    Click(17);
    EXPECT_EQ(Observe(), Name(17) + "; pressed none; sound LETTER_17");
}

// Tab takes the frame over every button of the window, left to right and
// top to bottom: the two rows of letters; "listen and find" and the chart;
// "watch and find" and the pencil; the review; the panel; then round again. Enter on the pencil opens the sheet; Space on the
// panel writes the letter again.
TEST_F(Keyboard, TabReachesEveryButtonAndEnterOrSpacePressesIt) {
    const auto framed = [&] { return form->Focused() < 0 ? nullptr : form->FocusOrder().at(form->Focused()); };
    // The frame's maroon two pixels out, over the control's corners; the review button sits at the
    // window's foot, so a corner past the window's edge is clipped away and not looked at.
    const auto frameAround = [&](const TControl& c) {
        const TPoint o = c.WindowOrigin();
        const auto maroonAt = [&](int x, int y) {
            const auto& buffer = form->BackBuffer();
            if (x < 0 || y < 0 || x >= buffer.Width() || y >= buffer.Height()) return true;
            return Pixel(x, y) == clMaroon;
        };
        return maroonAt(o.X - 2, o.Y - 2) && maroonAt(o.X + c.Width() + 1, o.Y + c.Height() + 1);
    };
    Press(vkTab, ssShift);
    EXPECT_EQ(framed(), form->GifImage) << "backwards from no frame: the last";
    for (int i = 0; i < alphabet::LetterCount; ++i) {
        Press(vkTab);
        EXPECT_EQ(form->FocusedLetter(), i);
    }
    const TControl* rest[] = {form->ListenButton, form->ProgressButton, form->ReadingButton, form->WatchButton,
                              form->WriteButton,  form->ReviewButton,   form->GifImage};
    for (const TControl* c : rest) {
        Press(vkTab);
        EXPECT_EQ(framed(), c);
        EXPECT_EQ(form->FocusedLetter(), -1);
        EXPECT_TRUE(frameAround(*c)) << c->ClassName();
    }
    Press(vkTab);
    EXPECT_EQ(form->FocusedLetter(), 0);

    Click(4);
    Press(vkTab, ssShift);  // the panel, the review's button, then the pencil
    Press(vkTab, ssShift);
    Press(vkTab, ssShift);
    ASSERT_EQ(framed(), form->WriteButton);
    Press(vkReturn);
    EXPECT_TRUE(form->Writing());
    Press(vkEscape);
    Press(vkTab);
    Press(vkTab);
    ASSERT_EQ(framed(), form->GifImage);
    const TGraphic* shown = form->GifImage->Picture().Graphic();
    Key(TEventKind::evKeyDown, 0, " ", vkSpace);
    Key(TEventKind::evKeyUp, 0, {}, vkSpace);
    EXPECT_NE(form->GifImage->Picture().Graphic(), shown) << "written again";
    EXPECT_EQ(Observe(), Name(4) + "; pressed none; sound LETTER_4");
}

TEST_F(Keyboard, F5AndAClickOnThePanelWriteTheShownLetterAgain) {
    Press(vkF1 + 4);  // nothing shown yet: nothing to write
    EXPECT_EQ(PanelShows(), "photograph");
    Click(4);
    const TGraphic* first = form->GifImage->Picture().Graphic();
    Press(vkF1 + 4);
    const TGraphic* second = form->GifImage->Picture().Graphic();
    EXPECT_NE(second, first);
    EXPECT_EQ(PanelShows(), "red");
    Post(TEventKind::evMouseDown, Plus(kPanel, 50, 50));
    Post(TEventKind::evMouseUp, Plus(kPanel, 50, 50));
    HandleQueued();
    EXPECT_NE(form->GifImage->Picture().Graphic(), second);
    EXPECT_EQ(PanelShows(), "red");
    // Letter 7 has no animation: letter 4's stays the one written again.
    Click(7);
    Press(vkF1 + 4);
    EXPECT_EQ(PanelShows(), "red");
    EXPECT_EQ(Observe(), Name(7) + "; pressed none; sound LETTER_4 LETTER_7");
}

// F6: how the named letter sounds, in a smaller line under its name. Off at
// the start, so the area under the name is as it always was.
TEST_F(Keyboard, F6ShowsHowTheNamedLetterSoundsUnderItsName) {
    TLabel* line = form->SoundLabel;
    ASSERT_NE(line, nullptr);
    Click(5);
    EXPECT_EQ(LabelText(*line), "");
    Press(vkF1 + 5);
    EXPECT_EQ(LabelText(*line), "[z] — з");
    EXPECT_LT(line->Font().Size(), Label()->Font().Size());
    EXPECT_EQ(line->Left(), Label()->Left());
    EXPECT_GE(line->Top(), Label()->Top() + Label()->Height());
    Click(2);
    EXPECT_EQ(LabelText(*line), "[ɣ] — г, как в «ага»; перед е, и [ʝ] — почти й");
    Press(vkF1 + 5);
    EXPECT_EQ(LabelText(*line), "");
    Click(7);
    Press(vkF1 + 5);
    EXPECT_EQ(LabelText(*line), "[θ] — глухое th, как в англ. think");
}

// Every letter's line fits in the window beside the writing panel, drawn in
// the real font.
TEST_F(Keyboard, EveryLettersSoundLineFitsBesideTheWritingPanel) {
    Press(vkF1 + 5);
    for (int i = 0; i < alphabet::LetterCount; ++i) {
        SCOPED_TRACE(i);
        Click(i);
        const TLabel& line = *form->SoundLabel;
        EXPECT_EQ(LabelText(line).front(), '[');
        EXPECT_GT(line.Width(), 20);
        EXPECT_LE(line.Left() + line.Width(), form->GroupBox2->Left() - 2);
        EXPECT_LE(line.Top() + line.Height(), form->ClientHeight());
    }
}

TEST_F(Keyboard, F1ListsTheKeys) {
    Press(vkF1);
    const auto boxes = backend->Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, alphabet::KeysHelpCaption);
    EXPECT_EQ(boxes[0].icon, TMessageBoxIcon::mbiInformation);
    for (const char* mentioned :
         {"A B G D E Z H U I K L M N J O P R S T Y F X C V", "Tab", "Enter", "F5", "F6", "F8", "F9", "F1"})
        EXPECT_NE(boxes[0].text.find(mentioned), std::string::npos) << mentioned;
}

}  // namespace
