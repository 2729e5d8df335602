/*
 * Gives the controls two trees. In the ownership tree an owner holds its components and destroys
 * them; in the parent tree a windowed control lists the controls drawn inside it. Positions are
 * relative to the parent, and WindowOrigin and VisibleWindowRect turn them into coordinates in the
 * form, which receives every invalidation. A form's paint runs PaintArea down the parent tree in
 * this order: background, PaintWindow, graphic children, then windowed children. A left-button
 * press captures the mouse, and a release inside the control becomes a click.
 */
#include "platform/controls/Controls.h"

#include <algorithm>

#include "platform/controls/AccessibleTree.h"
#include "platform/controls/Forms.h"

namespace platform {

// --- TComponent -----------------------------------------------------------------

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    // The owner's list takes ownership, and the owner's DestroyComponents or destructor deletes
    // this component.
    if (owner_) owner_->components_.emplace_back(this);
}

TComponent::~TComponent() {
    // The component's own components go first. The owner's entry is then released before it is
    // erased, because this object is already being destroyed and must not be deleted a second
    // time.
    DestroyComponents();
    if (owner_) {
        auto& list = owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        if (it != list.end()) {
            it->release();
            list.erase(it);
        }
    }
}

void TComponent::DestroyComponents() {
    // Marks the component as being destroyed before any of its components go.
    destroying_ = true;
    while (!components_.empty()) {
        // Components go last first, so they are destroyed in reverse order of creation. Each is
        // taken out of the list and loses its owner before deletion, so its destructor finds
        // nothing to unlink.
        TComponent* last = components_.back().release();
        components_.pop_back();
        last->owner_ = nullptr;
        delete last;
    }
}

// --- TControl ---------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner), serial_(AccessibleControls().Enter(this)) {
    // A change made while taking the parent's font keeps parentFont_ on; any other change to the
    // font turns it off.
    font_.OnChange = [this](TObject*) {
        if (!takingParentFont_) parentFont_ = false;
        FontChanged();
    };
}

TControl::~TControl() {
    // Capture and focus are dropped before the parent link goes, because ParentForm can only find
    // the form through that link.
    if (TForm* form = ParentForm()) {
        if (form->capture_ == this) form->SetCaptureControl(nullptr);
        if (form->focused_ == this) form->focused_ = nullptr;
    }
    if (parent_) parent_->RemoveControl(this);
    // From here on, the tree's ids for this control find nothing.
    AccessibleControls().Leave(serial_);
}

TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->parent_) c = c->parent_;
    // Returns the root of the parent chain, or null when that root is not a form, as with a
    // detached control.
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::SetParent(TWinControl* parent) {
    // Setting the same parent again does nothing; a null parent only detaches the control.
    if (parent == parent_) return;
    if (parent_) parent_->RemoveControl(this);
    if (parent) {
        parent->InsertControl(this);
        if (parentFont_) TakeParentFont();
        if (parentColor_) color_ = parent->color_;
        Invalidate();
    }
}

TPoint TControl::WindowOrigin() const {
    TPoint p;
    // Sums the left and top of the control and of each ancestor except the root, e.g. a control at
    // (10, 5) in a panel at (20, 30) on a form gives (30, 35).
    for (const TControl* c = this; c->parent_; c = c->parent_) {
        p.X += c->left_;
        p.Y += c->top_;
    }
    return p;
}

TRect TControl::VisibleWindowRect() const {
    const TPoint origin = WindowOrigin();
    TRect r = Bounds(origin.X, origin.Y, width_, height_);
    for (const TControl* c = this; c->parent_; c = c->parent_) {
        // The result is empty when the control or any ancestor below the root is hidden; the
        // root's own visibility is not checked here.
        if (!c->visible_) return {};
        const TPoint po = c->parent_->WindowOrigin();
        // The rectangle is clipped by each parent's full bounds in turn.
        r = IntersectRect(r, Bounds(po.X, po.Y, c->parent_->width_, c->parent_->height_));
    }
    return r;
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    // Unlike VisibleWindowRect, this also counts the root's visibility.
    return ParentForm() != nullptr;
}

