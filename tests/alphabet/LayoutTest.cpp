// The window as it comes up and as its label changes: the described frame
// and controls, the buttons' places and keyed corners, the label's font and
// size, the photograph in the writing panel, and the centring on the desktop.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/PngWriter.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Bitmap.h"
#include "tests/alphabet/AlphabetWindow.h"
#include "tests/alphabet/PngFile.h"

using namespace platform;
using namespace alphabettest;

namespace {

using WindowLayout = AlphabetWindow;

TEST_F(WindowLayout, TheDescribedFrameAndControls) {
    EXPECT_EQ(form->Caption(), Utf8ToWin1251("Греческий алфавит"));
    EXPECT_EQ(Window().title, "Греческий алфавит");
    EXPECT_TRUE(Window().dialogFrame);
    EXPECT_EQ(form->BorderStyle, TFormBorderStyle::bsDialog);
    EXPECT_EQ(form->ClientWidth(), 713);
    EXPECT_EQ(form->ClientHeight(), 182);
    EXPECT_EQ(form->Color(), clBtnFace);

    struct {
        TGroupBox* box;
        TRect bounds;
        const char* caption;
    } boxes[] = {{form->GroupBox1, Bounds(2, 2, 487, 103), "Алфавит"},
                 {form->GroupBox2, Bounds(496, 2, 215, 175), "Написание"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.box->Parent(), form);
        EXPECT_EQ(b.box->BoundsRect(), b.bounds);
        EXPECT_EQ(b.box->Caption(), Utf8ToWin1251(b.caption));
        EXPECT_EQ(b.box->Font().Name(), "MS Sans Serif");
        EXPECT_EQ(b.box->Font().Height(), -11);
        EXPECT_EQ(b.box->Font().Style(), 0);
        EXPECT_EQ(b.box->Font().Color(), clMaroon);
        EXPECT_FALSE(b.box->ParentFont());
    }

    EXPECT_EQ(form->GifImage->Parent(), form->GroupBox2);
    EXPECT_EQ(form->GifImage->BoundsRect(), Bounds(10, 20, 192, 144));
    EXPECT_TRUE(form->GifImage->IncrementalDisplay);
    EXPECT_FALSE(form->GifImage->Stretch() || form->GifImage->Center() || form->GifImage->Transparent() ||
                 form->GifImage->AutoSize());
}

TEST_F(WindowLayout, ButtonsSitInTwoRowsOfTwelve) {
    const struct {
        int letter, left, top;
    } cases[] = {{0, 10, 20}, {11, 450, 20}, {12, 10, 60}, {23, 450, 60}};
    for (auto c : cases) {
        SCOPED_TRACE(c.letter);
        TImage* button = form->LetterImages[c.letter];
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->BoundsRect(), Bounds(c.left, c.top, 29, 29));
        EXPECT_EQ(button->Parent(), form->GroupBox1);
        EXPECT_EQ(button->Owner(), form);
        EXPECT_EQ(button->Tag, c.letter);
        EXPECT_TRUE(button->Transparent());
        EXPECT_TRUE(button->Visible());
    }
    // The last column's right edge stays inside the group box.
    EXPECT_LT(form->LetterImages[23]->BoundsRect().Right, form->GroupBox1->Width());
    for (int i = 0; i < alphabet::LetterCount; ++i) EXPECT_EQ(form->LetterImages[i]->Tag, i);
}

