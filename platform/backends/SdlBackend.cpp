#include "platform/backends/SdlBackend.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backends/AtkBridge.h"
#include "platform/backends/SdlKeys.h"
#include "platform/backends/SdlWindow.h"
#include "platform/backends/X11Window.h"
#include "platform/core/SysUtils.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const std::string& doing) { throw EOSError(doing + ": " + SDL_GetError()); }

class TSdlBackend : public TBackend {
public:
    TSdlBackend() {
        // Closing the window is the form's decision, not SDL's.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // Our pixels go to the window as they are: the video driver's own
        // framebuffer, not a texture of a 3D renderer, which would make SDL
        // create each window a second time and start a graphics library.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        StartVideo();
        wakeEvent_ = SDL_RegisterEvents(1);
        if (wakeEvent_ == static_cast<std::uint32_t>(-1)) Fail("Cannot register the wake-up event");
        ProbeDisplay();
    }
    ~TSdlBackend() override {
        atk_.reset();
        probe_.reset();
        // Quitting puts back the error handler SDL found at the start, ours,
        // before it closes the connections: closing reads the errors still
        // queued, a late wake-up's among them.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Set on each window, never by restarting the video system: a restart
    // drops the program's only display connection, and an X server that has
    // no other client resets itself then and may refuse the reconnection.
    void SetApplicationName(const std::string& utf8) override {
        name_ = utf8;
        SDL_SetHint(SDL_HINT_APP_NAME, utf8.c_str());
        for (TSdlWindow* w : live_) w->SetClass(name_);
    }

    std::unique_ptr<TBackendWindow> CreateWindow(const TWindowSpec& request) override {
        SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, request.dialogFrame ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
        SDL_Window* w = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                         std::max(request.clientWidth, 1), std::max(request.clientHeight, 1), SDL_WINDOW_HIDDEN);
        if (!w) Fail("Cannot create a window");
        auto window = std::make_unique<TSdlWindow>(w, live_);
        if (!name_.empty()) window->SetClass(name_);
        window->SetTitle(request.title);
        return window;
    }

    TInputEvent WaitEvent() override {
        for (;;) {
            SDL_Event e;
            if (!SDL_WaitEvent(&e)) Fail("Cannot wait for events");
            TInputEvent out;
            if (Translate(e, out)) return out;
        }
    }

    bool PollEvent(TInputEvent& event) override {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (Translate(e, event)) return true;
        return false;
    }

    bool WaitEventFor(TInputEvent& event, std::uint32_t ms) override {
        const std::uint32_t start = SDL_GetTicks();
        for (;;) {
            const std::uint32_t passed = SDL_GetTicks() - start;
            SDL_Event e;
            // 0 is a time-out or a failure: either way no event.
            if (passed > ms || !SDL_WaitEventTimeout(&e, static_cast<int>(ms - passed))) return false;
            if (Translate(e, event)) return true;
        }
    }

    void Wake() override {
        SDL_Event e;
        SDL_zero(e);
        e.type = wakeEvent_;
        SDL_PushEvent(&e);
    }

    bool ShowMessageBox(const std::string& caption, const std::string& text, TMessageBoxIcon icon,
                        TBackendWindow* parent) override {
        // SDL's own box on X11 draws with the server's core fonts, which a
        // desktop may not have (it then never appears), and has no icon and
        // no place over its owner: the program's own box is used where set.
        if (const TMessageBoxRunner& runner = MessageBoxRunner()) {
            runner(caption, text, icon, parent);
            DiscardInput();
            return true;
        }
        SDL_MessageBoxButtonData ok{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                    1, "OK"};
        SDL_MessageBoxData data{};
        data.flags = icon == TMessageBoxIcon::mbiError     ? SDL_MESSAGEBOX_ERROR
                     : icon == TMessageBoxIcon::mbiWarning ? SDL_MESSAGEBOX_WARNING
                                                           : SDL_MESSAGEBOX_INFORMATION;
        auto* owner = dynamic_cast<TSdlWindow*>(parent);
        data.window = owner && owner->Visible() ? owner->Handle() : nullptr;
        data.title = caption.c_str();
        data.message = text.c_str();
        data.numbuttons = 1;
        data.buttons = &ok;
        int pressed = 0;
        const bool shown = SDL_ShowMessageBox(&data, &pressed) == 0;
        DiscardInput();
        return shown;
    }

    TDisplayInfo Display() const override {
        TDisplayInfo info;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) info.bitsPerPixel = SDL_BITSPERPIXEL(mode.format);
        // SDL knows no mode on a palette visual; the X library does.
        if (paletteDepth_ > 0) info.bitsPerPixel = paletteDepth_;
        // A 24-bit colour mode is kept in 32-bit words, as the system reports it.
        if (info.bitsPerPixel == 24) info.bitsPerPixel = 32;
        info.pixelsPerInch = ppi_;
        TRect desktop;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect b;
            if (SDL_GetDisplayBounds(i, &b) != 0) continue;
            const TRect r = Bounds(b.x, b.y, b.w, b.h);
            desktop = desktop.IsEmpty() ? r
                                        : TRect{std::min(desktop.Left, r.Left), std::min(desktop.Top, r.Top),
                                                std::max(desktop.Right, r.Right), std::max(desktop.Bottom, r.Bottom)};
        }
        if (!desktop.IsEmpty()) info.desktop = desktop;
        return info;
    }

    void PublishAccessibleTree(TAccessibleTree* tree) override {
        atk_.reset();
        if (tree) atk_ = TAtkBridge::Start(*tree);
    }
    bool PublishingAccessibleTree() const override { return atk_ != nullptr; }
    void NotifyAccessible(const TAccessibleEvent& event) override {
        if (atk_) atk_->Notify(event);
    }

