// The commands of lirvane-gif that are programs of their own, started in this
// process's place: play (lirvane-gif-play, which opens a window), render and
// frames (lirvane-gif-draw, on the engine's objects and the PNG library). So
// lirvane-gif itself links neither and starts like a plain C program. They
// lie beside lirvane-gif in the build tree, and in the private program folder
// (libexec/lirvane) of an installed tree.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/gif/Commands.h"

namespace giftool {

namespace {

std::filesystem::path PrivateProgram(const char* name) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path beside = self.parent_path() / name;
    if (std::filesystem::exists(beside, error)) return beside;
    return self.parent_path().parent_path() / "libexec" / "lirvane" / name;
}

// Returns only when the program cannot be started, with failedCode.
int StartProgram(const char* name, const char* command, const std::vector<std::string>& args, int failedCode) {
    const std::string program = PrivateProgram(name).string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(name));
    if (command) argv.push_back(const_cast<char*>(command));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    execv(program.c_str(), argv.data());
    std::fprintf(stderr, "lirvane-gif %s: cannot start %s: %s\n", command ? command : "play", program.c_str(),
                 std::strerror(errno));
    return failedCode;
}

}  // namespace

int StartPlayProgram(const std::vector<std::string>& args) {
    return StartProgram("lirvane-gif-play", nullptr, args, kExitNoDisplay);
}

int StartRenderProgram(const std::vector<std::string>& args) {
    return StartProgram("lirvane-gif-draw", "render", args, kExitLoadFailed);
}

int StartFramesProgram(const std::vector<std::string>& args) {
    return StartProgram("lirvane-gif-draw", "frames", args, kExitLoadFailed);
}

}  // namespace giftool
