// The windows' tree on the desktop's accessibility bus, through ATK and its
// bridge (libatk-bridge). Private to the SDL backend, which starts it with
// the tree the controls publish.
//
// The bridge runs GLib's main loop on a thread of its own: it sleeps in the
// bus's socket when no reader asks, so an idle window stays idle, and the
// bridge's start (reaching the bus, registering) keeps off the window's
// start. Every question of the bus goes to the GUI thread through the
// hand-off (HandOff::SendFromBus; a click without waiting, PostFromBus), so
// the controls are read and pressed on the GUI thread only; the GUI thread's
// changes come to the bridge's thread as events queued on GLib's context.
#pragma once

#include <memory>

#include "platform/backends/Accessibility.h"

namespace platform {

class TAtkBridge {
public:
    // The bridge serving tree, or null when no bus is to be reached (no
    // D-Bus session, or NO_AT_BRIDGE=1): the program then runs without it,
    // and says nothing.
    static std::unique_ptr<TAtkBridge> Start(TAccessibleTree& tree);
    // Stops the thread; the questions it asks meanwhile are refused.
    ~TAtkBridge();
    TAtkBridge(const TAtkBridge&) = delete;
    TAtkBridge& operator=(const TAtkBridge&) = delete;

    // A change of the tree, told on the GUI thread.
    void Notify(const TAccessibleEvent& event);

private:
    TAtkBridge() = default;
};

}  // namespace platform
