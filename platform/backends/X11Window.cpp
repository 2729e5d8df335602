#include "platform/backends/X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "platform/backends/Surface.h"
#include "platform/core/SysUtils.h"

#ifdef LIRVANE_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef LIRVANE_HAVE_X11

struct TX11Window::TState {
    ::Display* display = nullptr;
    ::Window window = 0;
    ::Visual* visual = nullptr;
    ::Colormap colormap = 0;
    bool ownColormap = false;  // made by AllocateWebColours, freed with the window
    GC gc = nullptr;
    std::vector<char> image;  // the area being shown, one byte a pixel
};

namespace {

// The 4 x 4 ordered-dither matrix; a channel value v lies between web levels
// v / 51 and v / 51 + 1 and goes up when its remainder passes the threshold,
// so a value on a level (remainder 0) never moves.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

struct TDitherLevels {
    // level[threshold][value]: the web level (0 to 5) of a channel value.
    std::array<std::array<std::uint8_t, 256>, 16> level{};
    TDitherLevels() {
        for (int t = 0; t < 16; ++t)
            for (int v = 0; v < 256; ++v) {
                const int k = v / 51, rest = v % 51;
                const int threshold = t * 51 / 16;  // 0 to 47
                level[t][v] = static_cast<std::uint8_t>(k < 5 && rest > threshold ? k + 1 : k);
            }
    }
};

const TDitherLevels& DitherLevels() {
    static const TDitherLevels levels;
    return levels;
}

}  // namespace

std::unique_ptr<TX11Window> TX11Window::For(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto state = std::make_unique<TState>();
    state->display = info.info.x11.display;
    state->window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(state->display, state->window, &attributes)) return nullptr;
    state->visual = attributes.visual;
    state->colormap = attributes.colormap;
    const int kind = attributes.visual->c_class;
    const bool palette = kind == PseudoColor || kind == StaticColor || kind == GrayScale || kind == StaticGray;
    ::Screen* screen = attributes.screen;
    if (palette && attributes.visual == DefaultVisualOfScreen(screen)) {
        // The default colormap is the one the screen shows even where no
        // window manager installs a window's own.
        state->colormap = DefaultColormapOfScreen(screen);
        XSetWindowColormap(state->display, state->window, state->colormap);
    }
    return std::unique_ptr<TX11Window>(new TX11Window(std::move(state), attributes.depth, palette));
}

TX11Window::TX11Window(std::unique_ptr<TState> state, int depth, bool palette)
    : state_(std::move(state)), depth_(depth), palette_(palette) {}

TX11Window::~TX11Window() {
    if (state_->gc) XFreeGC(state_->display, state_->gc);
    if (state_->ownColormap) XFreeColormap(state_->display, state_->colormap);
    else if (!webPixels_.empty())
        XFreeColors(state_->display, state_->colormap, webPixels_.data(), static_cast<int>(webPixels_.size()), 0);
}

void TX11Window::SetClass(const std::string& name) {
    XClassHint hint;
    std::string instance = name, kind = name;
    hint.res_name = instance.data();
    hint.res_class = kind.data();
    XSetClassHint(state_->display, state_->window, &hint);
    XFlush(state_->display);
}

void TX11Window::SetName(const std::string& utf8) {
    std::string text = utf8;
    char* list[] = {text.data()};
    XTextProperty property;
    if (Xutf8TextListToTextProperty(state_->display, list, 1, XStdICCTextStyle, &property) < Success) return;
    XSetWMName(state_->display, state_->window, &property);
    XFree(property.value);
    XFlush(state_->display);
}

void TX11Window::Sync() const { XSync(state_->display, False); }

void TX11Window::KeepGoingOnErrors() {
    // A lost connection (the server ended, the session closed) cannot be
    // gone on from, and the X library's own handler calls exit(), whose
    // teardown destroys the windows over the dead connection: the X library
    // then spins for ever. The program ends at once instead; progress is
    // saved after every answer, so nothing is lost.
    XSetIOErrorHandler([](::Display*) -> int {
        static const char message[] = "lirvane: the connection to the display was lost\n";
        (void)!write(2, message, sizeof message - 1);
        _exit(1);
    });
    XSetErrorHandler([](::Display* display, XErrorEvent* error) -> int {
        if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
        char text[256] = {};
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
        return 0;
    });
}

unsigned long TX11Window::DefaultPaletteVisualId() const {
    ::Visual* visual = DefaultVisual(state_->display, DefaultScreen(state_->display));
    const int kind = visual->c_class;
    const bool palette = kind == PseudoColor || kind == StaticColor || kind == GrayScale || kind == StaticGray;
    return palette ? XVisualIDFromVisual(visual) : 0;
}

int TX11Window::ScreenDepth() const { return DefaultDepth(state_->display, DefaultScreen(state_->display)); }

int TX11Window::ResourcePixelsPerInch() const {
    const char* resources = XResourceManagerString(state_->display);
    if (!resources) return 0;
    const char* at = std::strstr(resources, "Xft.dpi:");
    if (!at) return 0;
    const double value = std::atof(at + std::strlen("Xft.dpi:"));
    return value >= 48 && value <= 480 ? static_cast<int>(std::lround(value)) : 0;
}

