/*
 * Takes a learner's handwriting on a bitmap the size of the control and draws the sheet into it.
 * Redraw paints the paper, rules, margin, heading, faint model and written strokes. Once judged,
 * it also paints the model strokes the learner missed, each with an arrow and a number. Paint only
 * copies the asked-for part of that bitmap to the screen. A left press starts a stroke, pointer
 * moves add points and ink just the new piece, and the release either drops a too-short stroke or
 * reports it through OnStrokeWritten. Points are kept in design pixels (192 by 144) and scaled to
 * the control's size whenever they are drawn.
 */
#include "alphabet/WritingSheet.h"

#include "alphabet/Texts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace alphabet {

using namespace platform;
using practice::TPenPoint;
using practice::TStroke;
using practice::TStrokeResult;

namespace {

// The animations' sheet (assets/handwriting/make_gifs.py): paper, the four
// ruled lines (capital line, x-height, baseline, descender line) and the
// margin, in design pixels.
constexpr TColor kPaper = RGB(251, 248, 238);
constexpr TColor kRule = RGB(150, 180, 222);
constexpr TColor kRuleLight = RGB(208, 222, 241);
constexpr TColor kMargin = RGB(236, 168, 168);
// These are rows and a column in design pixels; Redraw scales them with ToControl, so on a control
// twice the design size the baseline lands on row 200.
constexpr int kCapitalLine = 30, kXHeight = 61, kBaseline = 100, kDescender = 131, kMarginX = 8;
constexpr TColor kInk = RGB(28, 44, 112);
constexpr TColor kFaintModel = RGB(222, 214, 196);
constexpr TColor kModelOver = RGB(40, 40, 40);
constexpr TColor kHeading = RGB(120, 112, 100);
// Radii are in design pixels; Ink multiplies them by the smaller of the two scale factors, so the
// ink stays round when the control is stretched unevenly.
constexpr double kInkRadius = 1.55;
constexpr double kModelOverRadius = 0.7;

}  // namespace

TWritingSheet::TWritingSheet(TComponent* owner) : TGraphicControl(owner) {
    // Opaque, because Paint fills every pixel it is asked for from the bitmap.
    SetOpaque(true);
    SetVisible(false);
    // Presses and releases come through the overrides and moves through this event; PenMoved
    // ignores moves while no stroke is being drawn.
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) { PenMoved(x, y); };
}

// Any result other than the three named ones falls to red.
TColor TWritingSheet::ResultColour(TStrokeResult result) {
    switch (result) {
    case TStrokeResult::srRight: return RGB(32, 150, 64);
    case TStrokeResult::srWrongOrder: return RGB(230, 130, 20);
    case TStrokeResult::srWrongDirection: return RGB(190, 40, 170);
    default: return RGB(210, 40, 40);
    }
}

void TWritingSheet::SetVisible(bool visible) {
    // This is taken before the base call changes Visible(), so OnHidden fires only on a change
    // from shown to hidden, not when an already hidden sheet is hidden again.
    const bool hiding = Visible() && !visible;
    TGraphicControl::SetVisible(visible);
    if (hiding && OnHidden) OnHidden();
}

void TWritingSheet::SetBounds(int left, int top, int width, int height) {
    TGraphicControl::SetBounds(left, top, width, height);
    // The bitmap is resized and redrawn only when the size changes, since a move alone keeps its
    // pixels valid. Because strokes are kept in design pixels, a resize redraws them at the new
    // scale.
    if (sheet_.Width() != width || sheet_.Height() != height) {
        sheet_.SetSize(width, height);
        Redraw();
    }
}

void TWritingSheet::DescribeAccessible(TAccessibleNode& node) const {
    TGraphicControl::DescribeAccessible(node);
    node.role = TAccessibleRole::arCanvas;
    node.name = SheetName;
    node.hasText = true;
    node.text = heading_;
    // The judgement's text follows the heading after ". ", or stands alone when there is no
    // heading.
    if (judgement_) node.text += (node.text.empty() ? "" : ". ") + JudgementText(*judgement_);
}

// Clears the strokes, the judgement and the pen state. MouseDown also calls this to give a new try
// a clean sheet, keeping the same letter and heading.
void TWritingSheet::Start(const practice::TLetterModel& letter, const std::string& heading) {
    letter_ = &letter;
    heading_ = heading;
    strokes_.clear();
    judgement_.reset();
    penDown_ = false;
    Redraw();
}

