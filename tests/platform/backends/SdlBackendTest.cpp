// The SDL backend on a real X server (the test command runs this under a
// virtual one).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/backends/SdlBackend.h"

// Last: the X library's macros (None, Bool, Status) clash with names above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// SDL's wake-ups from other threads go out as events sent to a window; one
// that finds its window gone comes back as an error the X library reads
// later, at the latest when the backend closes the connection. The X
// library's own handler would end the program there with a failure code.
TEST(SdlBackendOnX11, AnErrorStillQueuedAtTheCloseDoesNotEndTheProgram) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server";
    EXPECT_EXIT(
        {
            auto backend = platform::CreateSdlBackend();
            SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) std::exit(3);
            ::Display* display = info.info.x11.display;
            const ::Window gone = info.info.x11.window;
            SDL_DestroyWindow(window);
            XSync(display, False);
            // The server answers this with BadWindow; nothing reads the answer
            // before the connection closes.
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = gone;
            event.xclient.format = 32;
            XSendEvent(display, gone, False, NoEventMask, &event);
            XFlush(display);
            backend.reset();
            std::fputs("closed\n", stderr);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "closed");
}

}  // namespace
