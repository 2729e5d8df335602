#include "platform/backends/SdlBackend.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef LIRVANE_HAVE_X11
#include <X11/Xlib.h>
#endif

#include "platform/backends/Surface.h"
#include "platform/core/SysUtils.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const std::string& doing) { throw EOSError(doing + ": " + SDL_GetError()); }

// The desktop's text density (Xft.dpi), the Linux counterpart of the system's
// logical pixels per inch; 96 when the desktop sets none. The physical size
// SDL reports is not used: monitors report it unreliably.
int DesktopPixelsPerInch() {
#ifdef LIRVANE_HAVE_X11
    if (Display* display = XOpenDisplay(nullptr)) {
        int ppi = 96;
        if (const char* resources = XResourceManagerString(display)) {
            const char* at = std::strstr(resources, "Xft.dpi:");
            if (at) {
                const double value = std::atof(at + std::strlen("Xft.dpi:"));
                if (value >= 48 && value <= 480) ppi = static_cast<int>(std::lround(value));
            }
        }
        XCloseDisplay(display);
        return ppi;
    }
#endif
    return 96;
}

class TSdlWindow : public TBackendWindow {
public:
    explicit TSdlWindow(SDL_Window* window) : window_(window) {}
    ~TSdlWindow() override { SDL_DestroyWindow(window_); }

    std::uint32_t Id() const override { return SDL_GetWindowID(window_); }
    void SetTitle(const std::string& utf8) override { SDL_SetWindowTitle(window_, utf8.c_str()); }
    void SetClientSize(int width, int height) override { SDL_SetWindowSize(window_, width, height); }
    TRect FrameExtents() const override {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return {};
        return {left, top, right, bottom};
    }
    void SetPosition(int left, int top) override {
        const TRect f = FrameExtents();
        SDL_SetWindowPosition(window_, left + f.Left, top + f.Top);
    }
    TPoint Position() const override {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        const TRect f = FrameExtents();
        return {x - f.Left, y - f.Top};
    }
    void Show() override { SDL_ShowWindow(window_); }
    void Hide() override { SDL_HideWindow(window_); }
    bool Visible() const override { return SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN; }

    void Present(const TSurface& buffer, const TRect& area) override {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) Fail("Cannot get the window's surface");
        const TRect r = IntersectRect(IntersectRect(area, buffer.BoundsRect()), {0, 0, target->w, target->h});
        if (r.IsEmpty()) return;
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        // Our pixels are 0x00BBGGRR words: red in the lowest byte.
        const void* src = buffer.Row(r.Top) + r.Left;
        void* dst = static_cast<std::uint8_t*>(target->pixels) + r.Top * target->pitch +
                    r.Left * target->format->BytesPerPixel;
        const int rc = SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_XBGR8888, src,
                                         buffer.Width() * 4, target->format->format, dst, target->pitch);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (rc != 0) Fail("Cannot convert the window's pixels");
        SDL_Rect rect{r.Left, r.Top, r.Width(), r.Height()};
        if (SDL_UpdateWindowSurfaceRects(window_, &rect, 1) != 0) Fail("Cannot show the window's pixels");
    }

    void SetIcon(const std::vector<std::uint32_t>& argb, int width, int height) override {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height,
                                                               32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!icon) Fail("Cannot make the window icon");
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    void SetMouseCapture(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

    SDL_Window* Handle() const { return window_; }

private:
    SDL_Window* window_;
};

class TSdlBackend : public TBackend {
public:
    TSdlBackend() {
        // Closing the window is the form's decision, not SDL's.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        StartVideo();
        wakeEvent_ = SDL_RegisterEvents(1);
        if (wakeEvent_ == static_cast<std::uint32_t>(-1)) Fail("Cannot register the wake-up event");
        ppi_ = DesktopPixelsPerInch();
    }
    ~TSdlBackend() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    void SetApplicationName(const std::string& utf8) override {
        SDL_SetHint(SDL_HINT_APP_NAME, utf8.c_str());
        // The window class is read when the video system starts, so it is
        // restarted while no window exists yet.
        setenv("SDL_VIDEO_X11_WMCLASS", utf8.c_str(), 1);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", utf8.c_str(), 1);
        if (windowsMade_ == 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver_.c_str());
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("Cannot restart the display connection");
        }
    }

    std::unique_ptr<TBackendWindow> CreateWindow(const TWindowSpec& request) override {
        SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, request.dialogFrame ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
        SDL_Window* w = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                         std::max(request.clientWidth, 1), std::max(request.clientHeight, 1), SDL_WINDOW_HIDDEN);
        if (!w) Fail("Cannot create a window");
        ++windowsMade_;
        return std::make_unique<TSdlWindow>(w);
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

    void Wake() override {
        SDL_Event e;
        SDL_zero(e);
        e.type = wakeEvent_;
        SDL_PushEvent(&e);
    }

    void ShowMessageBox(const std::string& caption, const std::string& text, TMessageBoxIcon icon,
                        TBackendWindow* parent) override {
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
        if (SDL_ShowMessageBox(&data, &pressed) != 0)
            std::fprintf(stderr, "%s: %s\n(the message box could not be shown: %s)\n", caption.c_str(), text.c_str(),
                         SDL_GetError());
    }

    TDisplayInfo Display() const override {
        TDisplayInfo info;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) info.bitsPerPixel = SDL_BITSPERPIXEL(mode.format);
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

private:
    // Only a desktop will do: SDL would otherwise fall back to drawing
    // off screen, where nobody sees the window. A driver chosen by the user
    // through SDL_VIDEODRIVER is taken as it is.
    void StartVideo() {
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
            return false;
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
    int windowsMade_ = 0;
    int ppi_ = 96;
};

}  // namespace

std::unique_ptr<TBackend> CreateSdlBackend() { return std::make_unique<TSdlBackend>(); }

}  // namespace platform
