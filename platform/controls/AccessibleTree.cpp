/*
 * Keeps every live control in a registry under a serial number and answers the backend's questions
 * about them as a tree. An accessible id puts the serial above the low byte and a part number in
 * that byte: part 0 is the control itself, part n is its (n-1)th sub-part. TControlTree decodes
 * that id to describe or click a node, and the application node lists the visible forms. Controls
 * report their changes through NotifyAccessible, and only while a backend is publishing the tree.
 */
#include "platform/controls/AccessibleTree.h"

#include "platform/controls/Application.h"
#include "platform/controls/MessageForm.h"

namespace platform {

// --- the registry ------------------------------------------------------------

std::uint32_t TControlRegistry::Enter(TControl* control) {
    // Serials start at 1 and only grow, so none is reused during a run. The map is ordered by
    // serial, so it lists controls in the order they were made.
    controls_.emplace(++last_, control);
    return last_;
}

// Erasing a serial that is not there does nothing.
void TControlRegistry::Leave(std::uint32_t serial) { controls_.erase(serial); }

TControl* TControlRegistry::Find(std::uint32_t serial) const {
    const auto it = controls_.find(serial);
    return it == controls_.end() ? nullptr : it->second;
}

TControlRegistry& AccessibleControls() {
    // Never deleted, so the destructors of static controls can still call Leave while static
    // objects are torn down.
    static auto* registry = new TControlRegistry;  // outlives every static control
    return *registry;
}

bool PublishingAccessibleTree() {
    const TBackend* b = Backend();
    return b && b->PublishingAccessibleTree();
}

void NotifyAccessible(const TAccessibleEvent& event) {
    if (TBackend* b = Backend(); b && b->PublishingAccessibleTree()) b->NotifyAccessible(event);
}

// --- a control's own description ----------------------------------------------

void TControl::DescribeAccessible(TAccessibleNode& node) const {
    // An explicit AccessibleRole wins over the class's default role. An explicit AccessibleName
    // wins over the caption, which is turned into UTF-8 from the font's charset.
    node.role = AccessibleRole.value_or(AccessibleClassRole());
    node.name = AccessibleName.empty() ? CharsetToUtf8(Caption(), Font().Charset()) : AccessibleName;
    node.description = AccessibleDescription;
    // A button with a picture for its caption is named by what its hint says.
    if (node.name.empty()) node.name = Hint;
    else if (node.description.empty()) node.description = Hint;
    // Either a click handler or a mouse-down handler makes the node clickable.
    node.clickable = OnClick || OnMouseDown;
}

void TControl::AccessibleClick() {
    // Presses and releases the left button at the centre, e.g. (40, 12) for an 80 by 24 control.
    // The press marks the control as clicked, so a release inside ClientRect runs Click, and the
    // MouseDown and MouseUp handlers run as they would for a real click.
    const int x = Width() / 2, y = Height() / 2;
    MouseButtonDown(TMouseButton::mbLeft, ssLeft, x, y, false);
    MouseButtonUp(TMouseButton::mbLeft, 0, x, y);
}

void TControl::NotifyAccessibleState(TAccessibleState state, bool on) const {
    if (!PublishingAccessibleTree()) return;
    TAccessibleEvent e;
    e.change = TAccessibleChange::acState;
    e.node = AccessibleId();
    e.state = state;
    e.on = on;
    NotifyAccessible(e);
}

void TControl::NotifyAccessibleText() {
    if (!PublishingAccessibleTree()) return;
    TAccessibleNode node;
    DescribeAccessible(node);
    // Text is sent only when it differs from what was last told; toldText_ remembers it, so
    // repeated calls with the same text send nothing.
    if (!node.hasText || node.text == toldText_) return;
    TAccessibleEvent e;
    e.change = TAccessibleChange::acText;
    e.node = AccessibleId();
    e.oldText = toldText_;
    e.newText = node.text;
    toldText_ = node.text;
    NotifyAccessible(e);
}

void TControl::NotifyCaption() {
    if (!PublishingAccessibleTree()) return;
    // The text change, if any, goes first. The name event carries only the node, not the name
    // itself.
    NotifyAccessibleText();
    TAccessibleEvent e;
    e.change = TAccessibleChange::acName;
    e.node = AccessibleId();
    NotifyAccessible(e);
}

// --- the tree -------------------------------------------------------------------

namespace {

TControl* ControlOf(TAccessibleId id) {
    // Ids up to 0xFF have no control. Above that, the bits from bit 8 up are the serial, e.g.
    // 0x302 is part 2 of serial 3.
    return id > 0xFF ? AccessibleControls().Find(static_cast<std::uint32_t>(id >> 8)) : nullptr;
}

// The window holding the keyboard as the reader should see it: a modal box
// while one runs, else the form shown last of those still up.
const TForm* ActiveForm() {
    if (const TMessageForm* box = TMessageForm::Modal()) return box;
    const TForm* active = nullptr;
    // Otherwise the result is the visible form with the highest ShownOrder, or null when no form
    // is visible.
    for (const auto& [serial, control] : AccessibleControls().All())
        if (const auto* form = dynamic_cast<const TForm*>(control);
            form && form->Visible() && (!active || form->ShownOrder() > active->ShownOrder()))
            active = form;
    return active;
}

TPoint ClientOrigin(const TForm& form) {
    TBackendWindow* w = form.Window();
    // Without a backend window, the form's own Left and Top stand in.
    if (!w) return {form.Left(), form.Top()};
    const TPoint p = w->Position();
    const TRect frame = w->FrameExtents();
    // The window position plus the frame's left and top extents, e.g. a position of (100, 50) with
    // a frame of 4 and 24 gives (104, 74).
    return {p.X + frame.Left, p.Y + frame.Top};
}

class TControlTree : public TAccessibleTree {
public:
    bool Describe(TAccessibleId id, TAccessibleNode& node) const override {
        if (id == kApplicationAccessible) return DescribeApplication(node);
        const TControl* c = ControlOf(id);
        if (!c || c->Destroying()) return false;
        const int part = static_cast<int>(id & 0xFF);
        // Part 0 always exists; a part above the control's count is no node.
        if (part > c->AccessiblePartCount()) return false;
        const TForm* form = c->ParentForm();
        const TPoint origin = form ? ClientOrigin(*form) : TPoint{};
        const TPoint at = c->WindowOrigin();
        // Showing needs the control and its ancestors to be visible and the form's backend window
        // to be visible too.
        const bool showing = c->Showing() && form && form->Window() && form->Window()->Visible();
        if (part > 0) {
            c->DescribeAccessiblePart(part - 1, node);
            const TRect r = node.screen;
            // A part's rectangle comes relative to the control, so it is moved by the client
            // origin plus the control's origin in the window.
            node.screen = Bounds(origin.X + at.X + r.Left, origin.Y + at.Y + r.Top, r.Width(), r.Height());
            node.parent = c->AccessibleId();
            // Parts are always reported as visible and enabled; their showing state follows the
            // control.
            node.states |= asVisible | asEnabled | (showing ? asShowing : 0u);
        } else {
            c->DescribeAccessible(node);
            node.screen = Bounds(origin.X + at.X, origin.Y + at.Y, c->Width(), c->Height());
            // Top-level controls hang under the application node.
            node.parent = c->Parent() ? c->Parent()->AccessibleId() : kApplicationAccessible;
            if (c->Visible()) node.states |= asVisible;
            if (showing) node.states |= asShowing;
            if (c->Enabled()) node.states |= asEnabled;
            if (c->TabStop) node.states |= asFocusable;
            // Focus and activity are reported only for the active form, so a form in the
            // background has no focused node.
            if (form && form->FocusedControl() == c && form == ActiveForm()) node.states |= asFocused;
            if (c == form && form == ActiveForm()) node.states |= asActive;
            if (c == TMessageForm::Modal()) node.states |= asModal;
            if (const auto* w = dynamic_cast<const TWinControl*>(c))
                for (int i = 0; i < w->ControlCount(); ++i)
                    if (w->Control(i)->AccessibleNode()) node.children.push_back(w->Control(i)->AccessibleId());
            // Part ids OR the part number into the control's id, whose low byte is zero.
            for (int i = 1; i <= c->AccessiblePartCount(); ++i) node.children.push_back(c->AccessibleId() | i);
        }
        node.windowOrigin = origin;
        return true;
    }