// Corners of the released and the pressed pictures show the group box; so do
// the inner key pixels of "0U"; every other pixel is the picture's own.
TEST_F(WindowLayout, ButtonCornersShowTheGroupBoxInBothPictures) {
    ShowWindow();
    for (int letter : {0, 5, 23}) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(ButtonShows(letter), "released");
        Post(TEventKind::evMouseDown, Plus(ButtonOrigin(letter), 14, 14));
        HandleQueued();
        EXPECT_EQ(ButtonShows(letter), "pressed");
        const TPoint o = ButtonOrigin(letter);
        const TPictureOracle pressed = ButtonPicture(alphabet::PressedPictureName(letter));
        for (TPoint corner : {TPoint{0, 0}, TPoint{28, 0}, TPoint{0, 28}, TPoint{28, 28}}) {
            EXPECT_NE(pressed.At(corner.X, corner.Y), clBtnFace);
            EXPECT_EQ(Pixel(o.X + corner.X, o.Y + corner.Y), clBtnFace);
        }
        Post(TEventKind::evMouseUp, Plus(ButtonOrigin(letter), 14, 14));
        HandleQueued();
        EXPECT_EQ(ButtonShows(letter), "released");
        const TPictureOracle released = ButtonPicture(alphabet::ReleasedPictureName(letter));
        for (TPoint corner : {TPoint{0, 0}, TPoint{28, 0}, TPoint{0, 28}, TPoint{28, 28}}) {
            EXPECT_NE(released.At(corner.X, corner.Y), clBtnFace);
            EXPECT_EQ(Pixel(o.X + corner.X, o.Y + corner.Y), clBtnFace);
        }
    }
    // "0U" carries its key colour inside the letter too.
    const TPictureOracle zero = ButtonPicture("0U");
    int inner = 0;
    for (int y = 3; y < 26; ++y)
        for (int x = 3; x < 26; ++x)
            if (zero.At(x, y) == KeyColour(zero)) {
                ++inner;
                EXPECT_EQ(Pixel(ButtonOrigin(0).X + x, ButtonOrigin(0).Y + y), clBtnFace);
            }
    EXPECT_GT(inner, 0);
}

TEST_F(WindowLayout, ThePanelShowsThePhotographBeforeAnyPress) {
    ShowWindow();
    EXPECT_EQ(PanelShows(), "photograph");
}

// --- the name label ------------------------------------------------------------------------------

// The ink of everything drawn below the letters, from 20 pixels left of the
// label to the writing panel, where only the label lives (the practice
// control stands further left).
TRect InkBelowTheLetters(const TSurface& buffer) {
    TRect ink{1 << 20, 1 << 20, -1, -1};
    for (int y = 106; y < 182; ++y)
        for (int x = 150; x < 494; ++x)
            if (buffer.Pixel(x, y) != clBtnFace) {
                ink.Left = std::min(ink.Left, x);
                ink.Top = std::min(ink.Top, y);
                ink.Right = std::max(ink.Right, x + 1);
                ink.Bottom = std::max(ink.Bottom, y + 1);
            }
    return ink;
}

bool HasPixelOf(const TSurface& buffer, const TRect& area, TColor colour) {
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (buffer.Pixel(x, y) == colour) return true;
    return false;
}

TEST_F(WindowLayout, TheLabelFitsEachNameAndLeavesNoTrace) {
    ShowWindow();
    TLabel* label = form->NameLabel;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Parent(), form);
    EXPECT_EQ(label->Owner(), form);
    EXPECT_EQ(label->Font().Name(), "Arial");
    EXPECT_EQ(label->Font().Size(), 14);
    EXPECT_EQ(label->Font().Height(), -19);
    EXPECT_EQ(label->Font().Style(), fsBold);
    EXPECT_EQ(label->Font().Color(), clMaroon);
    EXPECT_EQ(label->Font().Charset(), GREEK_CHARSET);
    EXPECT_EQ(label->Color(), clBtnFace);
    EXPECT_FALSE(label->Transparent());
    const TResolvedFont face = ResolveFont("Arial", true, false);
    EXPECT_EQ(face.family, "Liberation Sans");
    EXPECT_TRUE(face.bold);

    // Start, a long name, a short one, a middling one.
    const struct {
        int letter;
        const char* text;
    } steps[] = {{-1, "Αλφάβητο"}, {17, "Σ, σ, ς (σίγμα)"}, {11, "Μ, μ (μι)"}, {0, "Α, α (άλφα)"}};
    int previousWidth = 0;
    for (auto step : steps) {
        SCOPED_TRACE(step.text);
        if (step.letter >= 0) Click(step.letter);
        EXPECT_EQ(LabelText(*label), step.text);
        EXPECT_EQ(label->Left(), kLabel.X);
        EXPECT_EQ(label->Top(), kLabel.Y);
        TCanvas measure;
        measure.Font().Assign(label->Font());
        const TSize size = measure.TextExtent(label->Caption());
        EXPECT_EQ(label->Width(), size.cx);
        EXPECT_EQ(label->Height(), size.cy);
        EXPECT_NE(label->Width(), previousWidth);
        previousWidth = label->Width();

        // On screen: the text's ink fills the label to its right edge and
        // nothing else is left in the area, so no longer name shows through.
        const TRect bounds = Bounds(label->Left(), label->Top(), label->Width(), label->Height());
        const TRect ink = InkBelowTheLetters(form->BackBuffer());
        EXPECT_GE(ink.Left, bounds.Left);
        EXPECT_GE(ink.Top, bounds.Top);
        EXPECT_LE(ink.Right, bounds.Right);
        EXPECT_LE(ink.Bottom, bounds.Bottom);
        EXPECT_GE(ink.Right, bounds.Right - 3);
        EXPECT_LE(ink.Left, bounds.Left + 3);
        EXPECT_TRUE(HasPixelOf(form->BackBuffer(), bounds, clMaroon));
    }
}

