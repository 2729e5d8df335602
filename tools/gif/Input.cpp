// Opening and loading the file a command reads, the one way every command does.
#include <cstdio>
#include <filesystem>

#include "gif/GIFImage.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "tools/gif/Commands.h"

namespace giftool {

namespace {

// The file opened; null, after one line on standard error, when it cannot be.
std::unique_ptr<platform::TFileStream> OpenInput(const char* command, const std::string& path) {
    std::error_code failed;
    const auto status = std::filesystem::status(path, failed);
    // A folder opens and reads as an empty file; say what it is instead.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        std::fprintf(stderr, "lirvane-gif %s: %s: not a file\n", command, path.c_str());
        return nullptr;
    }
    try {
        return std::make_unique<platform::TFileStream>(path, platform::TFileMode::fmOpenRead);
    } catch (const platform::Exception& e) {
        std::fprintf(stderr, "lirvane-gif %s: %s\n", command, e.what());
        return nullptr;
    }
}

}  // namespace

int ReadInput(const char* command, const std::string& path, gif::TGIFImage& image, std::string& refusal) {
    const std::unique_ptr<platform::TFileStream> stream = OpenInput(command, path);
    if (!stream) return kExitCannotOpen;
    try {
        image.LoadFromStream(*stream);
    } catch (const std::exception& e) {
        refusal = ErrorText(e);
    }
    return kExitOk;
}

int LoadPicture(const char* command, const std::string& path, gif::TGIFImage& image) {
    std::string refusal;
    if (const int code = ReadInput(command, path, image, refusal); code != kExitOk) return code;
    if (!refusal.empty()) {
        std::fprintf(stderr, "lirvane-gif %s: %s: %s\n", command, path.c_str(), refusal.c_str());
        return kExitLoadFailed;
    }
    if (image.Images().Count() == 0 || image.Width() == 0 || image.Height() == 0) {
        std::fprintf(stderr, "lirvane-gif %s: %s has no frame to play\n", command, path.c_str());
        return kExitLoadFailed;
    }
    return kExitOk;
}

}  // namespace giftool
