/* time_to_map COMMAND ARGS...: starts COMMAND and prints the milliseconds
   from its start until it maps its first top-level window on the X display,
   then ends it (SIGTERM). Exit code 1 if no window came within 20 s. */
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    Display* display = XOpenDisplay(NULL);
    if (!display) return 2;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int found = 0;
    while (!found && Now() - start < 20000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) found = 1;
        }
        if (found) break;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        struct timeval wait = {0, 100000};
        select(ConnectionNumber(display) + 1, &readable, NULL, NULL, &wait);
    }
    const double elapsed = Now() - start;
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    if (!found) return 1;
    printf("%.1f\n", elapsed);
    return 0;
}
