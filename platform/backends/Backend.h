// The seam between the program's windows and the screen. Controls paint into
// 32-bit back buffers in memory; a backend only shows them, delivers input and
// shows message boxes. The SDL backend drives a real display; the headless
// backend records what would have been shown, for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/Accessibility.h"
#include "platform/core/Input.h"
#include "platform/core/Types.h"

namespace platform {

class TSurface;

struct TDisplayInfo {
    int bitsPerPixel = 32;
    int planes = 1;
    int pixelsPerInch = 96;
    // The virtual screen spanning all monitors.
    TRect desktop{0, 0, 1024, 768};
};

enum class TEventKind { evNone, evMouseDown, evMouseUp, evMouseMove, evClose, evExpose, evWake, evKeyDown, evKeyUp };

struct TInputEvent {
    TEventKind kind = TEventKind::evNone;
    std::uint32_t window = 0;  // TBackendWindow::Id of the window it concerns
    int x = 0, y = 0;          // client coordinates
    TMouseButton button = TMouseButton::mbLeft;
    int clicks = 1;            // 2 for the second press of a double-click
    TShiftState shift = 0;
    TKeyCode key = 0;          // evKeyDown, evKeyUp: the key; 0 for one without a code
    std::string text{};        // evKeyDown: what the press types (UTF-8), else empty
    TKeyCode physicalKey = 0;  // evKeyDown, evKeyUp: the key by its place (see TKeyPress)
    bool repeat = false;       // evKeyDown: repeated while the key is held
};

struct TWindowSpec {
    std::string title;      // UTF-8
    int clientWidth = 0, clientHeight = 0;
    bool dialogFrame = true;  // fixed size, no minimise or maximise box
};

enum class TMessageBoxIcon { mbiError, mbiWarning, mbiInformation };

class TBackendWindow {
public:
    virtual ~TBackendWindow() = default;
    virtual std::uint32_t Id() const = 0;
    virtual void SetTitle(const std::string& utf8) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    // Position of the outer frame's top-left corner on the desktop.
    virtual void SetPosition(int left, int top) = 0;
    virtual TPoint Position() const = 0;
    // Border sizes of the frame the desktop draws around the client area
    // (left, top, right, bottom); zero where there is none.
    virtual TRect FrameExtents() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    // Shows the area of the client back buffer on the screen.
    virtual void Present(const TSurface& buffer, const TRect& area) = 0;
    // 32 x 32 (or any size) picture in 0xAARRGGBB words, top row first.
    virtual void SetIcon(const std::vector<std::uint32_t>& argb, int width, int height) = 0;
    virtual void SetMouseCapture(bool on) = 0;
    // Takes the keyboard back, as a window does when a box over it closes
    // (where no window manager hands it back, keys would go nowhere).
    virtual void Activate() {}
};

class TBackend {
public:
    virtual ~TBackend() = default;
    // The application's title: on X11 the window class the desktop shows.
    virtual void SetApplicationName(const std::string& utf8) = 0;
    virtual std::unique_ptr<TBackendWindow> CreateWindow(const TWindowSpec& request) = 0;
    // Blocks until an event arrives (or Wake is called: evWake).
    virtual TInputEvent WaitEvent() = 0;
    // The next event if one is waiting.
    virtual bool PollEvent(TInputEvent& event) = 0;
    // The next event within ms milliseconds (0: only the one waiting now);
    // false when none came. Wake ends the wait as an event (evWake).
    virtual bool WaitEventFor(TInputEvent& event, std::uint32_t ms) = 0;
    // Wakes WaitEvent; callable from any thread.
    virtual void Wake() = 0;
    // Modal box with one OK button; false when no box could be shown.
    virtual bool ShowMessageBox(const std::string& caption, const std::string& text,
                                TMessageBoxIcon icon, TBackendWindow* parent) = 0;
    virtual TDisplayInfo Display() const = 0;
    // Publishes the windows' tree on the desktop's accessibility bus where
    // there is one (null withdraws it, before the controls go). A backend
    // without a bus publishes nothing.
    virtual void PublishAccessibleTree(TAccessibleTree*) {}
    // Whether a tree is published: the controls tell their changes only then.
    virtual bool PublishingAccessibleTree() const { return false; }
    // A change in the tree, told on the GUI thread.
    virtual void NotifyAccessible(const TAccessibleEvent&) {}
};

// How a backend without a usable box of its own shows one: as a window of
// the program's own, drawn by the controls layer, which sets the runner when
// the application starts. It returns once the box is closed.
using TMessageBoxRunner = std::function<void(const std::string& caption, const std::string& text,
                                             TMessageBoxIcon icon, TBackendWindow* parent)>;
void SetMessageBoxRunner(TMessageBoxRunner runner);
const TMessageBoxRunner& MessageBoxRunner();

// The backend in force, or null before one is installed.
TBackend* Backend();
// Installs a backend (null removes it). The application owns it from then on.
void SetBackend(std::unique_ptr<TBackend> backend);

}  // namespace platform
