/*
 * Implements the top-level window: where it is placed, how it is scaled for the screen density,
 * how its back buffer is painted and shown, and how backend input reaches its controls.
 * InvalidateRect grows one bounding rectangle; PaintPending paints that area through PaintArea
 * onto canvas_, which draws on buffer_, and hands it to NotePresent; Present then gives that
 * rectangle to the backend window. SetVisible ties OnShow, the position rule, painting and the
 * backend's Show together. ScaleForDensity scales the controls that exist so far; DoCreate scales
 * those OnCreate added, and scaled_ keeps any control from being scaled twice.
 */
#include "platform/controls/Forms.h"

#include <algorithm>

#include "platform/controls/AccessibleTree.h"
#include "platform/controls/Application.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/controls/Tooltip.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Display.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Handles.h"
#include "platform/graphics/Icon.h"

namespace platform {

// Example: a 1920x1080 desktop and an 800x600 window give (560, 240); a window wider than the
// desktop gets 0.
TPoint DesktopCenterPosition(const TRect& desktop, int windowWidth, int windowHeight) {
    return {std::max(0, (desktop.Width() - windowWidth) / 2), std::max(0, (desktop.Height() - windowHeight) / 2)};
}

TPoint CenteredOver(const TRect& area, const TRect& desktop, int windowWidth, int windowHeight) {
    const int left = area.Left + (area.Width() - windowWidth) / 2;
    const int top = area.Top + (area.Height() - windowHeight) / 2;
    // The upper bound is raised to the desktop's left or top edge so std::clamp keeps lo <= hi
    // even when the window is larger than the desktop; the window then sits at that edge.
    return {std::clamp(left, desktop.Left, std::max(desktop.Left, desktop.Right - windowWidth)),
            std::clamp(top, desktop.Top, std::max(desktop.Top, desktop.Bottom - windowHeight))};
}

// Inactive scaling returns the value untouched, so design lengths pass through MulDiv only when
// the densities differ.
int TDensityScaling::Apply(int value) const { return Active() ? MulDiv(value, numerator, denominator) : value; }

int TDensityScaling::Unapply(int value) const {
    if (!Active()) return value;
    // Computed in 64 bits, as a ceiling division by numerator. Example: scaling 5/4, value 11: (44
    // + 4) / 5 = 9, the smallest design length that covers 11.
    return static_cast<int>((static_cast<long long>(value) * denominator + numerator - 1) / numerator);
}

TDensityScaling DensityScaling(int designPpi, int screenPpi, int fontHeight,
                               const std::function<int(int)>& measureTextHeight) {
    // A missing or equal density gives the default 1/1, which is inactive.
    if (designPpi <= 0 || screenPpi <= 0 || designPpi == screenPpi) return {};
    // The description's own text height was measured with a font we do not
    // have; the same font measured here at the design density stands for it.
    const int reference = measureTextHeight(fontHeight);
    const int measured = measureTextHeight(MulDiv(fontHeight, screenPpi, designPpi));
    // A measurement of zero or below leaves scaling off, so the factor never has a zero
    // denominator. Example: reference 13 and measured 16 scale everything by 16/13.
    if (reference <= 0 || measured <= 0 || measured == reference) return {};
    return {measured, reference};
}

// buffer_ is declared before canvas_, so it exists when the canvas is bound to it.
TForm::TForm(TComponent* owner) : TWinControl(owner), canvas_(&buffer_) {
    RegisterHandle(&canvas_, OBJ_DC);
    // The qualified call sets the flag alone; OnShow, placing and showing stay for the first real
    // SetVisible(true).
    TControl::SetVisible(false);
    if (TBackend* backend = Backend()) {
        TWindowSpec request;
        // The size is not known yet; SetBounds resizes the window later. BorderStyle here is still
        // its default.
        request.clientWidth = 1;
        request.clientHeight = 1;
        request.dialogFrame = BorderStyle == TFormBorderStyle::bsDialog;
        window_ = backend->CreateWindow(request);
        const TIconImage icon = LoadIconResource("MAINICON");
        if (!icon.argb.empty()) window_->SetIcon(icon.argb, icon.width, icon.height);
    }
}

TForm::~TForm() {
    // OnDestroy runs while every control still exists.
    if (OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            Application.HandleException(this);
        }
    }
    // Cleared before the components go, so nothing after this points at a destroyed control.
    capture_ = nullptr;
    focused_ = nullptr;
    if (Visible()) TellWindow(TAccessibleChange::acWindowClosed);
    // Controls are destroyed before the backend window they paint into.
    DestroyComponents();
    window_.reset();
}

