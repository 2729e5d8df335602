// Opening a GIF through the C face: the bytes from memory, a descriptor or a
// path, loaded by the engine with the caller's limits; the warnings and the
// error kept with their codes.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "gif/GIFModel.h"
#include "gif/capi/Face.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

namespace {

int SourceOf(platform::TObject* sender, int& extensionKind) {
    extensionKind = 0;
    if (auto* extension = dynamic_cast<gif::TGIFExtension*>(sender)) {
        extensionKind = gifface::ExtensionKind(*extension);
        return LIRVANE_GIF_FROM_EXTENSION;
    }
    if (dynamic_cast<gif::TGIFHeader*>(sender)) return LIRVANE_GIF_FROM_HEADER;
    if (dynamic_cast<gif::TGIFGlobalColorMap*>(sender)) return LIRVANE_GIF_FROM_GLOBAL_COLORS;
    if (dynamic_cast<gif::TGIFImageList*>(sender)) return LIRVANE_GIF_FROM_FRAME_LIST;
    if (dynamic_cast<gif::TGIFSubImage*>(sender)) return LIRVANE_GIF_FROM_FRAME;
    if (dynamic_cast<gif::TGIFLocalColorMap*>(sender)) return LIRVANE_GIF_FROM_LOCAL_COLORS;
    if (dynamic_cast<gif::TGIFExtensionList*>(sender)) return LIRVANE_GIF_FROM_EXTENSION_LIST;
    if (dynamic_cast<gif::TGIFTrailer*>(sender)) return LIRVANE_GIF_FROM_TRAILER;
    return LIRVANE_GIF_FROM_OTHER;
}

// The frame a warning belongs to: the one being read (frames join the list
// once read), or none for the parts around them.
int FrameOf(int source, const gif::TGIFImage& image) {
    switch (source) {
    case LIRVANE_GIF_FROM_FRAME:
    case LIRVANE_GIF_FROM_LOCAL_COLORS:
    case LIRVANE_GIF_FROM_EXTENSION_LIST:
    case LIRVANE_GIF_FROM_EXTENSION:
        return image.Images().Count();
    default:
        return -1;
    }
}

int Load(const void* data, std::size_t size, const lirvane_gif_limits* limits, lirvane_gif** out) {
    gifface::PrepareEngine();
    lirvane_gif* gif = nullptr;
    try {
        gif = new lirvane_gif;
    } catch (const std::bad_alloc&) {
        return LIRVANE_GIF_OUT_OF_MEMORY;
    }
    lirvane_gif_limits defaults;
    if (!limits) {
        lirvane_gif_default_limits(&defaults);
        limits = &defaults;
    }
    gif::TGIFImage& image = gif->image;
    image.MaxPixelBytes = limits->max_pixel_bytes;
    image.MaxScreenBytes = limits->max_screen_bytes;
    image.MaxFrames = limits->max_frames;
    image.OnWarning = [gif](platform::TObject* sender, gif::TGIFSeverity, const std::string& message) {
        int kind = 0;
        const int source = SourceOf(sender, kind);
        gif->warnings.push_back({gifface::CodeOfMessage(message), message, source, kind, FrameOf(source, gif->image)});
    };
    platform::TReadOnlyMemoryStream stream(data, static_cast<std::int64_t>(size));
    try {
        image.LoadFromStream(stream);
    } catch (const std::bad_alloc&) {
        gif->error = LIRVANE_GIF_OUT_OF_MEMORY;
        gif->errorText = platform::SOutOfMemory;
    } catch (const std::exception& e) {
        gif->errorText = e.what();
        gif->error = gifface::CodeOfMessage(gif->errorText);
    }
    *out = gif;
    return gif->error;
}

// Everything from the descriptor's position on; false with errno set when a
// read fails. A regular file's size makes the buffer, one byte over: once
// that size has come, the file (read from its start) is at its end, without
// a read more to say so. A pipe or a device grows the buffer as bytes come.
bool ReadAll(int fd, std::unique_ptr<std::uint8_t[]>& bytes, std::size_t& size) {
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::size_t capacity = regular ? static_cast<std::size_t>(info.st_size) + 1 : 64 * 1024;
    bytes.reset(new std::uint8_t[capacity]);
    size = 0;
    for (;;) {
        if (size == capacity) {
            std::unique_ptr<std::uint8_t[]> bigger(new std::uint8_t[capacity * 2]);
            std::memcpy(bigger.get(), bytes.get(), size);
            bytes = std::move(bigger);
            capacity *= 2;
        }
        const ssize_t got = read(fd, bytes.get() + size, capacity - size);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        size += static_cast<std::size_t>(got);
        if (regular && info.st_size > 0 && size == static_cast<std::size_t>(info.st_size)) return true;
    }
}

}  // namespace

extern "C" {

void lirvane_gif_default_limits(lirvane_gif_limits* limits) {
    if (!limits) return;
    limits->max_pixel_bytes = gif::GIFImageMaxPixelBytes;
    limits->max_screen_bytes = gif::GIFImageMaxScreenBytes;
    limits->max_frames = 0;
}

int lirvane_gif_open_memory(const void* data, size_t size, const lirvane_gif_limits* limits, lirvane_gif** gif) {
    if (!gif) return LIRVANE_GIF_INVALID_ARGUMENT;
    *gif = nullptr;
    if (!data && size > 0) return LIRVANE_GIF_INVALID_ARGUMENT;
    return Load(data, size, limits, gif);
}

int lirvane_gif_open_fd(int fd, const lirvane_gif_limits* limits, lirvane_gif** gif) {
    if (!gif) return LIRVANE_GIF_INVALID_ARGUMENT;
    *gif = nullptr;
    if (fd < 0) return LIRVANE_GIF_INVALID_ARGUMENT;
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    try {
        if (!ReadAll(fd, bytes, size)) return LIRVANE_GIF_READ_FAILED;
    } catch (const std::bad_alloc&) {
        return LIRVANE_GIF_OUT_OF_MEMORY;
    }
    return Load(bytes.get(), size, limits, gif);
}

int lirvane_gif_open_path(const char* path, const lirvane_gif_limits* limits, lirvane_gif** gif) {
    if (!gif) return LIRVANE_GIF_INVALID_ARGUMENT;
    *gif = nullptr;
    if (!path) return LIRVANE_GIF_INVALID_ARGUMENT;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return LIRVANE_GIF_CANNOT_OPEN;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        errno = EISDIR;
        return LIRVANE_GIF_CANNOT_OPEN;
    }
    const int code = lirvane_gif_open_fd(fd, limits, gif);
    const int saved = errno;
    close(fd);
    errno = saved;
    return code;
}

void lirvane_gif_close(lirvane_gif* gif) { delete gif; }

int lirvane_gif_error(const lirvane_gif* gif) { return gif ? gif->error : LIRVANE_GIF_INVALID_ARGUMENT; }

const char* lirvane_gif_error_text(const lirvane_gif* gif) { return gif ? gif->errorText.c_str() : ""; }

}  // extern "C"