TPenPoint TWritingSheet::ToDesign(int x, int y) const {
    // A width or height of at least 1 keeps the division defined for a zero-size control. Clamping
    // keeps a drag past the edge on the edge: on a control 384 wide, x = 500 becomes 383, which is
    // 383 * 192 / 384 = 191.5 design pixels.
    const int w = std::max(Width(), 1), h = std::max(Height(), 1);
    return {std::clamp(x, 0, w - 1) * double(DesignWidth) / w, std::clamp(y, 0, h - 1) * double(DesignHeight) / h};
}

// Rounds to the nearest control pixel: 191.5 * 384 / 192 gives 383 again.
TPoint TWritingSheet::ToControl(TPenPoint p) const {
    return {static_cast<int>(std::lround(p.X * Width() / DesignWidth)),
            static_cast<int>(std::lround(p.Y * Height() / DesignHeight))};
}

void TWritingSheet::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    // Without a letter given by Start, the sheet takes no pen input.
    if (letter_ == nullptr) return;
    // The right button takes the last stroke back instead of starting one.
    if (button == TMouseButton::mbRight) return TakeBack();
    if (button != TMouseButton::mbLeft) return;
    // A new try after a judgement starts on a clean sheet.
    if (judgement_) {
        Start(*letter_, heading_);
        if (OnJudgementDropped) OnJudgementDropped();
    }
    penDown_ = true;
    const TPenPoint p = ToDesign(x, y);
    // A stroke begins as a single point; inking from p to p stamps a dot, so a press shows ink at
    // once.
    strokes_.push_back({p});
    // Only the dot's rectangle is repainted, not the whole control.
    InvalidateWindowRect(Ink(p, p, kInk, kInkRadius));
}

void TWritingSheet::PenMoved(int x, int y) {
    // While penDown_ is set, strokes_ is sure to have a last stroke to extend.
    if (!penDown_) return;
    const TPenPoint p = ToDesign(x, y);
    TStroke& stroke = strokes_.back();
    // A move to the same design point, for example while the pointer is clamped at an edge, adds
    // no duplicate point.
    if (p == stroke.back()) return;
    // The ink runs from the old last point, so it is drawn before the new point is pushed.
    const TRect touched = Ink(stroke.back(), p, kInk, kInkRadius);
    stroke.push_back(p);
    InvalidateWindowRect(touched);
}

void TWritingSheet::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !penDown_) return;
    // The release point ends the stroke, just as a move there would.
    PenMoved(x, y);
    penDown_ = false;
    // A click, or a press that hardly moved, is no stroke: it leaves no ink.
    if (practice::TooShortToCount(strokes_.back())) {
        strokes_.pop_back();
        return Redraw();
    }
    // Fires once for each kept stroke, after penDown_ is already false.
    if (OnStrokeWritten) OnStrokeWritten();
}

void TWritingSheet::TakeBack() {
    // Ignored in mid-stroke, so the stroke being drawn stays last in strokes_ for PenMoved.
    if (penDown_) return;
    // Taken before the reset, so OnJudgementDropped fires only if there was a judgement. On an
    // empty sheet a take-back only redraws.
    const bool judged = judgement_.has_value();
    judgement_.reset();
    if (!strokes_.empty()) strokes_.pop_back();
    Redraw();
    if (judged && OnJudgementDropped) OnJudgementDropped();
}

void TWritingSheet::ShowJudgement(const practice::TJudgement& judgement) {
    judgement_ = judgement;
    Redraw();
}