void TForm::SetClientSize(int width, int height) { SetBounds(Left(), Top(), width, height); }

void TForm::SetBounds(int left, int top, int width, int height) {
    // Both tests read the old bounds, so they must come before TControl::SetBounds.
    const bool resized = width != Width() || height != Height();
    const bool moved = left != Left() || top != Top();
    TControl::SetBounds(left, top, width, height);
    if (resized) {
        // The buffer is refilled in the form's colour and the whole client area marked, since old
        // content no longer fits.
        buffer_.Resize(Width(), Height(), Color());
        // The backend window is never given a size below 1x1.
        if (window_) window_->SetClientSize(std::max(Width(), 1), std::max(Height(), 1));
        InvalidateRect(ClientRect());
    }
    if (moved && window_) window_->SetPosition(Left(), Top());
}

void TForm::CaptionChanged() {
    if (window_) window_->SetTitle(CharsetToUtf8(Caption(), Font().Charset()));
}

void TForm::PaintWindow(TCanvas&) {}

void TForm::DoCreate() {
    // Without OnCreate neither the deferred scaling nor Loaded runs here.
    if (!OnCreate) return;
    creating_ = true;
    try {
        OnCreate(this);
    } catch (...) {
        Application.HandleException(this);
    }
    // Cleared after an exception too, since the exception is caught above.
    creating_ = false;
    // Fonts are left alone: those set by OnCreate follow the density already.
    if (scaling_.Active()) ScaleControls(false);
    Loaded();
}

int TForm::FrameWidth() const {
    // Without a backend window the extents are empty and the outer size is the client size.
    const TRect f = window_ ? window_->FrameExtents() : TRect{};
    return Width() + f.Left + f.Right;
}

int TForm::FrameHeight() const {
    const TRect f = window_ ? window_->FrameExtents() : TRect{};
    return Height() + f.Top + f.Bottom;
}

void TForm::SetVisible(bool visible) {
    if (visible == Visible()) return;
    // Hiding skips OnShow and placing; the reader hears the window closed.
    if (!visible) {
        TControl::SetVisible(false);
        if (window_) window_->Hide();
        TellWindow(TAccessibleChange::acWindowClosed);
        return;
    }
    // One counter for every form, so ShownOrder compares forms with each other.
    static std::uint64_t shown = 0;
    shownOrder_ = ++shown;
    TControl::SetVisible(true);
    if (OnShow) {
        try {
            OnShow(this);
        } catch (...) {
            Application.HandleException(this);
        }
    }
    // Centred once, when first shown; afterwards the window stays where the user puts it.
    const bool centre = Position != TPosition::poDesigned && !centred_;
    if (centre) {
        centred_ = true;
        const TPoint p = PlacedPosition();
        SetBounds(p.X, p.Y, Width(), Height());
    }
    // The whole area is painted before the backend shows the window, so the first frame has
    // content.
    InvalidateRect(ClientRect());
    PaintPending();
    if (window_) {
        window_->Show();
        if (centre) {
            // Desktops may place a window anew when it is mapped, and some tell
            // the frame size only then: the position is given once more.
            const TPoint p = PlacedPosition();
            SetBounds(p.X, p.Y, Width(), Height());
            window_->SetPosition(Left(), Top());
        }
        Present();
    }
    shown_ = true;
    TellWindow(TAccessibleChange::acWindowOpened);
}

void TForm::TellWindow(TAccessibleChange change) const {
    if (!PublishingAccessibleTree()) return;
    TAccessibleEvent e;
    e.change = change;
    e.node = AccessibleId();
    NotifyAccessible(e);
}

