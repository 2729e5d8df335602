// What SDL leaves undone for a window on X11, done through the X library on
// SDL's own connection (the program keeps one display connection for its
// whole run): the window's class and its title in the property types that
// every window manager reads, the desktop's text density, and showing pixels
// on palette visuals (8-bit PseudoColor and the like), where SDL has no
// window surface to offer. Private to the SDL backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"

struct SDL_Window;

namespace platform {

class TSurface;

class TX11Window {
public:
    // Null when the window is not on X11 (another video driver, or the
    // program built without the X library).
    static std::unique_ptr<TX11Window> For(SDL_Window* window);
    ~TX11Window();
    TX11Window(const TX11Window&) = delete;
    TX11Window& operator=(const TX11Window&) = delete;

    // WM_CLASS: both the instance and the class name.
    void SetClass(const std::string& name);
    // WM_NAME as compound text (Latin-1 text stays STRING), beside the
    // UTF-8 _NET_WM_NAME SDL sets: SDL types WM_NAME's UTF-8 bytes as STRING.
    void SetName(const std::string& utf8);

    // Keeps the program alive through the X errors a window that has just
    // gone brings: SDL wakes its event loop from other threads by sending an
    // event to a window, which may be destroyed meanwhile. The X library's
    // own handler ends the program on any error; this one notes the others
    // on standard error and goes on. Set before SDL's video starts, so that
    // SDL passes errors on to it and puts it back when it quits. A lost
    // connection ends the program at once, with one line on standard error.
    static void KeepGoingOnErrors();

    // Waits until the server has handled every request and sent every event
    // so far.
    void Sync() const;

    // The desktop's text density (Xft.dpi from the resource database); 0 when
    // the desktop sets none or an implausible one.
    int ResourcePixelsPerInch() const;
    // The window's visual: its depth, and whether its pixels index a palette.
    int Depth() const { return depth_; }
    bool PaletteVisual() const { return palette_; }
    // The screen's default visual when its pixels index a palette (an 8-bit
    // display), else 0. SDL would take a DirectColor visual there, which it
    // cannot draw to either; windows made on the default visual can be drawn
    // by PresentOnPalette.
    unsigned long DefaultPaletteVisualId() const;
    int ScreenDepth() const;

    // Shows the area of a 32-bit buffer on a palette visual: every colour is
    // dithered to the 216 colours of the web palette (an ordered dither that
    // leaves web colours as they are), allocated once in the window's
    // colormap. Raises EOSError when the colours cannot be had.
    void PresentOnPalette(const TSurface& buffer, const TRect& area);

private:
    struct TState;
    explicit TX11Window(std::unique_ptr<TState> state, int depth, bool palette);
    void AllocateWebColours();

    std::unique_ptr<TState> state_;
    int depth_ = 24;
    bool palette_ = false;
    std::vector<unsigned long> webPixels_;  // X pixel value of web colour r*36 + g*6 + b
};

}  // namespace platform
