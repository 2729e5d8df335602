/*
 * Opens a path for reading through the C face and puts any failure into the words the commands
 * print, separating "not a file" from "cannot open" and "cannot read". The path is opened without
 * blocking and checked with fstat before the descriptor goes to lirvane_gif_open_fd. SourceName
 * turns the origin of a warning into the engine class name that info prints as its sender.
 */
#include "tools/gif/FaceInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace giftool {

namespace {

// A folder, a device or a pipe is no file to read: say what it is.
bool IsNotAFile(const std::string& path) {
    // The error_code overload reports a missing or unreachable path through status instead of
    // throwing; exists() is then false, so the result is false and the caller reports "Cannot open
    // file".
    std::error_code failed;
    const auto status = std::filesystem::status(path, failed);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

}  // namespace

int OpenGif(const std::string& path, lirvane_gif** gif, std::string& failure) {
    *gif = nullptr;
    // Not blocking: a pipe without a writer opens at once, and is then refused.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // If open failed there is no descriptor to fstat, so the path is asked about again by
        // name.
        const bool notAFile = fd >= 0 ? !S_ISREG(info.st_mode) : IsNotAFile(path);
        if (fd >= 0) close(fd);
        failure = notAFile ? path + ": not a file" : "Cannot open file " + path;
        return LIRVANE_GIF_CANNOT_OPEN;
    }
    const int code = lirvane_gif_open_fd(fd, nullptr, gif);
    // errno is taken at once, before close can change it; it is used only in the READ_FAILED
    // message.
    const int error = errno;
    // The descriptor is closed here after the call in every case, whether or not a handle came
    // back.
    close(fd);
    // A handle with a code other than OK means the load was partial; failure stays empty and the
    // caller uses the code to decide the exit status.
    if (*gif) return code;
    if (code == LIRVANE_GIF_READ_FAILED)
        failure = "Cannot read file " + path + ": " + std::strerror(error);
    else
        failure = lirvane_gif_code_text(code);
    return code;
}

const char* SourceName(const lirvane_gif_warning& warning) {
    switch (warning.source) {
    case LIRVANE_GIF_FROM_HEADER: return "TGIFHeader";
    case LIRVANE_GIF_FROM_GLOBAL_COLORS: return "TGIFGlobalColorMap";
    case LIRVANE_GIF_FROM_FRAME_LIST: return "TGIFImageList";
    case LIRVANE_GIF_FROM_FRAME: return "TGIFSubImage";
    case LIRVANE_GIF_FROM_LOCAL_COLORS: return "TGIFLocalColorMap";
    case LIRVANE_GIF_FROM_EXTENSION_LIST: return "TGIFExtensionList";
    case LIRVANE_GIF_FROM_TRAILER: return "TGIFTrailer";
    case LIRVANE_GIF_FROM_EXTENSION:
        switch (warning.extension_kind) {
        case LIRVANE_GIF_GRAPHIC_CONTROL: return "TGIFGraphicControlExtension";
        case LIRVANE_GIF_PLAIN_TEXT: return "TGIFTextExtension";
        case LIRVANE_GIF_COMMENT: return "TGIFCommentExtension";
        case LIRVANE_GIF_LOOPING: return "TGIFAppExtNSLoop";
        default: return "TGIFUnknownAppExtension";
        }
    // Any other source, including an unknown one, is named after the whole image.
    default: return "TGIFImage";
    }
}

}  // namespace giftool
