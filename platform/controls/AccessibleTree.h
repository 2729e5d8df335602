// The controls as the desktop's screen reader sees them: every live control
// is a node named by its serial number, every shown window a child of the
// application. The tree is served on the GUI thread to the backend, which
// publishes it (Accessibility.h); the controls tell it their changes.
#pragma once

#include <cstdint>
#include <map>

#include "platform/backends/Accessibility.h"

namespace platform {

class TControl;

// The live controls by serial number, in the order they were made.
class TControlRegistry {
public:
    std::uint32_t Enter(TControl* control);
    void Leave(std::uint32_t serial);
    TControl* Find(std::uint32_t serial) const;
    const std::map<std::uint32_t, TControl*>& All() const { return controls_; }

private:
    std::map<std::uint32_t, TControl*> controls_;
    std::uint32_t last_ = 0;
};
TControlRegistry& AccessibleControls();

// The tree over the live controls, which the application publishes.
TAccessibleTree& ControlTree();

// Whether a backend publishes the tree: the controls tell their changes only then.
bool PublishingAccessibleTree();
void NotifyAccessible(const TAccessibleEvent& event);

}  // namespace platform
