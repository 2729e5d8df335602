// Opening the file a command reads.
#include <cstdio>
#include <filesystem>

#include "platform/core/SysUtils.h"
#include "tools/gif/Commands.h"

namespace giftool {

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

}  // namespace giftool