void TControl::InvalidateWindowRect(const TRect& rect) const {
    if (TForm* form = ParentForm()) form->InvalidateRect(rect);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Unchanged bounds cost no repaint.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // Taken before the change, while it still describes the old place.
    const TRect before = VisibleWindowRect();
    left_ = left;
    top_ = top;
    // Negative sizes become 0.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    InvalidateWindowRect(before);  // no trace of the old place may remain
    Invalidate();
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    // The area is invalidated while the control is visible, because a hidden control's
    // VisibleWindowRect is empty. Hiding therefore marks the area before the flag drops, and
    // showing marks it after the flag rises.
    if (!visible) Invalidate();
    visible_ = visible;
    if (visible) Invalidate();
    NotifyAccessibleState(asVisible, visible);
    // Showing is true only when the whole chain up to the form is visible too.
    NotifyAccessibleState(asShowing, visible && Showing());
}

void TControl::SetColor(TColor color) {
    // An explicit colour stops inheriting the parent's colour, even when it equals the current
    // one.
    parentColor_ = false;
    if (color == color_) return;
    color_ = color;
    Invalidate();
    // Only direct children that inherit take the new colour. They need no repaint of their own,
    // because they lie within the area just invalidated.
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* c : w->controls_)
            if (c->parentColor_) c->color_ = color;
}

void TControl::SetParentColor(bool on) {
    parentColor_ = on;
    // Turning inheritance off keeps the current colour.
    if (on && parent_) {
        color_ = parent_->color_;
        Invalidate();
    }
}

void TControl::SetCaption(std::string_view caption) {
    // An equal caption sends no notifications.
    if (caption == caption_) return;
    caption_ = caption;
    CaptionChanged();
    NotifyCaption();
}

void TControl::SetParentFont(bool on) {
    parentFont_ = on;
    if (on) TakeParentFont();
}

void TControl::TakeParentFont() {
    if (!parent_) return;
    // The guard keeps the font's change handler, which Assign may fire, from clearing parentFont_.
    takingParentFont_ = true;
    font_.Assign(parent_->font_);
    takingParentFont_ = false;
}

void TControl::FontChanged() { Invalidate(); }

// Nothing is marked when the control is hidden or belongs to no form.
void TControl::Invalidate() { InvalidateWindowRect(VisibleWindowRect()); }

void TControl::Update() {
    if (TForm* form = ParentForm()) form->PaintPending();
}

void TControl::Paint(TCanvas&) {}

bool TControl::MouseCapture() const {
    TForm* form = ParentForm();
    return form && form->CaptureControl() == this;
}

void TControl::SetMouseCapture(bool on) {
    TForm* form = ParentForm();
    if (!form) return;
    // Turning capture off only releases a capture that this control holds.
    if (on) form->SetCaptureControl(this);
    else if (form->CaptureControl() == this) form->SetCaptureControl(nullptr);
}

void TControl::MouseButtonDown(TMouseButton button, TShiftState shift, int x, int y, bool doubleClick) {
    // Other buttons bring neither capture nor a click.
    if (button != TMouseButton::mbLeft) {
        MouseDown(button, shift, x, y);
        return;
    }
    // Capture lets the release reach this control even when the pointer has left it.
    SetMouseCapture(true);
    if (doubleClick) {
        // The second press of a double-click leaves no clicked mark, so its
        // release is no click.
        DblClick();
        MouseDown(button, shift | ssDouble, x, y);
    } else {
        clicked_ = true;
        MouseDown(button, shift, x, y);
    }
}

void TControl::MouseButtonUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        SetMouseCapture(false);
        if (clicked_) {
            clicked_ = false;
            // x and y are in the control's own coordinates, and a release outside ClientRect drops
            // the click. MouseUp runs either way.
            if (ClientRect().Contains({x, y})) Click();
        }
    }
    MouseUp(button, shift, x, y);
}

void TControl::MouseMoved(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// --- TGraphicControl ----------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {
    // Drawing outside a paint goes straight to the screen.
    canvas_.OnChange = [this](TObject*) {
        // While the form is not painting, the changed area is noted so that it is shown at once.
        if (TForm* form = ParentForm(); form && !form->Painting()) form->NotePresent(VisibleWindowRect());
    };
}