// Stamps discs of the scaled radius along the segment, about two steps per control pixel, so
// neighbouring discs overlap without gaps. A segment 10 pixels long takes 20 steps and 21 discs. A
// pixel is set when its centre (x + 0.5, y + 0.5) lies within r of a disc's centre.
TRect TWritingSheet::Ink(TPenPoint a, TPenPoint b, TColor colour, double radius) {
    TSurface& pixels = sheet_.Pixels();
    const double sx = double(Width()) / DesignWidth, sy = double(Height()) / DesignHeight;
    const double ax = a.X * sx, ay = a.Y * sy, bx = b.X * sx, by = b.Y * sy;
    const double r = radius * std::min(sx, sy);
    // At least one step, so a dot (a equal to b) still gets its disc and there is no division by
    // zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(bx - ax, by - ay) * 2)));
    const int reach = static_cast<int>(std::ceil(r));
    TRect touched{static_cast<int>(std::floor(std::min(ax, bx))) - reach - 1,
                  static_cast<int>(std::floor(std::min(ay, by))) - reach - 1,
                  static_cast<int>(std::ceil(std::max(ax, bx))) + reach + 2,
                  static_cast<int>(std::ceil(std::max(ay, by))) + reach + 2};
    // Clipped to the bitmap; the Contains test below then keeps every disc from setting pixels
    // outside it.
    touched = IntersectRect(touched, {0, 0, pixels.Width(), pixels.Height()});
    for (int s = 0; s <= steps; ++s) {
        const double cx = ax + (bx - ax) * s / steps, cy = ay + (by - ay) * s / steps;
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r) + 1; ++y)
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r) + 1; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= r * r && touched.Contains({x, y})) pixels.SetPixel(x, y, colour);
            }
    }
    // The rectangle is returned in window coordinates, shifted by the control's origin, for
    // InvalidateWindowRect.
    const TPoint origin = WindowOrigin();
    return {touched.Left + origin.X, touched.Top + origin.Y, touched.Right + origin.X, touched.Bottom + origin.Y};
}

void TWritingSheet::InkStroke(const TStroke& stroke, TColor colour, double radius) {
    // The first point pairs with itself and stamps a dot, so a one-point stroke still shows; each
    // later point inks the segment from the point before it.
    for (std::size_t k = 0; k < stroke.size(); ++k) Ink(stroke[k == 0 ? 0 : k - 1], stroke[k], colour, radius);
}

void TWritingSheet::Arrow(const TStroke& stroke, TColor colour) {
    // A filled head at the stroke's end, along its last few pixels.
    const TPenPoint tip = stroke.back();
    // Walks back from the end to the first point at least 8 design pixels from the tip, so jitter
    // in the last few points does not turn the head. A shorter stroke uses its first point.
    TPenPoint from = stroke.front();
    for (auto k = stroke.rbegin(); k != stroke.rend(); ++k)
        if (std::hypot(k->X - tip.X, k->Y - tip.Y) >= 8) {
            from = *k;
            break;
        }
    const double angle = std::atan2(tip.Y - from.Y, tip.X - from.X);
    // The head's corners lie 7 pixels from the tip, 2.7 radians (about 155 degrees) either side of
    // the stroke's direction, so they point back along it.
    const TPenPoint left{tip.X + 7 * std::cos(angle + 2.7), tip.Y + 7 * std::sin(angle + 2.7)};
    const TPenPoint right{tip.X + 7 * std::cos(angle - 2.7), tip.Y + 7 * std::sin(angle - 2.7)};
    // Nine thin lines from the tip to points along the base fill the head.
    for (int k = 0; k <= 8; ++k) {
        const TPenPoint base{left.X + (right.X - left.X) * k / 8, left.Y + (right.Y - left.Y) * k / 8};
        Ink(tip, base, colour, 0.6);
    }
}

void TWritingSheet::Number(const TStroke& stroke, int number, TColor colour, std::vector<TRect>& numbers) {
    // On a patch of paper before the stroke's start, away from the ink.
    TCanvas& canvas = sheet_.Canvas();
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(8);
    canvas.Font().SetStyle(fsBold);
    canvas.Font().SetColor(colour);
    canvas.Font().SetCharset(DEFAULT_CHARSET);
    const std::string text = std::to_string(number);
    const TSize size = canvas.TextExtent(text);
    // The direction runs from the fifth point (or the last one in a shorter stroke) back to the
    // start, and the number sits 8 design pixels beyond the start along it.
    const TPenPoint start = stroke.front(), next = stroke[std::min<std::size_t>(stroke.size() - 1, 4)];
    const double angle = std::atan2(start.Y - next.Y, start.X - next.X);
    const TPoint at = ToControl({start.X + 8 * std::cos(angle), start.Y + 8 * std::sin(angle)});
    TRect place = Bounds(at.X - size.cx / 2, at.Y - size.cy / 2, size.cx, size.cy);
    // Strokes that start at one point (a letter's apex) put their numbers side by side.
    const auto taken = [&] {
        return std::any_of(numbers.begin(), numbers.end(),
                           [&](const TRect& r) { return !IntersectRect(r, place).IsEmpty(); });
    };
    while (taken()) place = Bounds(place.Left + size.cx + 2, place.Top, size.cx, size.cy);
    numbers.push_back(place);
    // A solid white background lets the number read over ink and rules.
    canvas.Brush = TBrush{RGB(255, 255, 255), TBrushStyle::bsSolid};
    canvas.TextOut(place.Left, place.Top, text);
}

