// Pressing and clicking the letter buttons as a learner does, step by step
// through the window's event queue: what the label, the buttons, the writing
// panel, the sound card and the error box show after each step. Then closing.
#include <string>
#include <vector>

#include "tests/alphabet/AlphabetWindow.h"

using namespace platform;
using namespace alphabettest;

namespace {

// Short aliases keep each step of the sequences below on a line or two.
constexpr auto Down = TEventKind::evMouseDown;
constexpr auto Up = TEventKind::evMouseUp;
constexpr auto Move = TEventKind::evMouseMove;
constexpr auto L = TMouseButton::mbLeft;
constexpr auto R = TMouseButton::mbRight;
constexpr auto M = TMouseButton::mbMiddle;

// One input event, posted at an offset from a letter button's origin and followed by one
// observation of the whole window.
struct TStep {
    TEventKind kind;
    TMouseButton button = L;
    int letter = 0;
    // Offsets from ButtonOrigin(letter); (14, 14) is the same point Click uses.
    int x = 14, y = 14;  // inside the button
    int clicks = 1;
    // A resource taken out of the executable from this step on.
    const char* hideName = nullptr;
    // Set both or neither: THiddenResource throws unless the manifest has exactly one row with
    // this type and name. The resource stays hidden for the rest of the sequence, since the
    // fixture's hidden pointer is only reset in TearDown.
    const char* hideType = nullptr;
    // After the step: label; buttons not showing their released picture;
    // panel (and whether a new picture was loaded); sounds started; error boxes.
    std::string expect;
};

// The name labels the instantiated test and is what PrintTo writes, so a failure names the
// sequence.
struct TSequence {
    const char* name;
    std::vector<TStep> steps;
};

// Found by gtest when it prints a failing parameter, which shows the sequence's name rather than a
// byte dump of the struct.
void PrintTo(const TSequence& s, std::ostream* os) { *os << s.name; }

class Sequences : public AlphabetWindow, public ::testing::WithParamInterface<TSequence> {
protected:
    // Gives "none" for an empty list so that every field of the expected text has a word; {"4",
    // "17"} gives "4, 17".
    std::string Join(const std::vector<std::string>& items) {
        if (items.empty()) return "none";
        std::string out;
        for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
        return out;
    }

    // Builds one line from every observation. NewSounds and NewBoxes consume what they return, and
    // shownGraphic is updated, so each call reports only what changed since the previous call.
    std::string Observe() {
        std::vector<std::string> pressed;
        // Buttons showing their released picture are left out. A pressed one is listed by its
        // number, and any other is listed with its state, as in "3 (neither)".
        for (int i = 0; i < alphabet::LetterCount; ++i) {
            const std::string shows = ButtonShows(i);
            if (shows == "pressed") pressed.push_back(std::to_string(i));
            else if (shows != "released") pressed.push_back(std::to_string(i) + " (" + shows + ")");
        }
        // The panel counts as newly loaded when its graphic object differs from the last one seen,
        // even if it shows the same colour. In DoubleClickOn9 the second press reports "green
        // (new)" for that reason.
        const TGraphic* graphic = form->GifImage->Picture().Graphic();
        const bool loaded = graphic != shownGraphic;
        shownGraphic = graphic;
        return "label " + LabelText(*form->NameLabel) + "; pressed " + Join(pressed) + "; panel " + PanelShows() +
               (loaded ? " (new)" : "") + "; sound " + Join(NewSounds()) + "; box " + Join(NewBoxes());
    }

