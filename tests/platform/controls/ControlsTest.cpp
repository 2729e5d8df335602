// Controls in a window without a screen: the press and click rules, the
// label's size and repaint, keyed transparency of picture buttons, opacity of
// images, fonts that follow the parent, and the window's placement rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/Application.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"

using namespace platform;

namespace {

// The form's background. Pixel checks compare against it to show that nothing was painted there.
const TColor kFace = clBtnFace;

// Each test gets a 300 by 120 form owned by Application and filled with kFace. TearDown destroys
// the forms before clearing the backend.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHeadlessBackend();
        form = new TForm(&Application);
        form->SetClientSize(300, 120);
        form->SetColor(kFace);
    }
    void TearDown() override {
        Application.DestroyForms();
        SetBackend(nullptr);
    }
    TForm* form = nullptr;
};

// --- the press and click rules -------------------------------------------------

struct Step {
    TEventKind kind;
    TMouseButton button;
    int x, y;
    // The backend's click count: 2 marks the second press of a double-click, 3 a third quick
    // press.
    int clicks = 1;
};

struct MouseCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> log;
};

// Lets gtest print a case by its name.
void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

// Short aliases that keep the table rows on one line.
constexpr auto L = TMouseButton::mbLeft;
constexpr auto R = TMouseButton::mbRight;
constexpr auto M = TMouseButton::mbMiddle;
constexpr auto Down = TEventKind::evMouseDown;
constexpr auto Up = TEventKind::evMouseUp;
constexpr auto Move = TEventKind::evMouseMove;

class MouseRules : public WindowTest, public ::testing::WithParamInterface<MouseCase> {};

// Button A spans x 10 to 38 and B spans x 50 to 78, both at y 20 to 48, since 29 pixels from 10
// end before 39. The corner case presses at (10, 20) and releases at (38, 48).
TEST_P(MouseRules, EventSequences) {
    std::vector<std::string> log;
    auto button = [&](const char* name, int left) {
        auto* b = new TImage(form);
        b->SetParent(form);
        b->SetBounds(left, 20, 29, 29);
        b->Name = name;
        const std::string n = name;
        // Each log entry is the button name plus the event. A non-left button adds " right" or "
        // middle", and ssDouble in the shift state adds " double".
        b->OnMouseDown = [&log, n](TObject*, TMouseButton btn, TShiftState shift, int, int) {
            log.push_back(n + " down" + (btn == L ? "" : btn == R ? " right" : " middle") +
                          (shift & ssDouble ? " double" : ""));
        };
        b->OnMouseUp = [&log, n](TObject*, TMouseButton, TShiftState, int, int) { log.push_back(n + " up"); };
        b->OnClick = [&log, n](TObject*) { log.push_back(n + " click"); };
        b->OnDblClick = [&log, n](TObject*) { log.push_back(n + " dblclick"); };
        b->OnMouseMove = [&log, n](TObject*, TShiftState, int, int) { log.push_back(n + " move"); };
        return b;
    };
    button("A", 10);
    button("B", 50);
    for (const Step& s : GetParam().steps) {
        // Fed straight to DispatchInput with window 0, bypassing the loop. The fields are kind,
        // window, x, y, button, clicks and a trailing zero.
        TInputEvent e{s.kind, 0, s.x, s.y, s.button, s.clicks, 0};
        form->DispatchInput(e);
    }
    EXPECT_EQ(log, GetParam().log);
    // Every sequence must end with capture released.
    EXPECT_EQ(form->CaptureControl(), nullptr);
}