    bool Click(TAccessibleId id) override {
        TControl* c = ControlOf(id);
        // Unknown ids, and controls that are dying, hidden or disabled, refuse the click.
        if (!c || c->Destroying() || !c->Showing() || !c->Enabled()) return false;
        // A modal box lets no click reach the windows under it.
        if (const TMessageForm* box = TMessageForm::Modal(); box && c->ParentForm() != box) return false;
        const int part = static_cast<int>(id & 0xFF);
        if (part > c->AccessiblePartCount()) return false;
        if (part > 0) c->ClickAccessiblePart(part - 1);
        else c->AccessibleClick();
        return true;
    }

private:
    static bool DescribeApplication(TAccessibleNode& node) {
        node.role = TAccessibleRole::arApplication;
        node.name = Application.Title();
        node.states = asVisible | asShowing | asEnabled;
        // Lists the forms that are visible and not being destroyed, in serial order.
        for (const auto& [serial, control] : AccessibleControls().All())
            if (const auto* form = dynamic_cast<const TForm*>(control); form && form->Visible() && !form->Destroying())
                node.children.push_back(form->AccessibleId());
        return true;
    }
};

}  // namespace

TAccessibleTree& ControlTree() {
    // One tree serves the whole run and is built on first use.
    static TControlTree tree;
    return tree;
}

}  // namespace platform