private:
    // A hidden window that is never shown gives the X library's view of the
    // display on SDL's own connection: the desktop's density and whether the
    // screen's visual is a palette one.
    void ProbeDisplay() {
        SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
        if (!probe) Fail("Cannot create a window");
        probe_ = std::make_unique<TSdlWindow>(probe, live_);
        if (const TX11Window* x11 = probe_->X11()) {
            if (const int ppi = x11->ResourcePixelsPerInch()) ppi_ = ppi;
            if (const unsigned long visual = x11->DefaultPaletteVisualId()) {
                paletteDepth_ = x11->ScreenDepth();
                SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
            }
        }
    }

    // Only a desktop will do: SDL would otherwise fall back to drawing
    // off screen, where nobody sees the window. A driver chosen by the user
    // through SDL_VIDEODRIVER is taken as it is.
    void StartVideo() {
        // Before SDL's start: SDL keeps the handler it finds, passes every
        // error on to it while it runs and puts it back when it quits. Set
        // later, ours would be gone at the close of SDL's second connection,
        // the one its wake-ups go out on, and the X library's own handler
        // would end the program there on a wake-up that found its window gone.
        TX11Window::KeepGoingOnErrors();
        if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw EOSError(SDL_GetError());
            driver_ = SDL_GetCurrentVideoDriver();
            return;
        }
        std::string errors;
        for (const char* driver : {"x11", "wayland"}) {
            // Without a runtime folder the Wayland library prints complaints of
            // its own; there is no compositor to find then anyway.
            if (!std::strcmp(driver, "wayland") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("XDG_RUNTIME_DIR")) {
                errors += "; wayland: WAYLAND_DISPLAY and XDG_RUNTIME_DIR are not set";
                continue;
            }
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                driver_ = driver;
                return;
            }
            errors += std::string(errors.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
        }
        throw EOSError(errors);
    }

    // A message box is modal: the clicks and keys that reached the program's
    // windows while it was up are dropped, not played back after it. The
    // round trip first brings in everything the server had for us.
    void DiscardInput() {
        if (probe_ && probe_->X11()) probe_->X11()->Sync();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    }

    bool Translate(const SDL_Event& e, TInputEvent& out) {
        if (e.type == wakeEvent_) {
            out.kind = TEventKind::evWake;
            return true;
        }
        switch (e.type) {
        case SDL_QUIT:  // a signal asked the program to end: close the main window
            out.kind = TEventKind::evClose;
            out.window = 0;
            return true;
        case SDL_WINDOWEVENT:
            out.window = e.window.windowID;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.kind = TEventKind::evClose;
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                out.kind = TEventKind::evExpose;
                return true;
            }
            return false;
        case SDL_KEYDOWN:
            // Alt+F4 closes the window also where no window manager does it.
            if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT) && !e.key.repeat) {
                out.kind = TEventKind::evClose;
                out.window = e.key.windowID;
                return true;
            }
            [[fallthrough]];
        case SDL_KEYUP:
            out.kind = e.type == SDL_KEYDOWN ? TEventKind::evKeyDown : TEventKind::evKeyUp;
            out.window = e.key.windowID;
            out.key = VirtualKey(e.key.keysym.sym);
            out.shift = Shift();
            out.text = e.type == SDL_KEYDOWN ? TakeTypedText() : std::string();
            out.physicalKey = PhysicalKey(e.key.keysym.scancode);
            out.repeat = e.key.repeat != 0;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto& b = e.button;
            if (b.button != SDL_BUTTON_LEFT && b.button != SDL_BUTTON_RIGHT && b.button != SDL_BUTTON_MIDDLE)
                return false;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? TEventKind::evMouseDown : TEventKind::evMouseUp;
            out.window = b.windowID;
            out.x = b.x;
            out.y = b.y;
            out.clicks = b.clicks;
            out.button = b.button == SDL_BUTTON_LEFT    ? TMouseButton::mbLeft
                         : b.button == SDL_BUTTON_RIGHT ? TMouseButton::mbRight
                                                        : TMouseButton::mbMiddle;
            out.shift = Shift();
            return true;
        }
        case SDL_MOUSEMOTION:
            out.kind = TEventKind::evMouseMove;
            out.window = e.motion.windowID;
            out.x = e.motion.x;
            out.y = e.motion.y;
            out.shift = Shift();
            return true;
        }
        return false;
    }

    static TShiftState Shift() {
        TShiftState s = 0;
        const SDL_Keymod mod = SDL_GetModState();
        if (mod & KMOD_SHIFT) s |= ssShift;
        if (mod & KMOD_CTRL) s |= ssCtrl;
        if (mod & KMOD_ALT) s |= ssAlt;
        const std::uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
        if (buttons & SDL_BUTTON_LMASK) s |= ssLeft;
        if (buttons & SDL_BUTTON_RMASK) s |= ssRight;
        if (buttons & SDL_BUTTON_MMASK) s |= ssMiddle;
        return s;
    }

    std::uint32_t wakeEvent_ = 0;
    std::string driver_;
    std::string name_;
    std::vector<TSdlWindow*> live_;  // every window made and not yet destroyed
    std::unique_ptr<TSdlWindow> probe_;
    std::unique_ptr<TAtkBridge> atk_;  // null without an accessibility bus
    int ppi_ = 96;
    int paletteDepth_ = 0;  // the depth of a palette visual, 0 for a true-colour one
};

}  // namespace

std::unique_ptr<TBackend> CreateSdlBackend() { return std::make_unique<TSdlBackend>(); }

}  // namespace platform