// The rows show these rules. A click fires only when a left press is released over the same
// button, and it comes before "up". Right and middle presses never click. A left press captures,
// so its release goes to A even over B or outside the window. A middle release goes to the button
// under the mouse. A count of 2 raises dblclick before the "down double". A count of 3 is plain
// again. Uncaptured moves reach only the button under the mouse.
INSTANTIATE_TEST_SUITE_P(
    Table, MouseRules,
    ::testing::Values(
        MouseCase{"left press and release inside",
                  {{Down, L, 15, 25}, {Up, L, 20, 30}},
                  {"A down", "A click", "A up"}},
        MouseCase{"a corner pixel counts",
                  {{Down, L, 10, 20}, {Up, L, 38, 48}},
                  {"A down", "A click", "A up"}},
        MouseCase{"release over another button",
                  {{Down, L, 15, 25}, {Move, L, 55, 25}, {Up, L, 55, 25}},
                  {"A down", "A move", "A up"}},
        MouseCase{"release outside the window",
                  {{Down, L, 15, 25}, {Up, L, -40, 500}},
                  {"A down", "A up"}},
        MouseCase{"right press and release",
                  {{Down, R, 15, 25}, {Up, R, 15, 25}},
                  {"A down right", "A up"}},
        MouseCase{"middle press, release over the other",
                  {{Down, M, 15, 25}, {Up, M, 55, 25}},
                  {"A down middle", "B up"}},
        MouseCase{"double-click",
                  {{Down, L, 15, 25, 1}, {Up, L, 15, 25, 1}, {Down, L, 15, 25, 2}, {Up, L, 15, 25, 2}},
                  {"A down", "A click", "A up", "A dblclick", "A down double", "A up"}},
        MouseCase{"a third quick press is a plain press again",
                  {{Down, L, 15, 25, 2}, {Up, L, 15, 25, 2}, {Down, L, 15, 25, 3}, {Up, L, 15, 25, 3}},
                  {"A dblclick", "A down double", "A up", "A down", "A click", "A up"}},
        MouseCase{"right press during a left press goes to the captured button",
                  {{Down, L, 15, 25}, {Down, R, 55, 25}, {Up, R, 55, 25}, {Up, L, 15, 25}},
                  {"A down", "A down right", "A up", "A click", "A up"}},
        MouseCase{"moves without capture go to the button under the mouse",
                  {{Move, L, 55, 25}, {Move, L, 5, 5}},
                  {"B move"}}),
    [](const auto& info) {
        // gtest names allow only letters, digits and underscores, so every other character becomes
        // '_'.
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// A left press captures the button, both in the form and in the backend window. Release anywhere,
// here outside the button, clears both captures and the pressed state.
TEST_F(WindowTest, CaptureHoldsWhileTheLeftButtonIsDown) {
    auto* a = new TImage(form);
    a->SetParent(form);
    a->SetBounds(10, 20, 29, 29);
    form->DispatchInput({Down, 0, 12, 22, L, 1, 0});
    EXPECT_EQ(form->CaptureControl(), a);
    EXPECT_TRUE(a->Clicked());
    auto* window = static_cast<THeadlessWindow*>(form->Window());
    EXPECT_TRUE(window->captured);
    form->DispatchInput({Up, 0, 200, 100, L, 1, 0});
    EXPECT_EQ(form->CaptureControl(), nullptr);
    EXPECT_FALSE(window->captured);
    EXPECT_FALSE(a->Clicked());
}

// --- label -----------------------------------------------------------------------

TEST_F(WindowTest, LabelGrowsAndShrinksWithItsTextAndTheAreaItLeftIsRepainted) {
    // A new label takes the window's font and colour, and follows later colour changes while it
    // inherits them.
    form->Font().SetName("MS Sans Serif");
    form->Font().SetHeight(-19);
    form->Font().SetStyle(fsBold);
    form->SetColor(RGB(1, 2, 3));
    auto* label = new TLabel(form);
    label->SetParent(form);
    EXPECT_EQ(label->Font().Height(), -19);  // follows the window's font
    EXPECT_EQ(label->Color(), RGB(1, 2, 3));  // and its colour
    form->SetColor(kFace);
    EXPECT_EQ(label->Color(), kFace);
    // Left 70, top 60.
    label->SetLeft(170 - 100);
    label->SetTop(60);
    // Changing the label's own font ends ParentFont. Bold stays because the font was copied from
    // the window's font.
    label->Font().SetSize(14);
    label->Font().SetColor(clMaroon);
    label->Font().SetName("Arial");
    label->Font().SetCharset(GREEK_CHARSET);
    EXPECT_FALSE(label->ParentFont());
    EXPECT_TRUE(label->Font().Style() & fsBold);  // kept from the window's font

    label->SetCaption(Utf8ToWin1253("Ω, ω (ωμέγα)"));
    // Paints the wide caption, so there is ink in the area that must later be cleared.
    form->PaintPending();
    const TRect wide = label->BoundsRect();
    EXPECT_EQ(wide.Left, 70);
    EXPECT_EQ(wide.Top, 60);
    EXPECT_GT(wide.Width(), 100);
    EXPECT_EQ(wide.Height(), label->MeasureCaption().cy);

    // The label keeps its left and top and shrinks from the right.
    label->SetCaption(Utf8ToWin1253("Α"));
    const TRect narrow = label->BoundsRect();
    EXPECT_EQ(narrow.Left, 70);
    EXPECT_EQ(narrow.Top, 60);
    EXPECT_LT(narrow.Width(), wide.Width() / 4);
    // The whole old area is due for repainting, and after it no trace remains.
    const TRect due = form->InvalidRect();
    EXPECT_TRUE(due.Left <= wide.Left && due.Right >= wide.Right && due.Top <= wide.Top && due.Bottom >= wide.Bottom);
    // Once the due area is repainted, every pixel between the narrow right edge and the old wide
    // right edge is the window colour again. kFace was restored above.
    form->PaintPending();
    for (int y = wide.Top; y < wide.Bottom; ++y)
        for (int x = narrow.Right; x < wide.Right; ++x) ASSERT_EQ(form->BackBuffer().Pixel(x, y), kFace);

    // An empty caption is measured as one blank, so the width stays above zero.
    label->SetCaption("");
    EXPECT_GT(label->Width(), 0);  // measured as one blank
    label->SetCaption("a&&b\tc");
    // A caption with ampersands and a tab still gets at least its measured width.
    EXPECT_GT(label->Width(), label->MeasureCaption().cx - 1);
}

TEST_F(WindowTest, LabelPaintsItsTextOnItsOwnColour) {
    auto* label = new TLabel(form);
    label->SetParent(form);
    // The 10 by 10 size does not hold: setting the caption resizes the label to its text.
    label->SetBounds(10, 10, 10, 10);
    label->SetColor(RGB(0, 0, 200));
    label->Font().SetColor(clWhite);
    label->Font().SetHeight(-19);
    label->SetCaption("Hi");
    form->PaintPending();
    const TRect r = label->BoundsRect();
    int blue = 0, white = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            blue += form->BackBuffer().Pixel(x, y) == RGB(0, 0, 200);
            white += form->BackBuffer().Pixel(x, y) == clWhite;
        }
    // Over half the label's pixels must show its own colour, and the text must leave some white.
    EXPECT_GT(blue, r.Width() * r.Height() / 2);
    EXPECT_GT(white, 5);
    // Right is exclusive, so this is the first pixel past the label, which must show the window
    // colour.
    EXPECT_EQ(form->BackBuffer().Pixel(r.Right, r.Top), kFace);
}

// --- picture buttons and images ---------------------------------------------------

TEST_F(WindowTest, TransparentButtonsShowTheGroupBoxThroughTheirKeyColour) {
    // The button is placed inside the group box, so its window origin is the box's (2, 2) plus its
    // own (10, 20), which gives (12, 22).
    auto* box = new TGroupBox(form);
    box->SetParent(form);
    box->SetBounds(2, 2, 200, 100);
    box->SetColor(RGB(0xD4, 0xD0, 0xC8));
    auto* button = new TImage(form);
    button->SetTransparent(true);
    button->SetParent(box);
    button->SetBounds(10, 20, 6, 4);
    const TPoint at = button->WindowOrigin();
    EXPECT_EQ(at, (TPoint{12, 22}));

    // With transparency on, pixels of the bitmap's key colour show the group box colour, and other
    // pixels keep their colour.
    button->Picture().Bitmap().LoadFromResourceName("KEYY");
    form->PaintPending();
    EXPECT_FALSE(button->Opaque());
    EXPECT_EQ(form->BackBuffer().Pixel(at.X + 0, at.Y + 3), box->Color());  // the key corner
    EXPECT_EQ(form->BackBuffer().Pixel(at.X + 3, at.Y + 1), box->Color());  // key colour inside
    EXPECT_EQ(form->BackBuffer().Pixel(at.X + 1, at.Y + 1), RGB(0, 0, 255));

    // A second bitmap with a different key colour must be keyed just as well.
    button->Picture().Bitmap().LoadFromResourceName("KEYB");  // the pressed picture: other key
    form->PaintPending();
    EXPECT_EQ(form->BackBuffer().Pixel(at.X + 0, at.Y + 3), box->Color());
    EXPECT_EQ(form->BackBuffer().Pixel(at.X + 3, at.Y + 1), box->Color());
    EXPECT_EQ(form->BackBuffer().Pixel(at.X + 1, at.Y + 1), RGB(255, 255, 0));
}

// The bounds are 192 by 94. A 192 by 144 graphic covers them, so the image is opaque. A 100 by 100
// graphic does not cover them, and transparency always makes the image non-opaque. DestRect keeps
// the natural size rather than the bounds.
TEST_F(WindowTest, AnImageIsOpaqueWhenItsGraphicCoversItAndIsNotTransparent) {
    auto* image = new TImage(form);
    image->SetParent(form);
    image->SetBounds(100, 10, 192, 144 - 50);
    TBitmap& b = image->Picture().Bitmap();
    b.SetSize(192, 144);
    EXPECT_TRUE(image->Opaque());
    b.SetSize(100, 100);
    EXPECT_FALSE(image->Opaque());
    b.SetSize(192, 144);
    image->SetTransparent(true);
    EXPECT_FALSE(image->Opaque());
    image->SetTransparent(false);
    EXPECT_TRUE(image->Opaque());
    EXPECT_EQ(image->DestRect(), (TRect{0, 0, 192, 144}));
}

// A 6 by 6 bitmap in a 4 by 3 image at (10, 10) paints only up to (13, 12). The pixels (14, 12)
// and (13, 13) lie outside it and keep kFace.
TEST_F(WindowTest, ImagePaintsAtNaturalSizeClippedToItself) {
    auto* image = new TImage(form);
    image->SetParent(form);
    image->SetBounds(10, 10, 4, 3);
    TBitmap& b = image->Picture().Bitmap();
    b.SetSize(6, 6);
    b.Canvas().Brush.Color = RGB(200, 0, 0);
    b.Canvas().FillRect({0, 0, 6, 6});
    form->PaintPending();
    EXPECT_EQ(form->BackBuffer().Pixel(13, 12), RGB(200, 0, 0));
    EXPECT_EQ(form->BackBuffer().Pixel(14, 12), kFace);
    EXPECT_EQ(form->BackBuffer().Pixel(13, 13), kFace);
}

TEST_F(WindowTest, AProgressReportAskingForARedrawRepaintsAtOnce) {
    auto* image = new TImage(form);
    image->SetParent(form);
    image->SetBounds(0, 0, 4, 4);
    image->IncrementalDisplay = true;
    TBitmap& b = image->Picture().Bitmap();
    b.SetSize(4, 4);
    // Shown and painted once first, so the back buffer holds the old pixels.
    form->Show();
    form->PaintPending();
    b.Pixels().Fill(RGB(1, 2, 3));  // behind the picture's back: no change announced
    EXPECT_NE(form->BackBuffer().Pixel(0, 0), RGB(1, 2, 3));
    // The true argument asks for a redraw. The new pixels reach the back buffer without calling
    // PaintPending.
    image->Picture().OnProgress(&b, TProgressStage::psEnding, 100, true, {}, "Loading...");
    EXPECT_EQ(form->BackBuffer().Pixel(0, 0), RGB(1, 2, 3));
}

// --- group box ---------------------------------------------------------------------

TEST_F(WindowTest, GroupBoxDrawsItsCaptionInItsOwnFontAndAFrame) {
    auto* box = new TGroupBox(form);
    box->SetParent(form);
    box->SetBounds(2, 2, 150, 80);
    box->Font().SetHeight(-11);
    box->Font().SetColor(clMaroon);
    box->SetCaption(Utf8ToWin1251("Алфавит"));
    form->PaintPending();
    // Counts maroon pixels in the band where the caption is drawn, y 2 to 19 and x 10 to 79.
    int maroon = 0;
    for (int y = 2; y < 20; ++y)
        for (int x = 10; x < 80; ++x) maroon += form->BackBuffer().Pixel(x, y) == clMaroon;
    EXPECT_GT(maroon, 10);
    // The frame's bottom edge: shadow above highlight.
    EXPECT_EQ(form->BackBuffer().Pixel(60, 2 + 80 - 2), RGB(128, 128, 128));
    EXPECT_EQ(form->BackBuffer().Pixel(60, 2 + 80 - 1), clWhite);
}

// --- placement rules -------------------------------------------------------------------

TEST(Placement, CentredOnTheWholeDesktopAndNeverLeftOrAboveIt) {
    // Expected x = (desktop width - w) / 2, truncated, and likewise for y, then raised to 0 if
    // negative. (1920-719)/2 = 600 and (1080-211)/2 = 434. For 640 by 480, (640-719)/2 is negative
    // and becomes 0, while (480-211)/2 = 134.
    struct Case {
        TRect desktop;
        int w, h;
        TPoint want;
    } cases[] = {
        {{0, 0, 1920, 1080}, 719, 211, {600, 434}},
        {{0, 0, 3840, 1080}, 719, 211, {1560, 434}},  // two monitors side by side
        {{0, 0, 1001, 601}, 100, 100, {450, 250}},     // the halves truncate
        {{0, 0, 640, 480}, 719, 211, {0, 134}},        // narrower than the window
        {{0, 0, 640, 100}, 719, 211, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopCenterPosition(c.desktop, c.w, c.h), c.want);
}

// Centred over the area, then kept inside the desktop. 600+(719-300)/2 = 809. For 1000 wide,
// 600+(719-1000)/2 = 600-140 = 460. At 1700, 1909 would overrun 1920, so 1920-300 = 1620. When the
// window is larger than the desktop, the left and top edges win at 0.
TEST(Placement, CentredOverAnotherWindowAndKeptOnTheDesktop) {
    const TRect desktop{0, 0, 1920, 1080};
    struct Case {
        TRect area;
        int w, h;
        TPoint want;
    } cases[] = {
        {Bounds(600, 434, 719, 211), 300, 100, {809, 489}},
        {Bounds(600, 434, 719, 211), 1000, 400, {460, 340}},  // larger than the window it is over
        {Bounds(1700, 900, 719, 211), 300, 100, {1620, 955}},  // pushed back from the right
        {Bounds(-500, -200, 719, 211), 300, 100, {0, 0}},
        {Bounds(0, 0, 719, 211), 2000, 1200, {0, 0}},         // larger than the desktop
    };
    for (const Case& c : cases) EXPECT_EQ(CenteredOver(c.area, desktop, c.w, c.h), c.want);
}

// The tolerances allow a scale factor taken from the measured heights of "0" in both fonts rather
// than exactly 192/96. At equal densities no scaling is active.
TEST(Placement, DensityScalingUsesTheMeasuredTextHeight) {
    TCanvas measure;
    measure.Font().SetName("MS Sans Serif");
    measure.Font().SetStyle(fsBold);
    auto height = [&](int h) {
        measure.Font().SetHeight(h);
        return measure.TextHeight("0");
    };
    EXPECT_FALSE(DensityScaling(96, 96, -19, height).Active());
    const TDensityScaling twice = DensityScaling(96, 192, -19, height);
    ASSERT_TRUE(twice.Active());
    EXPECT_NEAR(twice.Apply(713), 2 * 713, 713 / 10);
    EXPECT_NEAR(twice.Apply(182), 2 * 182, 182 / 10);
}

// The first call, at the display's own 96 density, changes nothing. At 192 the font height doubles
// exactly from -19 to -38. Sizes land within 10% of double, and the box's own -11 font lands near
// -22.
TEST_F(WindowTest, ADescribedWindowIsScaledOnADenserScreen) {
    auto& backend = static_cast<THeadlessBackend&>(*Backend());
    form->SetClientSize(713, 182);
    form->Font().SetName("MS Sans Serif");
    form->Font().SetHeight(-19);
    form->Font().SetStyle(fsBold);
    auto* box = new TGroupBox(form);
    box->SetParent(form);
    box->SetBounds(496, 2, 215, 175);
    box->Font().SetHeight(-11);
    auto* image = new TImage(form);
    image->SetParent(box);
    image->SetBounds(10, 20, 192, 144);

    form->ScaleForDensity(96);  // the design density: nothing moves
    EXPECT_EQ(form->ClientWidth(), 713);
    EXPECT_EQ(box->BoundsRect(), Bounds(496, 2, 215, 175));

    // The display info is copied, changed and set back on the backend.
    TDisplayInfo dense = backend.Display();
    dense.pixelsPerInch = 192;
    backend.SetDisplay(dense);
    form->ScaleForDensity(96);
    EXPECT_EQ(form->Font().Height(), -38);
    EXPECT_NEAR(form->ClientWidth(), 2 * 713, 713 / 10);
    EXPECT_NEAR(box->Left(), 2 * 496, 496 / 10);
    EXPECT_NEAR(image->Width(), 2 * 192, 192 / 10);
    EXPECT_NEAR(box->Font().Height(), -22, 3);
}

// In the expected numbers the frame adds 4 to the width and 27 to the height: 717 by 209, centred
// at (601, 435). Centring happens on the first Show only. A later Show keeps the bounds set in
// between.
TEST_F(WindowTest, ShowingCentresTheWindowWithItsFrameOnce) {
    auto& backend = static_cast<THeadlessBackend&>(*Backend());
    backend.NewWindowFrame = {2, 25, 2, 2};
    auto* framed = new TForm(&Application);
    framed->SetClientSize(713, 182);
    framed->Position = TPosition::poDesktopCenter;
    framed->SetBounds(-5, 814, 713, 182);  // the described place is never used
    framed->Show();
    auto* window = static_cast<THeadlessWindow*>(framed->Window());
    EXPECT_TRUE(window->visible);
    EXPECT_EQ(window->position, (TPoint{(1920 - 717) / 2, (1080 - 209) / 2}));
    framed->Hide();
    framed->SetBounds(10, 10, 713, 182);  // the user moved it
    framed->Show();
    EXPECT_EQ(window->position, (TPoint{10, 10}));
}

// While the main form is hidden, a main-form-centred window uses the desktop centre, (860, 490).
// Once the main form is shown at (100, 200) with size 400 by 300, the third form goes to
// 100+(400-200)/2 = 200 and 200+(300-100)/2 = 300.
TEST_F(WindowTest, ASecondFormIsCentredOverTheMainForm) {
    TForm* main = nullptr;
    Application.CreateForm(main);
    main->SetBounds(100, 200, 400, 300);
    auto* second = new TForm(&Application);
    second->SetClientSize(200, 100);
    second->Position = TPosition::poMainFormCenter;
    // While the main form is hidden: the desktop's centre.
    second->Show();
    EXPECT_EQ(second->Window()->Position(), (TPoint{(1920 - 200) / 2, (1080 - 100) / 2}));
    auto* third = new TForm(&Application);
    third->SetClientSize(200, 100);
    third->Position = TPosition::poMainFormCenter;
    main->Show();
    third->Show();
    EXPECT_EQ(third->Window()->Position(), (TPoint{200, 300}));
}

}  // namespace
