/* gif_summary: what lirvane-gif reads in GIF files, one paragraph a file.
 *
 *   cc gif_summary.c $(pkg-config --cflags --libs lirvane-gif) -o gif_summary
 *   ./gif_summary FILE.gif...
 *
 * For each file: the screen, each frame's rectangle, delay and disposal, the
 * comments, the warnings, and the last frame composed as the screen shows it
 * (how many of its pixels are opaque, and the colour in the middle). Exits 1
 * when any file could not be read. */
#include <stdio.h>
#include <stdlib.h>

#include <lirvane/gif.h>

static int summarise(const char *path) {
    lirvane_gif *gif = NULL;
    int code = lirvane_gif_open_path(path, NULL, &gif);
    if (!gif) {
        fprintf(stderr, "%s: %s\n", path, lirvane_gif_code_text(code));
        return 1;
    }
    lirvane_gif_screen screen;
    lirvane_gif_get_screen(gif, &screen);
    printf("%s: %d x %d, %d frame(s), loop %d\n", path, screen.width, screen.height, screen.frame_count,
           screen.loop_count);
    for (int i = 0; i < screen.frame_count; ++i) {
        lirvane_gif_frame frame;
        lirvane_gif_get_frame(gif, i, &frame);
        printf("  frame %d: %d,%d %dx%d delay %d disposal %d%s\n", i, frame.left, frame.top, frame.width,
               frame.height, frame.delay, frame.disposal, frame.transparent ? " transparent" : "");
        for (int e = 0; e < frame.extension_count; ++e) {
            lirvane_gif_extension extension;
            lirvane_gif_get_extension(gif, i, e, &extension);
            for (int b = 0; extension.kind == LIRVANE_GIF_COMMENT && b < extension.block_count; ++b) {
                const uint8_t *text;
                size_t size;
                lirvane_gif_get_extension_block(gif, i, e, b, &text, &size);
                printf("  comment: %.*s\n", (int)size, (const char *)text);
            }
        }
    }
    for (int w = 0; w < lirvane_gif_warning_count(gif); ++w) {
        lirvane_gif_warning warning;
        lirvane_gif_get_warning(gif, w, &warning);
        printf("  warning %s: %s\n", lirvane_gif_code_name(warning.code), warning.text);
    }
    const uint8_t *rgba = NULL;
    if (screen.frame_count > 0 && lirvane_gif_compose(gif, screen.frame_count - 1, &rgba) == LIRVANE_GIF_OK && rgba) {
        long opaque = 0;
        for (long p = 0; p < (long)screen.width * screen.height; ++p) opaque += rgba[4 * p + 3] == 255;
        const uint8_t *middle = rgba + 4 * ((long)screen.height / 2 * screen.width + screen.width / 2);
        printf("  last frame composed: %ld opaque pixels, middle #%02x%02x%02x alpha %d\n", opaque, middle[0],
               middle[1], middle[2], middle[3]);
    }
    code = lirvane_gif_error(gif);
    if (code != LIRVANE_GIF_OK) printf("  error %s: %s\n", lirvane_gif_code_name(code), lirvane_gif_error_text(gif));
    lirvane_gif_close(gif);
    return code != LIRVANE_GIF_OK;
}

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: gif_summary FILE.gif...\n");
        return 2;
    }
    int failed = 0;
    for (int i = 1; i < argc; ++i) failed |= summarise(argv[i]);
    return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
