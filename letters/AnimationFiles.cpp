/*
 * Resolves data file paths, preferring the copy under the working directory and falling back to a
 * folder found from the running program's own path through /proc/self/exe. When that link cannot
 * be read, InstalledDataFolder yields an empty string, InstalledAnimationFolder passes it on, and
 * DataFile then returns the local path unchanged.
 */
#include "letters/AnimationFiles.h"

#include <filesystem>
#include <system_error>

#include "letters/LetterCatalogue.h"
#include "platform/core/SysUtils.h"

namespace alphabet {

std::string InstalledDataFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without the executable's path there is no installed folder to offer, so an empty string
    // signals that to every caller.
    if (error) return {};
    // The build states where the data folder lies as seen from the programs' folder.
    return (program.parent_path() / LIRVANE_DATA_FROM_BIN).lexically_normal().string() + "/";
}

std::string InstalledAnimationFolder() {
    const std::string data = InstalledDataFolder();
    return data.empty() ? data : data + "Gifs/";
}

std::string DataFile(const std::string& localPath, const std::string& installedName,
                     const std::string& installedFolder) {
    // An empty installedFolder skips the second check, which would otherwise test installedName
    // against the working directory.
    if (platform::FileExists(localPath) || installedFolder.empty()) return localPath;
    const std::string installed = installedFolder + installedName;
    return platform::FileExists(installed) ? installed : localPath;
}

std::string AnimationFile(int index, const std::string& installedFolder) {
    return DataFile(AnimationPath(index), platform::IntToStr(index) + ".gif", installedFolder);
}

std::string AnimationFile(int index) { return AnimationFile(index, InstalledAnimationFolder()); }

std::string ReadingFile(const std::string& name, const std::string& installedDataFolder) {
    return DataFile("assets/reading/" + name, "reading/" + name, installedDataFolder);
}

std::string ReadingFile(const std::string& name) { return ReadingFile(name, InstalledDataFolder()); }

}  // namespace alphabet
