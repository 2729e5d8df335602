// What the program's windows tell the desktop's screen reader, in terms no
// toolkit owns. The controls describe themselves as a tree of nodes; a
// backend that can reach the desktop's accessibility bus publishes the tree
// and hears of its changes (TBackend::PublishAccessibleTree,
// TBackend::NotifyAccessible). Nodes are named by numbers, not pointers: the
// bus asks from a thread of its own, and a control may be gone by the time
// its question reaches the GUI thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace platform {

using TAccessibleId = std::uint64_t;
inline constexpr TAccessibleId kNoAccessible = 0;
// The application: the root, whose children are the windows.
inline constexpr TAccessibleId kApplicationAccessible = 1;

enum class TAccessibleRole {
    arApplication,
    arFrame,        // a window
    arAlert,        // a message box
    arPanel,        // a group of controls with a caption
    arPushButton,
    arToggleButton, // a button that stays down while its mode is on
    arLabel,        // a line of text
    arAnimation,    // a picture that moves
    arImage,
    arCanvas,       // a surface drawn on
    arFiller,       // a control that only draws (a frame, a bar)
};

// The states a reader speaks and filters by.
enum TAccessibleState : unsigned {
    asVisible = 1u << 0,
    asShowing = 1u << 1,
    asEnabled = 1u << 2,
    asFocusable = 1u << 3,
    asFocused = 1u << 4,
    asPressed = 1u << 5,
    asActive = 1u << 6,  // a window holding the keyboard
    asModal = 1u << 7,
};

struct TAccessibleNode {
    TAccessibleRole role = TAccessibleRole::arFiller;
    // UTF-8.
    std::string name, description;
    // What the node reads as text (a label's caption, a box's message); empty
    // for a node without text.
    std::string text;
    bool hasText = false;
    unsigned states = 0;
    // Where the node is on the desktop, in pixels.
    TRect screen;
    // Where the node's window's client area starts on the desktop.
    TPoint windowOrigin;
    TAccessibleId parent = kNoAccessible;
    std::vector<TAccessibleId> children;
    // Whether the action "click" does what a mouse click does.
    bool clickable = false;
};

enum class TAccessibleChange {
    acFocus,         // node has the keyboard now
    acName,          // node's name changed
    acText,          // node's text went from oldText to newText
    acState,         // state went on or off
    acWindowOpened,  // a window (node) was shown
    acWindowClosed,  // a window was hidden or destroyed
};

struct TAccessibleEvent {
    TAccessibleChange change = TAccessibleChange::acName;
    TAccessibleId node = kNoAccessible;
    std::string oldText, newText;  // acText, UTF-8
    TAccessibleState state = asVisible;  // acState
    bool on = false;                     // acState
};

// The tree as the controls serve it, on the GUI thread only.
class TAccessibleTree {
public:
    virtual ~TAccessibleTree() = default;
    // False when no such node exists (any more).
    virtual bool Describe(TAccessibleId id, TAccessibleNode& node) const = 0;
    // Does what a mouse click on the node does; false when it cannot now
    // (gone, hidden, disabled, or under a modal box).
    virtual bool Click(TAccessibleId id) = 0;
};

}  // namespace platform