void TX11Window::AllocateWebColours() {
    auto webColour = [](int i) {
        XColor c{};
        c.red = static_cast<unsigned short>(i / 36 * 51 * 257);
        c.green = static_cast<unsigned short>(i / 6 % 6 * 51 * 257);
        c.blue = static_cast<unsigned short>(i % 6 * 51 * 257);
        c.flags = DoRed | DoGreen | DoBlue;
        return c;
    };
    std::vector<unsigned long> pixels;
    for (int i = 0; i < 216; ++i) {
        XColor c = webColour(i);
        if (!XAllocColor(state_->display, state_->colormap, &c)) break;
        pixels.push_back(c.pixel);
    }
    if (pixels.size() == 216) {
        webPixels_ = std::move(pixels);
        return;
    }
    if (!pixels.empty())
        XFreeColors(state_->display, state_->colormap, pixels.data(), static_cast<int>(pixels.size()), 0);
    // The shared colormap has no room left: the window gets a colormap of
    // its own, the shared one's first colours (black, white, what the desktop
    // took first) kept in its first cells so that other windows change little
    // while ours is shown, and the web palette in the rest.
    const int cells = state_->visual->map_entries;
    if (state_->visual->c_class != PseudoColor && state_->visual->c_class != GrayScale)
        throw EOSError("Cannot allocate the web palette's colours in the display's colormap");
    if (cells < 216) throw EOSError("Cannot draw to a display of " + std::to_string(cells) + " colours");
    ::Colormap own = XCreateColormap(state_->display, state_->window, state_->visual, AllocAll);
    std::vector<XColor> colours(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) colours[i].pixel = static_cast<unsigned long>(i);
    XQueryColors(state_->display, state_->colormap, colours.data(), cells);
    const int first = cells - 216;
    for (int i = 0; i < 216; ++i) {
        colours[first + i] = webColour(i);
        colours[first + i].pixel = static_cast<unsigned long>(first + i);
        webPixels_.push_back(static_cast<unsigned long>(first + i));
    }
    for (XColor& c : colours) c.flags = DoRed | DoGreen | DoBlue;
    XStoreColors(state_->display, own, colours.data(), cells);
    XSetWindowColormap(state_->display, state_->window, own);
    state_->colormap = own;
    state_->ownColormap = true;
    // A window manager installs the colormap of the window that has the
    // focus; without one, nobody would, and the screen would show our pixels
    // through the shared colours.
    const Atom manager = XInternAtom(state_->display, "WM_S0", False);
    if (XGetSelectionOwner(state_->display, manager) == None) XInstallColormap(state_->display, own);
}

void TX11Window::PresentOnPalette(const TSurface& buffer, const TRect& area) {
    if (webPixels_.empty()) AllocateWebColours();
    if (!state_->gc) state_->gc = XCreateGC(state_->display, state_->window, 0, nullptr);
    const int width = area.Width(), height = area.Height();
    const int stride = (width + 3) & ~3;
    state_->image.assign(static_cast<std::size_t>(stride) * height, 0);
    const auto& levels = DitherLevels().level;
    for (int y = 0; y < height; ++y) {
        const TColor* src = buffer.Row(area.Top + y) + area.Left;
        char* dst = state_->image.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const auto& at = levels[kBayer[(area.Top + y) & 3][(area.Left + x) & 3]];
            const TColor c = src[x];
            const int web = at[c & 0xFF] * 36 + at[(c >> 8) & 0xFF] * 6 + at[(c >> 16) & 0xFF];
            dst[x] = static_cast<char>(webPixels_[web]);
        }
    }
    XImage* image = XCreateImage(state_->display, state_->visual, depth_, ZPixmap, 0, state_->image.data(),
                                 width, height, 8, stride);
    if (!image) throw EOSError("Cannot make an image for the palette display");
    if (image->bits_per_pixel != 8) {
        image->data = nullptr;
        XDestroyImage(image);
        throw EOSError("Cannot draw to a display of depth " + std::to_string(depth_));
    }
    XPutImage(state_->display, state_->window, state_->gc, image, 0, 0, area.Left, area.Top, width, height);
    image->data = nullptr;  // the bytes are ours
    XDestroyImage(image);
    XFlush(state_->display);
}

#else

struct TX11Window::TState {};

std::unique_ptr<TX11Window> TX11Window::For(SDL_Window*) { return nullptr; }
TX11Window::TX11Window(std::unique_ptr<TState> state, int depth, bool palette)
    : state_(std::move(state)), depth_(depth), palette_(palette) {}
TX11Window::~TX11Window() = default;
void TX11Window::SetClass(const std::string&) {}
void TX11Window::SetName(const std::string&) {}
void TX11Window::Sync() const {}
void TX11Window::KeepGoingOnErrors() {}
unsigned long TX11Window::DefaultPaletteVisualId() const { return 0; }
int TX11Window::ScreenDepth() const { return 0; }
void TX11Window::Sync() const { XSync(state_->display, False); }

int TX11Window::ResourcePixelsPerInch() const { return 0; }
void TX11Window::AllocateWebColours() {}
void TX11Window::PresentOnPalette(const TSurface&, const TRect&) {}

#endif

}  // namespace platform
