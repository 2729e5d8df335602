/* lirvane/gif.h: reading GIF files with Lirvane's GIF engine, from C.
 *
 * Open a file (from memory, a file descriptor or a path) and the engine reads
 * it whole: the logical screen, every frame's pixels as palette indices, the
 * extensions, and the warnings it met on the way. Then ask for the frames as
 * indices, or composed as the screen shows them (RGBA, disposal applied).
 *
 * Results: every function that can fail returns an int, LIRVANE_GIF_OK (0) or
 * one of the codes of enum lirvane_gif_code; lirvane_gif_code_text and
 * lirvane_gif_code_name describe any code. Pointers the library hands out
 * stay valid until lirvane_gif_close, unless a function says otherwise.
 *
 * Threads: a handle is used by one thread at a time (calls on it are not
 * locked); different handles are independent and may be used on as many
 * threads at once as you like. Functions that take no handle may be called
 * from any thread at any time.
 *
 * Link with `pkg-config --cflags --libs lirvane-gif`, or in CMake with
 * find_package(LirvaneGif) and the target LirvaneGif::lirvane-gif.
 */
#ifndef LIRVANE_GIF_H
#define LIRVANE_GIF_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LIRVANE_GIF_VERSION_MAJOR 1
#define LIRVANE_GIF_VERSION_MINOR 0

/* An opened GIF file. */
typedef struct lirvane_gif lirvane_gif;

/* Results, and the kinds of warnings and errors. Codes 1 to 99 are the
 * engine's own findings in a file; codes from 100 are about the call. The
 * numbers never change. */
enum lirvane_gif_code {
    LIRVANE_GIF_OK = 0,
    LIRVANE_GIF_OUT_OF_DATA = 1,            /* "Premature end of data" */
    LIRVANE_GIF_BAD_SIGNATURE = 2,          /* "Invalid GIF signature" */
    LIRVANE_GIF_UNKNOWN_BLOCK_TYPE = 3,     /* a warning: the frames end there */
    LIRVANE_GIF_BAD_EXTENSION_INTRODUCER = 4,
    LIRVANE_GIF_UNKNOWN_EXTENSION = 5,
    LIRVANE_GIF_EXTENSION_MISMATCH = 6,
    LIRVANE_GIF_BAD_APP_BLOCK_SIZE = 7,
    LIRVANE_GIF_INVALID_DATA = 8,
    LIRVANE_GIF_SCREEN_SIZE_EXCEEDED = 9,   /* a warning: a frame of no size */
    LIRVANE_GIF_BAD_TRAILER = 10,           /* a warning */
    LIRVANE_GIF_INVALID_COLOR_INDEX = 11,
    LIRVANE_GIF_WIDTH_TOO_SMALL = 12,
    LIRVANE_GIF_HEIGHT_TOO_SMALL = 13,
    LIRVANE_GIF_DECODE_CIRCULAR = 14,
    LIRVANE_GIF_DECODE_UNDERRUN = 15,       /* a warning: image data cut short */
    LIRVANE_GIF_PIXEL_LIMIT = 16,           /* past lirvane_gif_limits.max_pixel_bytes */
    LIRVANE_GIF_SCREEN_LIMIT = 17,          /* past lirvane_gif_limits.max_screen_bytes */
    LIRVANE_GIF_FRAME_LIMIT = 18,           /* past lirvane_gif_limits.max_frames */
    LIRVANE_GIF_OUT_OF_MEMORY = 19,
    LIRVANE_GIF_NO_COLOR_TABLE = 20,        /* composing: no colours anywhere */
    LIRVANE_GIF_CANNOT_OPEN = 100,          /* the path could not be opened (errno is kept) */
    LIRVANE_GIF_READ_FAILED = 101,          /* reading the file or descriptor failed (errno is kept) */
    LIRVANE_GIF_INVALID_ARGUMENT = 102,     /* a null pointer, a negative index or the like */
    LIRVANE_GIF_NO_SUCH_FRAME = 103,
    LIRVANE_GIF_NO_SUCH_ITEM = 104,         /* an extension, block or warning index out of range */
    LIRVANE_GIF_BUFFER_TOO_SMALL = 105,
    LIRVANE_GIF_INTERNAL = 199              /* anything else the engine raised; its text says what */
};

/* The engine's text for a code, as the engine words it (numbers it fills in
 * show as "%s"); "Unknown code" for a number that is none. Never null. */
const char *lirvane_gif_code_text(int code);
/* A short stable name for a code ("out-of-data", "bad-trailer", ...), for
 * tables and scripts; "unknown" for a number that is none. Never null. */
const char *lirvane_gif_code_name(int code);

/* What one file may take before the engine refuses it. */
typedef struct lirvane_gif_limits {
    /* Palette indices of all frames together, one byte a pixel: 1 GiB. */
    int64_t max_pixel_bytes;
    /* Memory for drawing the logical screen, counted as four 32-bit
     * surfaces of its size (the screen grows to frames that stick out):
     * 512 MiB. An 8000 x 8000 screen is refused, 3840 x 2160 is not. */
    int64_t max_screen_bytes;
    /* Frames: 0 for no limit, the default. */
    int32_t max_frames;
} lirvane_gif_limits;

