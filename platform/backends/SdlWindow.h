// A window of the SDL backend: SDL's window, with its X11 side (TX11Window)
// where the display is X11, for what SDL leaves undone there. Private to the
// SDL backend (SdlBackend.cpp), which makes them and keeps the list of the
// live ones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/Backend.h"

struct SDL_Window;

namespace platform {

class TX11Window;

class TSdlWindow : public TBackendWindow {
public:
    // Takes the window over and enters itself in live until it is destroyed.
    TSdlWindow(SDL_Window* window, std::vector<TSdlWindow*>& live);
    ~TSdlWindow() override;

    std::uint32_t Id() const override;
    void SetTitle(const std::string& utf8) override;
    // The X11 window class (the desktop's name for the program's windows).
    void SetClass(const std::string& name);
    void SetClientSize(int width, int height) override;
    TRect FrameExtents() const override;
    void SetPosition(int left, int top) override;
    TPoint Position() const override;
    void Show() override;
    void Hide() override;
    bool Visible() const override;
    void Activate() override;
    // Through SDL's window surface, or on a palette visual through the X
    // library; EDisplayError when the display refuses.
    void Present(const TSurface& buffer, const TRect& area) override;
    void SetIcon(const std::vector<std::uint32_t>& argb, int width, int height) override;
    void SetMouseCapture(bool on) override;

    SDL_Window* Handle() const { return window_; }
    const TX11Window* X11() const { return x11_.get(); }

private:
    SDL_Window* window_;
    std::unique_ptr<TX11Window> x11_;  // null off X11
    std::vector<TSdlWindow*>& live_;
};

}  // namespace platform