// The area below the letters after a click on letter 5, kept as a picture:
// the check of the real window under Xvfb compares its screenshot with it.
// LIRVANE_UPDATE_GOLDEN=1 writes the picture anew (look at it before
// committing it).
TEST_F(WindowLayout, TheNameOfLetter5LooksAsKeptForTheScreenCheck) {
    ShowWindow();
    Click(5);
    EXPECT_EQ(LabelText(*form->NameLabel), "Ζ, ζ (ζήτα)");
    const TRect area = Rect(150, 106, 494, 182);
    TSurface shown(area.Width(), area.Height());
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) shown.SetPixel(x, y, Pixel(area.Left + x, area.Top + y));
    const std::string golden = (kFixtures / "label_after_5.png").string();
    if (std::getenv("LIRVANE_UPDATE_GOLDEN") != nullptr) SaveSurfaceToPng(shown, golden);
    const TSurface kept = ReadPng(golden);
    ASSERT_EQ(kept.Width(), shown.Width());
    ASSERT_EQ(kept.Height(), shown.Height());
    EXPECT_TRUE(kept.Pixels() == shown.Pixels());
}

// --- centring ------------------------------------------------------------------------------------

struct TCentring {
    const char* name;
    TRect desktop;
    TRect frame;  // the frame the desktop draws around the client area
    TPoint expected;
};

void PrintTo(const TCentring& c, std::ostream* os) { *os << c.name; }

class Centring : public AlphabetWindow, public ::testing::WithParamInterface<TCentring> {
protected:
    void SetUp() override {
        backendPrepared = [this](THeadlessBackend& b) {
            b.SetDisplay({32, 1, 96, GetParam().desktop});
            b.NewWindowFrame = GetParam().frame;
        };
        AlphabetWindow::SetUp();
    }
};