/* Fills limits with the defaults above (the engine's own). Does nothing when
 * limits is null. */
void lirvane_gif_default_limits(lirvane_gif_limits *limits);

/* Opening. Each reads the whole file, decodes every frame and keeps them;
 * limits may be null for the defaults.
 *
 * Returns LIRVANE_GIF_OK when the file was read without an error (it may
 * still have warnings). When the engine refused the file (a code from 1 to
 * 99), *gif is still a handle, holding what was read before the failure,
 * and lirvane_gif_error tells the same code with its full text. When
 * nothing could be read, *gif is null and the result is
 * LIRVANE_GIF_INVALID_ARGUMENT (gif null, or data null with size > 0),
 * LIRVANE_GIF_CANNOT_OPEN (open_path only), LIRVANE_GIF_READ_FAILED or
 * LIRVANE_GIF_OUT_OF_MEMORY. Whenever *gif is not null, close it.
 *
 * open_memory reads size bytes at data during the call only. open_fd reads
 * from the descriptor's current position to its end and leaves it open.
 * open_path opens the file read-only and closes it before returning. */
int lirvane_gif_open_memory(const void *data, size_t size, const lirvane_gif_limits *limits,
                            lirvane_gif **gif);
int lirvane_gif_open_fd(int fd, const lirvane_gif_limits *limits, lirvane_gif **gif);
int lirvane_gif_open_path(const char *path, const lirvane_gif_limits *limits, lirvane_gif **gif);

/* Frees the handle and everything it handed out. Null is allowed. */
void lirvane_gif_close(lirvane_gif *gif);

/* The error that ended the load, or LIRVANE_GIF_OK;
 * LIRVANE_GIF_INVALID_ARGUMENT for a null handle. */
int lirvane_gif_error(const lirvane_gif *gif);
/* The error's full text, as the engine words it (with its numbers); "" when
 * there was none or gif is null. */
const char *lirvane_gif_error_text(const lirvane_gif *gif);

/* The logical screen and what holds for the whole file. */
typedef struct lirvane_gif_screen {
    int width, height;           /* grown to hold every frame */
    int background_index;
    int aspect_ratio;            /* the stored byte; 0 for none */
    int global_colors;           /* entries of the global colour table, 0 without one */
    const uint8_t *global_table; /* global_colors red, green, blue triples; null without */
    int frame_count;
    int loop_count;              /* the first looping extension's count (0: for ever); -1 without one */
} lirvane_gif_screen;

/* LIRVANE_GIF_INVALID_ARGUMENT when gif or screen is null. */
int lirvane_gif_get_screen(const lirvane_gif *gif, lirvane_gif_screen *screen);

/* One frame: its place on the screen and how it is shown. */
typedef struct lirvane_gif_frame {
    int left, top, width, height;
    int interlaced;              /* the flag as stored; the indices are in display order */
    int local_colors;            /* entries of the local colour table, 0 without one */
    const uint8_t *local_table;  /* local_colors red, green, blue triples; null without */
    int has_pixels;              /* 0 for extensions with no image after them, or no size */
    int delay;                   /* hundredths of a second, from the first graphic control extension; 0 without */
    int disposal;                /* 0 to 7, from the last graphic control extension; 0 without */
    int transparent;             /* whether a control extension marks a transparent index */
    int transparent_index;       /* the first control extension's index */
    int user_input;
    int extension_count;         /* the extensions in front of the frame, in file order */
} lirvane_gif_frame;

/* LIRVANE_GIF_INVALID_ARGUMENT when gif or out is null, LIRVANE_GIF_NO_SUCH_FRAME
 * when index is not below frame_count. */
int lirvane_gif_get_frame(const lirvane_gif *gif, int index, lirvane_gif_frame *out);

enum lirvane_gif_extension_kind {
    LIRVANE_GIF_GRAPHIC_CONTROL = 1,
    LIRVANE_GIF_PLAIN_TEXT = 2,
    LIRVANE_GIF_COMMENT = 3,
    LIRVANE_GIF_LOOPING = 4,     /* the looping application extension */
    LIRVANE_GIF_APPLICATION = 5  /* any other application's, its sub-blocks kept raw */
};

/* One extension. Blocks: for a comment or plain text, one string per data
 * sub-block, each cut at its first zero byte; for another application's, the
 * raw sub-blocks. Read them with lirvane_gif_get_extension_block. */
typedef struct lirvane_gif_extension {
    int kind;
    /* graphic control */
    int disposal, delay, transparent, transparent_index, user_input;
    /* plain text: the grid and its colours */
    int text_left, text_top, text_width, text_height, cell_width, cell_height;
    int foreground_index, background_index;
    /* application: identifier and authentication code, up to the first zero byte */
    char identifier[9];
    char authentication[4];
    /* looping */
    int loop_count;
    uint32_t buffer_size;
    int block_count;
} lirvane_gif_extension;