void TWritingSheet::Redraw() {
    // Every change of heading, strokes or judgement comes here.
    NotifyAccessibleText();
    // Readers are told of the change even while the bitmap has no size yet and nothing can be
    // drawn.
    if (sheet_.Empty()) return;
    TSurface& pixels = sheet_.Pixels();
    // Each layer is drawn over the one before: paper, rules, margin, heading, faint model, written
    // strokes, then the corrections.
    pixels.Fill(kPaper);
    const auto rule = [&](int designY, TColor colour) {
        const int y = ToControl({0, double(designY)}).Y;
        // A rule whose row falls below the bitmap draws nothing, because of the loop's condition.
        for (int x = 0; x < pixels.Width() && y < pixels.Height(); ++x) pixels.SetPixel(x, y, colour);
    };
    rule(kCapitalLine, kRuleLight);
    rule(kXHeight, kRuleLight);
    rule(kBaseline, kRule);
    rule(kDescender, kRuleLight);
    const int margin = ToControl({double(kMarginX), 0}).X;
    for (int y = 0; y < pixels.Height(); ++y) pixels.SetPixel(margin, y, kMargin);
    if (!heading_.empty()) {
        TCanvas& canvas = sheet_.Canvas();
        canvas.Font().SetName("Arial");
        canvas.Font().SetSize(7);
        canvas.Font().SetStyle(0);
        canvas.Font().SetColor(kHeading);
        canvas.Font().SetCharset(UTF8_CHARSET);
        // Number leaves a solid white brush behind, so the heading sets it clear again to let the
        // rules show through.
        canvas.Brush.Style = TBrushStyle::bsClear;
        const TPoint at = ToControl({kMarginX + 4.0, 4.0});
        canvas.TextOut(at.X, at.Y, heading_);
    }
    if (letter_ != nullptr)
        for (const practice::TLetterForm& form : letter_->Forms)
            for (const TStroke& s : form.Strokes) InkStroke(s, kFaintModel, kInkRadius);
    for (std::size_t i = 0; i < strokes_.size(); ++i) {
        // OfWritten finds a written stroke's verdict; a stroke without one stays in plain ink.
        const practice::TStrokeVerdict* v = judgement_ ? judgement_->OfWritten(static_cast<int>(i)) : nullptr;
        InkStroke(strokes_[i], v ? ResultColour(v->Result) : kInk, kInkRadius);
    }
    if (judgement_ && letter_ != nullptr) {
        // Where the learner went wrong: the model's stroke over the ink, an
        // arrow for its direction and its number in the form's order.
        std::vector<TRect> numbers;
        for (const practice::TStrokeVerdict& v : judgement_->Strokes) {
            // Right strokes, and verdicts that have no model stroke (Model below 0), get no
            // correction.
            if (v.Result == TStrokeResult::srRight || v.Model < 0) continue;
            const TStroke& model = letter_->Forms.at(v.Form).Strokes.at(v.Model);
            InkStroke(model, kModelOver, kModelOverRadius);
            Arrow(model, kModelOver);
            // Numbers count from 1 in the form's stroke order.
            Number(model, v.Model + 1, kModelOver, numbers);
        }
    }
    Invalidate();
}

void TWritingSheet::Paint(TCanvas& canvas) {
    // The bitmap matches the control's size, so the same rectangle serves as both source and
    // destination.
    const TRect area = IntersectRect(canvas.ClipRect(), ClientRect());
    if (area.IsEmpty() || sheet_.Empty()) return;
    canvas.CopyMode = cmSrcCopy;
    canvas.CopyRect(area, sheet_.Canvas(), area);
}

}  // namespace alphabet