    // Set by the test body after ShowWindow, so the first observation does not call the startup
    // photograph new.
    const TGraphic* shownGraphic = nullptr;
};

TEST_P(Sequences, WhatTheLearnerSeesAndHears) {
    // ShowWindow forgets the greeting, so it never appears in the first step's sounds.
    ShowWindow();
    shownGraphic = form->GifImage->Picture().Graphic();
    // The starting state that every sequence builds on.
    EXPECT_EQ(Observe(), "label Αλφάβητο; pressed none; panel photograph; sound none; box none");
    int number = 0;
    for (const TStep& step : GetParam().steps) {
        // Numbers the steps from 1 in any failure message.
        SCOPED_TRACE("step " + std::to_string(++number));
        // The resource is hidden before the event is posted, so the handler for this very step
        // already meets it missing.
        if (step.hideName != nullptr)
            hidden = std::make_unique<THiddenResource>(kManifest, step.hideName, step.hideType);
        // A move or a release is posted with the step's button too; the point is the button's
        // origin plus the step's offset.
        Post(step.kind, Plus(ButtonOrigin(step.letter), step.x, step.y), step.button, step.clicks);
        // This handles and paints the queue, so the back buffer that Observe reads already shows
        // the step's result.
        HandleQueued();
        EXPECT_EQ(Observe(), step.expect);
    }
}

// Letters 4, 5, 6, 9 and 17 have flat-colour animations in the scratch Gifs/ folder, 7 has none, 8
// is a PNG, 10 is a folder, and 13 and 14 declare oversized screens. Only a left release over the
// pressed button restores it and speaks the letter. The budget figures are 16 bytes per screen
// pixel: 8000 x 8000 x 16 = 1024000000 and 65535 x 65535 x 16 = 68717379600, both above 536870912.
INSTANTIATE_TEST_SUITE_P(
    LetterButtons, Sequences,
    ::testing::Values(
        TSequence{"ClickInside",
                  {{.kind = Down, .letter = 5,
                    .expect = "label Ζ, ζ (ζήτα); pressed 5; panel green (new); sound none; box none"},
                   {.kind = Up, .letter = 5,
                    .expect = "label Ζ, ζ (ζήτα); pressed none; panel green; sound LETTER_5; box none"}}},
        // The whole square reacts, the undrawn corners included.
        TSequence{"ClickOnCornerPixels",
                  {{.kind = Down, .letter = 23, .x = 0, .y = 0,
                    .expect = "label Ω, ω (ωμέγα); pressed 23; panel photograph; sound none; box none"},
                   {.kind = Up, .letter = 23, .x = 28, .y = 28,
                    .expect = "label Ω, ω (ωμέγα); pressed none; panel photograph; sound LETTER_23; box none"}}},
        TSequence{"PressOn4ReleaseOver5",
                  {{.kind = Down, .letter = 4,
                    .expect = "label Ε, ε (έψιλον); pressed 4; panel red (new); sound none; box none"},
                   {.kind = Move, .letter = 5,
                    .expect = "label Ε, ε (έψιλον); pressed 4; panel red; sound none; box none"},
                   {.kind = Up, .letter = 5,
                    .expect = "label Ε, ε (έψιλον); pressed 4; panel red; sound none; box none"}}},
        TSequence{"RightPressOn17",
                  {{.kind = Down, .button = R, .letter = 17,
                    .expect = "label Σ, σ, ς (σίγμα); pressed 17; panel blue (new); sound none; box none"},
                   {.kind = Up, .button = R, .letter = 17,
                    .expect = "label Σ, σ, ς (σίγμα); pressed 17; panel blue; sound none; box none"}}},
        TSequence{"MiddlePressOn6",
                  {{.kind = Down, .button = M, .letter = 6,
                    .expect = "label Η, η (ήτα); pressed 6; panel blue (new); sound none; box none"},
                   {.kind = Up, .button = M, .letter = 6,
                    .expect = "label Η, η (ήτα); pressed 6; panel blue; sound none; box none"}}},
        TSequence{"DoubleClickOn9",
                  {{.kind = Down, .letter = 9,
                    .expect = "label Κ, κ (κάπα); pressed 9; panel green (new); sound none; box none"},
                   {.kind = Up, .letter = 9,
                    .expect = "label Κ, κ (κάπα); pressed none; panel green; sound LETTER_9; box none"},
                   {.kind = Down, .letter = 9, .clicks = 2,
                    .expect = "label Κ, κ (κάπα); pressed 9; panel green (new); sound none; box none"},
                   {.kind = Up, .letter = 9,
                    .expect = "label Κ, κ (κάπα); pressed 9; panel green; sound none; box none"}}},
        // The label has changed; the picture and the animation are not reached.
        TSequence{"MissingPressedPicture",
                  {{.kind = Down, .letter = 4, .hideName = "4D", .hideType = "BITMAP",
                    .expect = "label Ε, ε (έψιλον); pressed none; panel photograph; sound none; "
                              "box Lirvane: Resource 4D not found."}}},
        // The pronunciation has started; the button keeps its pressed picture.
        TSequence{"MissingReleasedPicture",
                  {{.kind = Down, .letter = 5,
                    .expect = "label Ζ, ζ (ζήτα); pressed 5; panel green (new); sound none; box none"},
                   {.kind = Up, .letter = 5, .hideName = "5U", .hideType = "BITMAP",
                    .expect = "label Ζ, ζ (ζήτα); pressed 5; panel green; sound LETTER_5; "
                              "box Lirvane: Resource 5U not found."}}},
        TSequence{"MissingPronunciationIsSilent",
                  {{.kind = Down, .letter = 3, .hideName = "LETTER_3", .hideType = "WAVE",
                    .expect = "label Δ, δ (δέλτα); pressed 3; panel photograph; sound none; box none"},
                   {.kind = Up, .letter = 3,
                    .expect = "label Δ, δ (δέλτα); pressed none; panel photograph; sound none; box none"}}},
        TSequence{"LetterWithoutAnimationKeepsThePrevious",
                  {{.kind = Down, .letter = 6,
                    .expect = "label Η, η (ήτα); pressed 6; panel blue (new); sound none; box none"},
                   {.kind = Up, .letter = 6,
                    .expect = "label Η, η (ήτα); pressed none; panel blue; sound LETTER_6; box none"},
                   {.kind = Down, .letter = 7,
                    .expect = "label Θ, θ (θήτα); pressed 7; panel blue; sound none; box none"},
                   {.kind = Up, .letter = 7,
                    .expect = "label Θ, θ (θήτα); pressed none; panel blue; sound LETTER_7; box none"}}},
        // One box with the engine's message; the panel keeps what it showed.
        TSequence{"AnimationFileThatIsNotAGif",
                  {{.kind = Down, .letter = 5,
                    .expect = "label Ζ, ζ (ζήτα); pressed 5; panel green (new); sound none; box none"},
                   {.kind = Up, .letter = 5,
                    .expect = "label Ζ, ζ (ζήτα); pressed none; panel green; sound LETTER_5; box none"},
                   {.kind = Down, .letter = 8,
                    .expect = "label Ι, ι (γιώτα); pressed 8; panel green; sound none; "
                              "box Lirvane: Invalid GIF signature."},
                   {.kind = Up, .letter = 8,
                    .expect = "label Ι, ι (γιώτα); pressed none; panel green; sound LETTER_8; box none"}}},
        // A few bytes asking for gigabytes of screen: refused before anything
        // is allocated, one box naming the size and the limit, the panel as it was.
        TSequence{"AnimationWhoseScreenPassesTheBudget",
                  {{.kind = Down, .letter = 5,
                    .expect = "label Ζ, ζ (ζήτα); pressed 5; panel green (new); sound none; box none"},
                   {.kind = Up, .letter = 5,
                    .expect = "label Ζ, ζ (ζήτα); pressed none; panel green; sound LETTER_5; box none"},
                   {.kind = Down, .letter = 13,
                    .expect = "label Ξ, ξ (ξι); pressed 13; panel green; sound none; "
                              "box Lirvane: GIF image needs 1024000000 bytes of drawing surfaces for a screen of "
                              "8000 x 8000 pixels; the limit is 536870912."},
                   {.kind = Up, .letter = 13,
                    .expect = "label Ξ, ξ (ξι); pressed none; panel green; sound LETTER_13; box none"},
                   {.kind = Down, .letter = 14,
                    .expect = "label Ο, ο (όμικρον); pressed 14; panel green; sound none; "
                              "box Lirvane: GIF image needs 68717379600 bytes of drawing surfaces for a screen of "
                              "65535 x 65535 pixels; the limit is 536870912."}}},
        TSequence{"AFolderUnderTheAnimationsName",
                  {{.kind = Down, .letter = 10,
                    .expect = "label Λ, λ (λάμδα); pressed 10; panel photograph; sound none; box none"}}}),
    [](const ::testing::TestParamInfo<TSequence>& info) { return std::string(info.param.name); });

using Closing = AlphabetWindow;

// Closing runs Run's last steps: the close handler forgets the label, the loop
// ends. The label itself stays with the window, and a press that still
// arrives leaves it as it was.
TEST_F(Closing, TheCloseHandlerForgetsTheLabelAndLaterPressesLeaveItAlone) {
    // The pointer is kept because the close handler clears form->NameLabel, while the label object
    // itself remains a child of the form.
    TLabel* label = form->NameLabel;
    ASSERT_NE(label, nullptr);
    // This press and release are queued ahead of the close, so Run handles them before it stops.
    Post(TEventKind::evMouseDown, Plus(ButtonOrigin(5), 14, 14));
    Post(TEventKind::evMouseUp, Plus(ButtonOrigin(5), 14, 14));
    // A close event straight from the backend, as the window system would deliver it.
    backend->PostEvent({TEventKind::evClose, form->Window()->Id()});
    const TPoint late = Plus(ButtonOrigin(17), 14, 14);
    // Queued after the close; Run stops before reaching it.
    Post(TEventKind::evMouseDown, late);
    // Run shows the form first and then handles the queue until the close ends the loop.
    Application.Run();  // ends at the close; the late press is still queued
    EXPECT_TRUE(Application.Terminated());
    EXPECT_EQ(form->NameLabel, nullptr);
    // The label is still owned by the form; only the form's pointer to it was forgotten.
    EXPECT_EQ(label->Owner(), form);
    // The text left by the click on letter 5 survives the close.
    EXPECT_EQ(LabelText(*label), "Ζ, ζ (ζήτα)");
    EXPECT_EQ(ButtonShows(5), "released");

    // The late press is handled now, outside the loop. Button 17 takes its pressed picture and the
    // panel loads its blue animation, but the label keeps letter 5's text.
    HandleQueued();
    EXPECT_EQ(LabelText(*label), "Ζ, ζ (ζήτα)");
    EXPECT_EQ(ButtonShows(17), "pressed");
    EXPECT_EQ(PanelShows(), "blue");
    // Handling a press after the close does not show an error box.
    EXPECT_TRUE(NewBoxes().empty());
}

}  // namespace