TCanvas& TGraphicControl::Canvas() {
    TForm* form = ParentForm();
    // Outside any form the canvas has no surface.
    if (!form) {
        canvas_.SetSurface(nullptr);
        return canvas_;
    }
    // The canvas draws into the form's back buffer at the control's place, clipped to the
    // control's visible part.
    canvas_.SetSurface(&form->BackBuffer());
    canvas_.SetOrigin(WindowOrigin());
    canvas_.SetClipRect(VisibleWindowRect());
    return canvas_;
}

// --- TWinControl -----------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Children are the owner's to destroy; they only lose their parent here.
    for (TControl* c : controls_) c->parent_ = nullptr;
    controls_.clear();
}

void TWinControl::InsertControl(TControl* control) {
    // No duplicate check is made here; SetParent only inserts a control when its parent changes.
    controls_.push_back(control);
    control->parent_ = this;
}

void TWinControl::RemoveControl(TControl* control) {
    // The control is marked while it still has a parent, because afterwards it maps to no form.
    control->Invalidate();
    std::erase(controls_, control);
    control->parent_ = nullptr;
}

void TWinControl::Loaded() {
    for (TControl* control : controls_) control->Loaded();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : controls_)
        if (c->parentFont_) c->TakeParentFont();
}

TControl* TWinControl::ControlAtPos(TPoint point) const {
    // Windowed children lie above graphic ones, later ones above earlier ones.
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 looks at windowed children and pass 1 at graphic ones, each from the last
        // inserted to the first. Hidden and disabled children are skipped.
        for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
            TControl* c = *it;
            const bool windowed = dynamic_cast<TWinControl*>(c) != nullptr;
            if ((pass == 0) != windowed || !c->visible_ || !c->enabled_) continue;
            if (!c->BoundsRect().Contains(point)) continue;
            if (windowed) {
                auto* w = static_cast<TWinControl*>(c);
                // The point moves into the child's coordinates, e.g. (50, 40) over a child at (20,
                // 30) becomes (30, 10). A windowed child with no control at that point answers
                // with itself.
                if (TControl* inner = w->ControlAtPos({point.X - c->left_, point.Y - c->top_})) return inner;
            }
            return c;
        }
    }
    return nullptr;
}

void TWinControl::PaintWindow(TCanvas&) {}

void TWinControl::PaintArea(TCanvas& windowCanvas, const TRect& area) {
    const TRect own = VisibleWindowRect();
    // Only the part of the area inside this control's visible rectangle is painted.
    const TRect a = IntersectRect(own, area);
    if (a.IsEmpty() || !windowCanvas.Surface()) return;

    // The background, except under children that cover their area themselves.
    std::vector<TRect> covered;
    // Visible children that are opaque or windowed paint their own background.
    for (TControl* c : controls_)
        if (c->visible_ && (c->opaque_ || dynamic_cast<TWinControl*>(c)))
            covered.push_back(IntersectRect(c->VisibleWindowRect(), a));
    TSurface& s = *windowCanvas.Surface();
    // Every pixel of the area is checked against each covered rectangle.
    for (int y = a.Top; y < a.Bottom; ++y) {
        TColor* row = s.Row(y);
        for (int x = a.Left; x < a.Right; ++x) {
            bool skip = false;
            for (const TRect& r : covered)
                if (r.Contains({x, y})) { skip = true; break; }
            if (!skip) row[x] = Color();
        }
    }

    // PaintWindow draws in this control's coordinates, clipped to the area, with the control's
    // colour and font.
    windowCanvas.SetOrigin(WindowOrigin());
    windowCanvas.SetClipRect(a);
    windowCanvas.Brush = TBrush{Color(), TBrushStyle::bsSolid};
    windowCanvas.Font().Assign(Font());
    PaintWindow(windowCanvas);

    // Graphic children paint over what PaintWindow drew, in insertion order, each clipped to its
    // share of the area.
    for (TControl* c : controls_) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->visible_) continue;
        const TRect r = IntersectRect(g->VisibleWindowRect(), a);
        if (r.IsEmpty()) continue;
        TCanvas& canvas = g->Canvas();
        canvas.SetClipRect(r);
        g->Paint(canvas);
        // The clip is put back to the full visible rectangle for drawing that happens outside a
        // paint.
        canvas.SetClipRect(g->VisibleWindowRect());
    }
    // Windowed children paint last, each recursing with the same area.
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->visible_) w->PaintArea(windowCanvas, a);
}

}  // namespace platform