void TForm::SetFocusedControl(TControl* control) {
    if (control == focused_) return;
    // The old control loses its focused state before the new one is told; a null control only
    // clears focus.
    if (focused_) focused_->NotifyAccessibleState(asFocused, false);
    focused_ = control;
    if (!control || !PublishingAccessibleTree()) return;
    TAccessibleEvent e;
    e.change = TAccessibleChange::acFocus;
    e.node = control->AccessibleId();
    NotifyAccessible(e);
}

TPoint TForm::PlacedPosition() const {
    const TRect desktop = DisplayInfo().desktop;
    const TForm* main = Application.MainForm();
    // Centring over the main form needs another, visible main form with a backend window;
    // otherwise the window is centred on the desktop. Outer frame sizes are used for both windows.
    if (Position == TPosition::poMainFormCenter && main && main != this && main->Visible() && main->Window()) {
        const TPoint at = main->Window()->Position();
        return CenteredOver(Bounds(at.X, at.Y, main->FrameWidth(), main->FrameHeight()), desktop, FrameWidth(),
                            FrameHeight());
    }
    return DesktopCenterPosition(desktop, FrameWidth(), FrameHeight());
}

void TForm::Close() {
    TCloseAction action = TCloseAction::caHide;
    // The handler may change the action; caNone stops everything.
    if (OnClose) OnClose(this, action);
    if (action == TCloseAction::caNone) return;
    // The main form ends the application whatever action was chosen.
    if (Application.MainForm() == this) Application.Terminate();
    else if (action == TCloseAction::caHide) SetVisible(false);
}

void TForm::BringToFront() {
    SetVisible(true);
    if (window_) window_->Activate();
}

void TForm::ScaleForDensity(int designPpi) {
    const int screenPpi = ScreenPixelsPerInch();
    // A copy of the form's font, so measuring never changes the form's own font.
    TFont probe;
    probe.Assign(Font());
    TCanvas measure;
    // The current font height is passed before it is rescaled below, so the reference is measured
    // at the design height.
    const TDensityScaling s = DensityScaling(designPpi, screenPpi, Font().Height(), [&](int height) {
        measure.Font().Assign(probe);
        measure.Font().SetHeight(height);
        return measure.TextHeight("0");
    });
    // The font follows the density even when the measured text heights come out equal.
    Font().SetHeight(MulDiv(Font().Height(), screenPpi, designPpi));
    if (!s.Active()) return;
    scaling_ = s;
    SetClientSize(s.Apply(Width()), s.Apply(Height()));
    // Everything the window holds so far came from the description.
    ScaleControls(true);
}

void TForm::ScaleControls(bool fonts) {
    const TDensityScaling& s = scaling_;
    std::vector<TControl*> pending;
    for (int i = 0; i < ControlCount(); ++i) pending.push_back(Control(i));
    while (!pending.empty()) {
        TControl* c = pending.back();
        pending.pop_back();
        if (auto* w = dynamic_cast<TWinControl*>(c))
            for (int i = 0; i < w->ControlCount(); ++i) pending.push_back(w->Control(i));
        if (!scaled_.insert(c).second) continue;
        // An auto-sized label keeps its size and only moves, as it measures itself.
        if (auto* label = dynamic_cast<TLabel*>(c); label && label->AutoSize())
            c->SetBounds(s.Apply(c->Left()), s.Apply(c->Top()), c->Width(), c->Height());
        else
            c->SetBounds(s.Apply(c->Left()), s.Apply(c->Top()), s.Apply(c->Width()), s.Apply(c->Height()));
        // Only group boxes with a font of their own, and only when fonts is set, get their font
        // height scaled.
        if (auto* box = dynamic_cast<TGroupBox*>(c); fonts && box && !box->ParentFont())
            box->Font().SetHeight(s.Apply(box->Font().Height()));
        if (auto* image = dynamic_cast<TImage*>(c)) image->SetDensityScaling(s);
    }
}

void TForm::InvalidateRect(const TRect& rect) {
    const TRect r = IntersectRect(rect, ClientRect());
    if (r.IsEmpty()) return;
    // Marks merge into one bounding rectangle: marking (0,0,10,10) and (50,50,60,60) repaints
    // (0,0,60,60).
    invalid_ = invalid_.IsEmpty() ? r
                                  : TRect{std::min(invalid_.Left, r.Left), std::min(invalid_.Top, r.Top),
                                          std::max(invalid_.Right, r.Right), std::max(invalid_.Bottom, r.Bottom)};
}

