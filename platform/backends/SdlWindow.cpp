// A window of the SDL backend, and the way its pixels reach the screen.
#include "platform/backends/SdlWindow.h"

#include <SDL.h>

#include "platform/backends/Surface.h"
#include "platform/backends/X11Window.h"
#include "platform/core/SysUtils.h"

namespace platform {

namespace {

// Raises EOSError naming the failed step, followed by SDL's text for its latest error.
[[noreturn]] void Fail(const std::string& doing) { throw EOSError(doing + ": " + SDL_GetError()); }

}  // namespace

TSdlWindow::TSdlWindow(SDL_Window* window, std::vector<TSdlWindow*>& live)
    : window_(window), x11_(TX11Window::For(window)), live_(live) {
    live_.push_back(this);
}

TSdlWindow::~TSdlWindow() {
    std::erase(live_, this);
    // The X11 side is released while the SDL window it was made for still exists, and only then is
    // that window destroyed.
    x11_.reset();
    SDL_DestroyWindow(window_);
}

std::uint32_t TSdlWindow::Id() const { return SDL_GetWindowID(window_); }

void TSdlWindow::SetTitle(const std::string& utf8) {
    SDL_SetWindowTitle(window_, utf8.c_str());
    if (x11_) x11_->SetName(utf8);
}

void TSdlWindow::SetClass(const std::string& name) {
    if (x11_) x11_->SetClass(name);
}

void TSdlWindow::SetClientSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

TRect TSdlWindow::FrameExtents() const {
    int top = 0, left = 0, bottom = 0, right = 0;
    // Each field is the thickness of one border, not a corner; when SDL cannot tell, the result is
    // a default TRect.
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return {};
    return {left, top, right, bottom};
}

void TSdlWindow::SetPosition(int left, int top) {
    const TRect f = FrameExtents();
    // Callers give the frame's outer corner while SDL places the client area, so the borders are
    // added: 100, 100 with a 4-pixel side and a 24-pixel top puts the client at 104, 124.
    SDL_SetWindowPosition(window_, left + f.Left, top + f.Top);
}

TPoint TSdlWindow::Position() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const TRect f = FrameExtents();
    // The inverse of SetPosition: the borders are taken off SDL's client position.
    return {x - f.Left, y - f.Top};
}

void TSdlWindow::Show() { SDL_ShowWindow(window_); }
void TSdlWindow::Hide() { SDL_HideWindow(window_); }
bool TSdlWindow::Visible() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN; }

void TSdlWindow::Activate() {
    if (!Visible()) return;
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
}

void TSdlWindow::Present(const TSurface& buffer, const TRect& area) {
    // On a palette visual, SDL's window surface is bypassed and the pixels are dithered through
    // the X11 side.
    if (x11_ && x11_->PaletteVisual()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // The area is clipped to the buffer and the client size: 0,0,800,600 with a 640 x 480
        // buffer in a 700 x 400 window leaves 0,0,640,400.
        const TRect r = IntersectRect(IntersectRect(area, buffer.BoundsRect()), {0, 0, w, h});
        if (r.IsEmpty()) return;
        try {
            x11_->PresentOnPalette(buffer, r);
        } catch (const EOSError& e) {
            throw EDisplayError(e.Message());
        }
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) throw EDisplayError(std::string("Cannot get the window's surface: ") + SDL_GetError());
    const TRect r = IntersectRect(IntersectRect(area, buffer.BoundsRect()), {0, 0, target->w, target->h});
    if (r.IsEmpty()) return;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    // Our pixels are 0x00BBGGRR words: red in the lowest byte.
    const void* src = buffer.Row(r.Top) + r.Left;
    // Both pointers address the clipped rectangle's top-left pixel; the source stride is the
    // buffer width times 4 bytes per TColor.
    void* dst = static_cast<std::uint8_t*>(target->pixels) + r.Top * target->pitch +
                r.Left * target->format->BytesPerPixel;
    const int rc = SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_XBGR8888, src,
                                     buffer.Width() * 4, target->format->format, dst, target->pitch);
    // The surface is unlocked before the result is checked, so a failed conversion does not leave
    // it locked.
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (rc != 0) Fail("Cannot convert the window's pixels");
    SDL_Rect rect{r.Left, r.Top, r.Width(), r.Height()};
    if (SDL_UpdateWindowSurfaceRects(window_, &rect, 1) != 0) Fail("Cannot show the window's pixels");
}

void TSdlWindow::SetIcon(const std::vector<std::uint32_t>& argb, int width, int height) {
    // The surface borrows argb's pixels, which must hold width x height values, and it is freed
    // right after SDL takes it as the icon.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height,
                                                           32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) Fail("Cannot make the window icon");
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void TSdlWindow::SetMouseCapture(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

}  // namespace platform