/* LIRVANE_GIF_INVALID_ARGUMENT when gif or out is null, LIRVANE_GIF_NO_SUCH_FRAME,
 * LIRVANE_GIF_NO_SUCH_ITEM when index is not below the frame's extension_count. */
int lirvane_gif_get_extension(const lirvane_gif *gif, int frame, int index, lirvane_gif_extension *out);
/* *data and *size of block number block of that extension. Failures as
 * lirvane_gif_get_extension's, and LIRVANE_GIF_NO_SUCH_ITEM for a block
 * number not below block_count. */
int lirvane_gif_get_extension_block(const lirvane_gif *gif, int frame, int index, int block,
                                    const uint8_t **data, size_t *size);

/* The part of the file a warning came from. */
enum lirvane_gif_source {
    LIRVANE_GIF_FROM_OTHER = 0,
    LIRVANE_GIF_FROM_HEADER = 1,
    LIRVANE_GIF_FROM_GLOBAL_COLORS = 2,
    LIRVANE_GIF_FROM_FRAME_LIST = 3,
    LIRVANE_GIF_FROM_FRAME = 4,          /* the descriptor or the image data */
    LIRVANE_GIF_FROM_LOCAL_COLORS = 5,
    LIRVANE_GIF_FROM_EXTENSION_LIST = 6,
    LIRVANE_GIF_FROM_EXTENSION = 7,      /* extension_kind says which */
    LIRVANE_GIF_FROM_TRAILER = 8
};

/* Something the engine took leniently, as its message says. */
typedef struct lirvane_gif_warning {
    int code;
    const char *text;                    /* the engine's message */
    int source;
    int extension_kind;                  /* with LIRVANE_GIF_FROM_EXTENSION; 0 otherwise */
    int frame;                           /* the frame being read, -1 before the first */
} lirvane_gif_warning;

/* The warnings, in the order met; 0 for a null handle. */
int lirvane_gif_warning_count(const lirvane_gif *gif);
/* LIRVANE_GIF_INVALID_ARGUMENT when gif or out is null, LIRVANE_GIF_NO_SUCH_ITEM
 * when index is not below the count. */
int lirvane_gif_get_warning(const lirvane_gif *gif, int index, lirvane_gif_warning *out);

/* Frame index's palette indices, width x height bytes, top row first, in the
 * library's memory (null with a frame of no pixels). LIRVANE_GIF_INVALID_ARGUMENT
 * when gif or pixels is null, LIRVANE_GIF_NO_SUCH_FRAME. */
int lirvane_gif_indices(const lirvane_gif *gif, int index, const uint8_t **pixels);
/* The same copied into buffer, which holds size bytes; as above, and
 * LIRVANE_GIF_BUFFER_TOO_SMALL when size is below width x height. */
int lirvane_gif_copy_indices(const lirvane_gif *gif, int index, uint8_t *buffer, size_t size);

/* The screen as it shows once frame index has been drawn: frames 0 to index
 * one after another, each drawn over what the ones before left, by its
 * disposal: 0 and 1 stay, 2 clears the frame's rectangle to transparent
 * after it is shown, 3 shows it and then puts back what was there before
 * (the engine's painter in its default options). Frames 4 to 7 in disposal
 * are not drawn, and a frame of no pixels leaves the screen as it was.
 * Pixels are red, green, blue, alpha bytes: 255 where a frame drew, 0 where
 * none did or a disposal cleared. Colours come from the frame's local table,
 * else the global one, else the first frame's local one; an index past the
 * table's end draws black.
 *
 * lirvane_gif_compose gives the screen in the library's memory, width x 4
 * bytes a row, valid until the next compose call on this handle or its close;
 * asking for the frames in order costs one frame each. It returns
 * LIRVANE_GIF_INVALID_ARGUMENT when gif or rgba is null,
 * LIRVANE_GIF_NO_SUCH_FRAME, LIRVANE_GIF_NO_COLOR_TABLE when a frame that
 * draws has no colours anywhere, or LIRVANE_GIF_OUT_OF_MEMORY. A screen 0
 * wide or high composes to nothing: LIRVANE_GIF_OK with *rgba null. */
int lirvane_gif_compose(lirvane_gif *gif, int index, const uint8_t **rgba);
/* The same written into the caller's rgba: height rows, stride bytes apart,
 * each width x 4 bytes (nothing for an empty screen). As above, and
 * LIRVANE_GIF_BUFFER_TOO_SMALL when stride is below width x 4. */
int lirvane_gif_compose_into(lirvane_gif *gif, int index, uint8_t *rgba, size_t stride);

/* The library's version as "major.minor.patch". Never null. */
const char *lirvane_gif_version(void);

#ifdef __cplusplus
}
#endif

#endif /* LIRVANE_GIF_H */
