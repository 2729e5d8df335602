// lirvane-gif play: lirvane-gif-play started in this process's place. It
// lies beside lirvane-gif in the build tree, and in the private program
// folder (libexec/lirvane) of an installed tree.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/gif/Commands.h"

namespace giftool {

namespace {

std::filesystem::path PlayProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path beside = self.parent_path() / "lirvane-gif-play";
    if (std::filesystem::exists(beside, error)) return beside;
    return self.parent_path().parent_path() / "libexec" / "lirvane" / "lirvane-gif-play";
}

}  // namespace

int StartPlayProgram(const std::vector<std::string>& args) {
    const std::string program = PlayProgram().string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("lirvane-gif-play"));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    execv(program.c_str(), argv.data());
    std::fprintf(stderr, "lirvane-gif play: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return kExitNoDisplay;
}

}  // namespace giftool