// Centred once, after the show handler (which starts the greeting) has run,
// on the whole desktop with the frame counted; the user's moves stay.
TEST_P(Centring, OnFirstShowOnly) {
    TPoint atShow{-1, -1};
    const TNotifyEvent showHandler = form->OnShow;
    form->OnShow = [&](TObject* sender) {
        atShow = Window().position;
        showHandler(sender);
    };
    backend->PostEvent({TEventKind::evClose, form->Window()->Id()});
    Application.Run();
    EXPECT_EQ(atShow, (TPoint{-5, 814}));
    EXPECT_EQ(Window().position, GetParam().expected);
    const auto sounds = NewSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(sounds[0].starts_with("GOOD_")) << sounds[0];

    form->SetBounds(100, 50, form->Width(), form->Height());
    form->Hide();
    form->Show();
    EXPECT_EQ(Window().position, (TPoint{100, 50}));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, Centring,
    ::testing::Values(
        // 1920 x 1080 beside 1280 x 1024: the window straddles the seam.
        TCentring{"TwoMonitors", Rect(0, 0, 3200, 1080), Rect(3, 26, 3, 3),
                  {(3200 - 719) / 2, (1080 - 211) / 2}},
        TCentring{"NarrowerThanTheWindow", Rect(0, 0, 640, 480), Rect(3, 26, 3, 3), {0, (480 - 211) / 2}}),
    [](const ::testing::TestParamInfo<TCentring>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// On a desktop scaled to 120%, 150% or 200% the window grows as one: every
// control by the same factor, the name label below the letter group and
// readable, the buttons and the panel's pictures scaled (clicks land on the
// scaled buttons), and nothing overlapping.
class DenseDesktop : public AlphabetWindow, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        backendPrepared = [](THeadlessBackend& b) { b.SetDisplay({32, 1, GetParam(), {0, 0, 3840, 2160}}); };
        AlphabetWindow::SetUp();
    }
    int S(int designed) const { return form->Scaling().Apply(designed); }
    static bool Overlap(const TRect& a, const TRect& b) { return !IntersectRect(a, b).IsEmpty(); }
};

TEST_P(DenseDesktop, TheWholeWindowScalesAsOne) {
    const int ppi = GetParam();
    ASSERT_TRUE(form->Scaling().Active());
    const double factor = double(form->ClientWidth()) / 713;
    EXPECT_NEAR(factor, ppi / 96.0, 0.1);
    EXPECT_EQ(form->GroupBox1->BoundsRect(), Bounds(S(2), S(2), S(487), S(103)));
    for (int i = 0; i < alphabet::LetterCount; ++i) {
        const TRect b = form->LetterImages[i]->BoundsRect();
        EXPECT_EQ(b, Bounds(S((i % 12) * 40 + 10), S(i < 12 ? 20 : 60), S(29), S(29))) << "letter " << i;
        EXPECT_TRUE(form->LetterImages[i]->Picture().Bitmap().Width() == 29);  // the picture itself stays as made
    }
    ShowWindow();
    // Every scaled button's centre reaches its letter.
    auto press = [&](int i) {
        const TPoint at{S(2 + (i % 12) * 40 + 10) + S(29) / 2, S(2 + (i < 12 ? 20 : 60)) + S(29) / 2};
        Post(TEventKind::evMouseDown, at);
        Post(TEventKind::evMouseUp, at);
        HandleQueued();
    };
    for (int i = 0; i < alphabet::LetterCount; ++i) {
        press(i);
        EXPECT_EQ(Label()->Caption(), alphabet::LetterNames[i]) << "letter " << i;
    }
    // The label lies below the letter group, inside the window, clear of both boxes.
    const TRect label = Label()->BoundsRect();
    EXPECT_EQ(label.Left, S(170));
    EXPECT_EQ(label.Top, S(120));
    EXPECT_FALSE(Overlap(label, form->GroupBox1->BoundsRect()));
    EXPECT_FALSE(Overlap(label, form->GroupBox2->BoundsRect()));
    EXPECT_LE(label.Right, form->ClientWidth());
    EXPECT_LE(label.Bottom, form->ClientHeight());
    EXPECT_NEAR(Label()->Height(), 22 * factor, 4 * factor);
    // Letter 5's flat green animation fills the whole scaled panel.
    press(5);
    const TRect panel = form->GifImage->BoundsRect();
    const TPoint origin = form->GifImage->WindowOrigin();
    EXPECT_EQ(panel.Width(), S(192));
    EXPECT_EQ(Pixel(origin.X + 1, origin.Y + 1), kGreen);
    EXPECT_EQ(Pixel(origin.X + panel.Width() - 2, origin.Y + panel.Height() - 2), kGreen);
}

INSTANTIATE_TEST_SUITE_P(Densities, DenseDesktop, ::testing::Values(120, 144, 192));

}  // namespace