void TForm::NotePresent(const TRect& rect) {
    const TRect r = IntersectRect(rect, ClientRect());
    if (r.IsEmpty()) return;
    presentPending_ = presentPending_.IsEmpty()
                          ? r
                          : TRect{std::min(presentPending_.Left, r.Left), std::min(presentPending_.Top, r.Top),
                                  std::max(presentPending_.Right, r.Right), std::max(presentPending_.Bottom, r.Bottom)};
}

void TForm::PaintPending() {
    // A repaint asked for during painting waits; the marks stay in invalid_.
    if (painting_) return;
    if (!invalid_.IsEmpty()) {
        const TRect area = invalid_;
        // Cleared before painting, so areas marked while painting are kept for the next call.
        invalid_ = {};
        painting_ = true;
        try {
            PaintArea(canvas_, area);
        } catch (...) {
            // On an exception the canvas is reset and the area still noted for showing before the
            // exception goes on.
            painting_ = false;
            canvas_.SetOrigin({});
            canvas_.ResetClipRect();
            NotePresent(area);
            throw;
        }
        painting_ = false;
        canvas_.SetOrigin({});
        canvas_.ResetClipRect();
        NotePresent(area);
    }
    if (shown_ || Visible()) Present();
}

void TForm::Present() {
    if (presentPending_.IsEmpty() || !window_ || !Visible()) return;
    const TRect area = presentPending_;
    presentPending_ = {};
    window_->Present(buffer_, area);
}

void TForm::SetCaptureControl(TControl* control) {
    if (control == capture_) return;
    capture_ = control;
    // The backend only hears whether some control holds capture.
    if (window_) window_->SetMouseCapture(control != nullptr);
}

void TForm::DispatchInput(const TInputEvent& e) {
    // Keys go to the form's handlers only; a key press ends any tooltip.
    if (e.kind == TEventKind::evKeyDown || e.kind == TEventKind::evKeyUp) {
        if (tooltip_ && e.kind == TEventKind::evKeyDown) tooltip_->Cancel();
        const TKeyEvent& handler = e.kind == TEventKind::evKeyDown ? OnKeyDown : OnKeyUp;
        if (handler) handler(this, TKeyPress{e.key, e.physicalKey, e.text, e.repeat, e.shift});
        return;
    }
    // Target order: the capturing control, then the topmost control under the pointer, then the
    // form.
    TControl* target = capture_;
    if (!target) target = ControlAtPos({e.x, e.y});
    if (!target) target = this;
    if (e.kind == TEventKind::evMouseMove && !capture_) {
        if (!tooltip_ && !target->Hint.empty()) {
            // Made lazily, owned by the form as a component and shown as its child.
            tooltip_ = new TTooltip(this);
            tooltip_->SetParent(this);
        }
        if (tooltip_) tooltip_->PointerAt(target, {e.x, e.y});
    } else if (e.kind == TEventKind::evMouseDown && tooltip_) {
        tooltip_->Cancel();
    }
    const TPoint origin = target->WindowOrigin();
    // Window client coordinates become the target's own coordinates.
    const int x = e.x - origin.X, y = e.y - origin.Y;
    TShiftState shift = e.shift;
    switch (e.kind) {
    case TEventKind::evMouseDown: {
        shift |= e.button == TMouseButton::mbLeft ? ssLeft : e.button == TMouseButton::mbRight ? ssRight : ssMiddle;
        // Every second press of a quick series is the system's double-click.
        const bool doubleClick = e.clicks >= 2 && e.clicks % 2 == 0;
        target->MouseButtonDown(e.button, shift, x, y, doubleClick);
        break;
    }
    case TEventKind::evMouseUp: target->MouseButtonUp(e.button, shift, x, y); break;
    case TEventKind::evMouseMove: target->MouseMoved(shift, x, y); break;
    default: break;
    }
}

}  // namespace platform
