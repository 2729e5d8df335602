#include "tools/gif/FaceInput.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace giftool {

int OpenGif(const std::string& path, lirvane_gif** gif, std::string& failure) {
    std::error_code failed;
    const auto status = std::filesystem::status(path, failed);
    // A folder or a device is no file to read; say what it is.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        *gif = nullptr;
        failure = path + ": not a file";
        return LIRVANE_GIF_CANNOT_OPEN;
    }
    const int code = lirvane_gif_open_path(path.c_str(), nullptr, gif);
    if (*gif) return code;
    if (code == LIRVANE_GIF_CANNOT_OPEN)
        failure = "Cannot open file " + path;
    else if (code == LIRVANE_GIF_READ_FAILED)
        failure = "Cannot read file " + path + ": " + std::strerror(errno);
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
    default: return "TGIFImage";
    }
}

}  // namespace giftool
