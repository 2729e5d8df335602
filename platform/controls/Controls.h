// The control tree. An owner owns its components and destroys them with
// itself; a parent shows its child controls and paints them into its window's
// back buffer. Controls mark what needs repainting; the window paints it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/Accessibility.h"
#include "platform/core/Input.h"
#include "platform/core/Types.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"

namespace platform {

class TWinControl;
class TForm;

// How a window described at one screen density is scaled on another.
struct TDensityScaling {
    int numerator = 1, denominator = 1;
    bool Active() const { return numerator != denominator; }
    int Apply(int value) const;
    // The inverse, rounded up: the design length that covers value.
    int Unapply(int value) const;
};

class TComponent : public TObject {
public:
    // The owner (may be null) takes ownership: it destroys this component
    // when it is destroyed itself, last created first.
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    std::string ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Component(int index) const { return components_.at(index).get(); }
    bool Destroying() const { return destroying_; }

    std::string Name;
    int Tag = 0;

protected:
    // Owned components go first, while the rest of the owner still stands.
    void DestroyComponents();

private:
    TComponent* owner_ = nullptr;
    std::vector<std::unique_ptr<TComponent>> components_;
    bool destroying_ = false;
};

using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;
    std::string ClassName() const override { return "TControl"; }

    // --- place in the tree ---------------------------------------------------
    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    // The window the control lives in, or null.
    TForm* ParentForm() const;

    // --- bounds (relative to the parent's client area) -------------------------
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // Moves and sizes the control; the window repaints both the area it left
    // and the area it now covers.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    TRect ClientRect() const { return {0, 0, width_, height_}; }
    // The control's top-left corner in its window's client coordinates.
    TPoint WindowOrigin() const;
    // The part of the window this control may paint: its bounds clipped by
    // every parent; empty when it or a parent is hidden.
    TRect VisibleWindowRect() const;

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so is every parent up to a shown window.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // --- looks ---------------------------------------------------------------------
    TColor Color() const { return color_; }
    // Setting a colour ends the following of the parent's colour.
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);
    // Text in the font's code page (see Font.h).
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view caption);
    // Changing any property of the font ends the following of the parent's font.
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool on);
    // Whether the control covers its whole area itself, so that its parent
    // need not paint the background under it.
    bool Opaque() const { return opaque_; }

    // --- painting --------------------------------------------------------------------
    // Marks the control's area for repainting; the window paints it on its
    // next update.
    void Invalidate();
    // Paints what is marked right now.
    void Update();
    void Repaint() { Invalidate(); Update(); }
    // Draws the control; canvas point (0, 0) is its top-left corner and the
    // canvas is clipped to the area being painted.
    virtual void Paint(TCanvas& canvas);

    // What the pointer resting on the control shows in a tooltip (UTF-8;
    // none when empty). See Tooltip.h.
    std::string Hint;

    // --- mouse -------------------------------------------------------------------------
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    // Capture sends every mouse event of the window to this control.
    bool MouseCapture() const;
    void SetMouseCapture(bool on);
    // Whether a left press has marked the control as being clicked.
    bool Clicked() const { return clicked_; }
    // The press and release rules, with x and y in the control's coordinates.
    void MouseButtonDown(TMouseButton button, TShiftState shift, int x, int y, bool doubleClick);
    void MouseButtonUp(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMoved(TShiftState shift, int x, int y);
    // Drops the clicked mark (capture cancelled).
    void CancelClick() { clicked_ = false; }

    // --- accessibility (platform/controls/AccessibleTree.cpp) ----------------
    // How the control reads to the desktop's screen reader. Unset, its class
    // says: the role, and the caption as the name.
    std::optional<TAccessibleRole> AccessibleRole;
    std::string AccessibleName;  // UTF-8; empty: the caption
    std::string AccessibleDescription;
    // Reached by the keyboard's frame: the reader calls it focusable.
    bool TabStop = false;
    // The control's node in the tree; its parts follow it (AccessiblePart).
    TAccessibleId AccessibleId() const { return TAccessibleId{serial_} << 8; }
    // The control as a node: role, name, description, text and the states
    // of its own (the tree adds place, parent, children, showing, focus).
    virtual void DescribeAccessible(TAccessibleNode& node) const;
    // Whether the control is a node at all (a focus frame only draws).
    virtual bool AccessibleNode() const { return true; }
    // The action "click": a left press and release in the middle, as the
    // mouse does them.
    virtual void AccessibleClick();
    // Pieces of the control that read as nodes of their own (a box's text
    // and its OK button): described with screen in the control's
    // coordinates, and clicked.
    virtual int AccessiblePartCount() const { return 0; }
    virtual void DescribeAccessiblePart(int, TAccessibleNode&) const {}
    virtual void ClickAccessiblePart(int) {}
    // Tells a published tree that a state of the control went on or off.
    void NotifyAccessibleState(TAccessibleState state, bool on) const;
    // Tells a published tree the control's text as it reads now, when it
    // changed since last told.
    void NotifyAccessibleText();

protected:
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void FontChanged();
    virtual void CaptionChanged() { Invalidate(); }
    // The window's creation is over (see TForm::Creating); a window control
    // passes it on to its children.
    virtual void Loaded() {}
    // The parent's font changed or the control got a parent: take its font.
    void TakeParentFont();
    void SetOpaque(bool on) { opaque_ = on; }
    // Marks a rectangle of the window (client coordinates) for repainting.
    void InvalidateWindowRect(const TRect& rect) const;
    // The role of the class, where AccessibleRole does not set one.
    virtual TAccessibleRole AccessibleClassRole() const { return TAccessibleRole::arFiller; }

private:
    friend class TWinControl;
    // The name or text change of a caption, told to a published tree.
    void NotifyCaption();

    std::uint32_t serial_ = 0;
    std::string toldText_;  // UTF-8, as last told to the tree

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool opaque_ = false;
    bool clicked_ = false;
    TColor color_ = clBtnFace;
    std::string caption_;
    TFont font_;
    bool parentFont_ = true;
    bool takingParentFont_ = false;
    bool parentColor_ = true;
};

// A control that paints into its window through its own canvas.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    std::string ClassName() const override { return "TGraphicControl"; }
    // The canvas on the window's back buffer, placed at the control and clipped
    // to it. The same object every time: a painter may keep drawing on it.
    TCanvas& Canvas();

protected:
    TCanvas canvas_;
};

// A control that holds other controls.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    std::string ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Control(int index) const { return controls_.at(index); }
    // The topmost visible, enabled child under a point of the client area
    // (children of children included), or null.
    TControl* ControlAtPos(TPoint point) const;

    // Paints the part area (window client coordinates) of this control and its
    // children onto the window canvas.
    void PaintArea(TCanvas& windowCanvas, const TRect& area);

protected:
    // Draws the control's own face (after the background was filled).
    virtual void PaintWindow(TCanvas& canvas);
    void FontChanged() override;
    void Loaded() override;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    std::vector<TControl*> controls_;  // in z-order, bottom first; not owned
};

}  // namespace platform
