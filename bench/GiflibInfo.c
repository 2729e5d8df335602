/* The yardstick for lirvane-gif info's start-up: a plain C program that
 * decodes a GIF with giflib and prints its size and frame count. */
#include <gif_lib.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: giflib_info FILE.gif\n");
        return 2;
    }
    int error = 0;
    GifFileType* gif = DGifOpenFileName(argv[1], &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) {
        fprintf(stderr, "giflib_info: %s\n", GifErrorString(gif ? gif->Error : error));
        return 1;
    }
    printf("{\"width\": %d, \"height\": %d, \"frames\": %d}\n", gif->SWidth, gif->SHeight, gif->ImageCount);
    DGifCloseFile(gif, &error);
    return 0;
}
