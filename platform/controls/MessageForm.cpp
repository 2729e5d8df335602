/*
 * Builds and runs a modal message box of its own. The constructor wraps the text and lays out the
 * icon, the lines and the OK button at the screen's density. PaintWindow draws them, and it
 * renders the icon pixel by pixel from coverage functions. RunModal makes the box the current
 * modal one, shows it, and passes backend events through Handle until done_ is set. A key, a
 * release over OK, a close or an accessibility click sets it. RunMessageBox chains construction,
 * PlaceOver and RunModal, then gives the keyboard back to the parent.
 */
#include "platform/controls/MessageForm.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/AccessibleTree.h"
#include "platform/controls/Application.h"
#include "platform/core/HandOff.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Display.h"

namespace platform {
namespace {

// The box's measures at 96 pixels per inch.
constexpr int kMargin = 12, kIconSize = 32, kGap = 12, kButtonWidth = 75, kButtonHeight = 23;
constexpr int kMaxTextWidth = 420;

// Covers of a pixel by a disc of radius r around (cx, cy), from 0 to 1.
double DiscCover(double x, double y, double cx, double cy, double r) {
    // Coverage is measured from the pixel centre. A centre exactly on the rim gives 0.5, and the
    // value ramps linearly to 0 or 1 over one unit on either side.
    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    return std::clamp(r - d + 0.5, 0.0, 1.0);
}

// Covers of a pixel by a line of width w from (x0, y0) to (x1, y1).
double LineCover(double x, double y, double x0, double y0, double x1, double y1, double w) {
    const double px = x + 0.5 - x0, py = y + 0.5 - y0, dx = x1 - x0, dy = y1 - y0;
    // t projects the point onto the segment, clamped to [0, 1]. Past either end the distance is to
    // that endpoint, which gives the stroke round caps.
    const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double d = std::hypot(px - t * dx, py - t * dy);
    return std::clamp(w / 2 - d + 0.5, 0.0, 1.0);
}

// Blends each 8-bit channel linearly, and any bits above the low three bytes are dropped. For
// example, under 0, over 200 and cover 0.25 give 50.
TColor Mix(TColor under, TColor over, double cover) {
    auto channel = [&](int shift) {
        const double a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        return static_cast<TColor>(std::lround(a + (b - a) * cover)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// The three icons, drawn at any size with soft edges: a red disc with a white
// cross, a yellow triangle with an exclamation mark, a blue disc with an "i".
void DrawIcon(TSurface& surface, const TRect& r, TMessageBoxIcon icon) {
    // s is pixels per design unit: a 32-pixel rect gives 1, a 48-pixel rect gives 1.5. Only the
    // rect's width sets the scale.
    const double s = r.Width() / 32.0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            // The rect may reach past the surface; pixels outside it are skipped.
            if (!surface.Contains(x, y)) continue;
            const double u = (x - r.Left) / s, v = (y - r.Top) / s;  // in the 32-unit design
            const double px = 1 / s;                                    // one pixel in design units
            // Each shape is mixed over the colour already there, so the background shows at soft
            // edges and the symbol lands over the disc or the triangle.
            TColor c = surface.Pixel(x, y);
            auto paint = [&](TColor colour, double cover) { c = Mix(c, colour, cover); };
            if (icon == TMessageBoxIcon::mbiError) {
                paint(RGB(0xC4, 0x2B, 0x1C), DiscCover(u, v, 16, 16, 15));
                const double w = 3.2;
                paint(clWhite, std::max(LineCover(u, v, 10, 10, 22, 22, w), LineCover(u, v, 22, 10, 10, 22, w)));
            } else if (icon == TMessageBoxIcon::mbiWarning) {
                // The triangle (1, 30), (16, 2), (31, 30) as three half-planes.
                auto edge = [&](double ax, double ay, double bx, double by) {
                    const double nx = by - ay, ny = ax - bx, len = std::hypot(nx, ny);
                    // Signed distance, in design units, from the pixel centre to the edge's line.
                    // It is normalised by the edge length so every edge uses the same units.
                    return ((u + 0.5 * px - ax) * nx + (v + 0.5 * px - ay) * ny) / len;
                };
                // Negated, the distances are positive inside. The smallest of the three is the
                // distance to the nearest edge.
                const double d = std::min({-edge(1, 30, 16, 2), -edge(16, 2, 31, 30), -edge(31, 30, 1, 30)});
                // d * s converts that distance to pixels, so the triangle's rim softens over one
                // screen pixel.
                paint(RGB(0xF2, 0xC2, 0x1A), std::clamp(d * s + 0.5, 0.0, 1.0));
                paint(clBlack, std::max(LineCover(u, v, 16, 11, 16, 21, 3), DiscCover(u, v, 16, 25.5, 1.8)));
            } else {
                paint(RGB(0x1C, 0x5F, 0xC4), DiscCover(u, v, 16, 16, 15));
                paint(clWhite, std::max(LineCover(u, v, 16, 14, 16, 24, 3.2), DiscCover(u, v, 16, 9, 2)));
            }
            surface.SetPixel(x, y, c);
        }
}

}  // namespace

TMessageForm::TMessageForm(const std::string& caption, const std::string& text, TMessageBoxIcon icon)
    : TForm(nullptr), icon_(icon), text_(text) {
    BorderStyle = TFormBorderStyle::bsDialog;
    Position = TPosition::poDesigned;
    SetColor(clBtnFace);
    Font().SetName("MS Sans Serif");
    Font().SetSize(9);
    // The caption and the text stay UTF-8 as given: the caption goes to the
    // window's title through the font's character set like the lines.
    Font().SetCharset(UTF8_CHARSET);
    SetCaption(caption);

    // Every design measure is scaled by ppi/96. At 144 ppi the 420-pixel text limit becomes 630
    // and the 12-pixel margin becomes 18.
    const int ppi = ScreenPixelsPerInch();
    auto scaled = [&](int v) { return MulDiv(v, ppi, 96); };
    // Lines at '\n', each broken between words where it grows too wide.
    TCanvas measure;
    measure.Font().Assign(Font());
    lines_ = measure.WrapText(text, scaled(kMaxTextWidth));
    // One height, measured on "Wg", is used for every line.
    lineHeight_ = measure.TextHeight("Wg");
    int textWidth = 0;
    for (const std::string& line : lines_) textWidth = std::max(textWidth, measure.TextWidth(line));
    const int textHeight = lineHeight_ * static_cast<int>(lines_.size());

    const int margin = scaled(kMargin), iconSize = scaled(kIconSize), gap = scaled(kGap);
    iconRect_ = Bounds(margin, margin, iconSize, iconSize);
    // The body is as tall as the taller of the icon and the text.
    const int bodyHeight = std::max(iconSize, textHeight);
    // The width fits margin, icon, gap, widest line and margin, but never less than the button
    // plus two margins. At 96 ppi with a 200-pixel line: 12+32+12+200+12 = 268.
    const int width = std::max(margin + iconSize + gap + textWidth + margin, scaled(kButtonWidth) + 2 * margin);
    const int buttonTop = margin + bodyHeight + gap;
    // The button is centred horizontally, one gap below the body.
    button_ = Bounds((width - scaled(kButtonWidth)) / 2, buttonTop, scaled(kButtonWidth), scaled(kButtonHeight));
    SetClientSize(width, buttonTop + scaled(kButtonHeight) + margin);
}

void TMessageForm::PlaceOver(TBackendWindow* owner) {
    const TRect desktop = DisplayInfo().desktop;
    TRect area = desktop;
    // Only a form that is visible gives an area to centre on; otherwise the box centres on the
    // whole desktop.
    if (TForm* form = owner ? Application.FindForm(owner->Id()) : nullptr; form && form->Visible()) {
        const TPoint at = owner->Position();
        area = Bounds(at.X, at.Y, form->FrameWidth(), form->FrameHeight());
    }
    const TPoint p = CenteredOver(area, desktop, FrameWidth(), FrameHeight());
    SetBounds(p.X, p.Y, Width(), Height());
}

void TMessageForm::PaintWindow(TCanvas& canvas) {
    // The canvas must have a surface, because DrawIcon writes pixels straight into it.
    TSurface& surface = *canvas.Surface();
    DrawIcon(surface, iconRect_, icon_);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font().Assign(Font());
    const int textLeft = iconRect_.Right + MulDiv(kGap, ScreenPixelsPerInch(), 96);
    const int textHeight = lineHeight_ * static_cast<int>(lines_.size());
    // A text shorter than the icon is centred on it vertically; a taller text starts at the icon's
    // top.
    int y = iconRect_.Top + std::max(0, (iconRect_.Height() - textHeight) / 2);
    for (const std::string& line : lines_) {
        canvas.TextOut(textLeft, y, line);
        y += lineHeight_;
    }
    // The OK button: a raised frame, sunk while pressed, with the default
    // button's dark outline.
    const TRect b = button_;
    canvas.Brush = TBrush{clBtnFace, TBrushStyle::bsSolid};
    canvas.FillRect(b);
    canvas.Brush.Color = clBlack;
    canvas.FrameRect(b);
    // Pressing swaps the light and dark edges, so the raised frame looks sunk.
    const TColor light = pressed_ ? RGB(0x80, 0x80, 0x80) : clWhite;
    const TColor dark = pressed_ ? clWhite : RGB(0x80, 0x80, 0x80);
    canvas.Pen.Color = light;
    canvas.MoveTo(b.Left + 1, b.Bottom - 2);
    canvas.LineTo(b.Left + 1, b.Top + 1);
    canvas.LineTo(b.Right - 1, b.Top + 1);
    canvas.Pen.Color = dark;
    canvas.MoveTo(b.Right - 2, b.Top + 1);
    canvas.LineTo(b.Right - 2, b.Bottom - 2);
    canvas.LineTo(b.Left, b.Bottom - 2);
    canvas.Brush.Style = TBrushStyle::bsClear;
    // The label moves one pixel right and down while pressed.
    const int shift = pressed_ ? 1 : 0;
    const std::string ok = "OK";
    canvas.TextOut(b.Left + (b.Width() - canvas.TextWidth(ok)) / 2 + shift,
                   b.Top + (b.Height() - canvas.TextHeight(ok)) / 2 + shift, ok);
}

void TMessageForm::MouseDown(TMouseButton button, TShiftState, int x, int y) {
    // Only a left press inside the button arms it.
    if (button != TMouseButton::mbLeft || !button_.Contains({x, y})) return;
    pressed_ = true;
    InvalidateRect(button_);
}

void TMessageForm::MouseUp(TMouseButton button, TShiftState, int x, int y) {
    // Any left release clears the press. Only a release still over the button closes the box, so
    // dragging off OK cancels.
    if (button != TMouseButton::mbLeft || !pressed_) return;
    pressed_ = false;
    InvalidateRect(button_);
    if (button_.Contains({x, y})) done_ = true;
}

void TMessageForm::Handle(const TInputEvent& e) {
    // Events count as the box's own only while it has a window.
    const bool mine = Window() && e.window == Window()->Id();
    switch (e.kind) {
    case TEventKind::evMouseDown:
    case TEventKind::evMouseUp:
    case TEventKind::evMouseMove:
        // Mouse events for other windows are dropped, which is what keeps them inert while the box
        // is up.
        if (mine) DispatchInput(e);
        break;
    case TEventKind::evKeyDown:
        if (mine && (e.key == vkReturn || e.key == vkEscape || e.key == vkSpace)) done_ = true;
        break;
    case TEventKind::evClose:
        if (mine) done_ = true;
        // A signal asked the program to end (window 0): the box gives way.
        if (e.window == 0) {
            done_ = true;
            Application.Terminate();
        }
        break;
    case TEventKind::evExpose:
        if (mine) {
            NotePresent(ClientRect());
        } else if (TForm* other = Application.FindForm(e.window)) {
            other->NotePresent(other->ClientRect());
            other->PaintPending();
        }
        break;
    // Workers' requests wait until the box is closed; the reader's are
    // answered (it reads the box, presses OK).
    case TEventKind::evWake: HandOff::CheckBusRequests(); break;
    default: break;
    }
}

namespace {
// The box currently in RunModal, if any; nested boxes chain through RunModal's saved outer
// pointer.
TMessageForm* modal = nullptr;
}

TMessageForm* TMessageForm::Modal() { return modal; }

void TMessageForm::DescribeAccessible(TAccessibleNode& node) const {
    TForm::DescribeAccessible(node);
    node.description = text_;
    node.clickable = false;
}

void TMessageForm::DescribeAccessiblePart(int part, TAccessibleNode& node) const {
    if (part == 0) {
        node.role = TAccessibleRole::arLabel;
        node.name = node.text = text_;
        node.hasText = true;
        const int left = iconRect_.Right + (iconRect_.Left);
        node.screen = {left, iconRect_.Top, Width() - iconRect_.Left, button_.Top - iconRect_.Top};
        return;
    }
    node.role = TAccessibleRole::arPushButton;
    node.name = "OK";
    node.screen = button_;
    node.clickable = true;
    // The OK button reports focus only while its box is the modal one.
    node.states = asFocusable | (modal == this ? asFocused : 0u);
}

void TMessageForm::ClickAccessiblePart(int part) {
    // Part 1 is the OK button; clicking the text part does nothing.
    if (part == 1) done_ = true;
}

void TMessageForm::RunModal() {
    TBackend* backend = Backend();
    TMessageForm* const outer = modal;
    modal = this;
    struct TRestore {
        TMessageForm* outer;
        // The destructor puts back the outer box whenever RunModal leaves, also by exception, so
        // nested boxes unwind in order.
        ~TRestore() { modal = outer; }
    } restore{outer};
    Show();
    // The box has the keyboard while it is up; its owner gets it back after.
    if (Window()) Window()->Activate();
    if (PublishingAccessibleTree()) {
        TAccessibleEvent e;
        e.change = TAccessibleChange::acFocus;
        e.node = AccessibleId() | 2;  // its OK button
        NotifyAccessible(e);
    }
    // With no backend the loop never runs, and the box is shown and hidden at once. Each turn
    // paints before waiting, so state changed by the last event is drawn.
    while (!done_ && backend) {
        PaintPending();
        Handle(backend->WaitEvent());
    }
    Hide();
}

void RunMessageBox(const std::string& caption, const std::string& text, TMessageBoxIcon icon,
                   TBackendWindow* parent) {
    TMessageForm box(caption, text, icon);
    box.PlaceOver(parent);
    box.RunModal();
    // The parent is activated again only after the box has closed.
    if (parent) parent->Activate();
}

}  // namespace platform
