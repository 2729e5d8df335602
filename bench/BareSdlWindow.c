/* The yardstick for the window's start-up (bench/window_startup.sh): a bare
 * SDL2 program that shows a window of the program's size, filled grey, and
 * waits for the end. */
#include <SDL.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    /* The window's pixels straight to the X server, as the program sends its
     * own: by default SDL would make the window surface through a renderer,
     * and loading the GL driver for it costs a bare program some 160 ms. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 3;
    SDL_Window* window = SDL_CreateWindow("bare SDL2 window", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 713,
                                          182, SDL_WINDOW_SHOWN);
    if (!window) return 3;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0xC0, 0xC0, 0xC0));
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
