#include "letters/AnimationFiles.h"

#include <filesystem>
#include <system_error>

#include "letters/LetterCatalogue.h"
#include "platform/core/SysUtils.h"

namespace alphabet {

std::string InstalledAnimationFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    // The build states where the data folder lies as seen from the programs' folder.
    return (program.parent_path() / LIRVANE_DATA_FROM_BIN / "Gifs").lexically_normal().string() + "/";
}

std::string AnimationFile(int index, const std::string& installedFolder) {
    const std::string local = AnimationPath(index);
    if (platform::FileExists(local) || installedFolder.empty()) return local;
    const std::string installed = installedFolder + platform::IntToStr(index) + ".gif";
    return platform::FileExists(installed) ? installed : local;
}

std::string AnimationFile(int index) { return AnimationFile(index, InstalledAnimationFolder()); }

}  // namespace alphabet
