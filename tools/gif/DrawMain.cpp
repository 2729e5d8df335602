// lirvane-gif-draw: the render and frames commands of lirvane-gif, which
// starts it with the command's name and its arguments. A program of its own
// because it stands on the engine's objects and writes PNG files.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/gif/Commands.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const std::vector<std::string> args(argv + (argc > 1 ? 2 : 1), argv + argc);
    // render reads through the C face and wants no painter: the engine stays unstarted.
    if (command == "render") return giftool::RunCommand("render", giftool::RenderCommand, args);
    if (command == "frames") return giftool::RunEngineCommand("frames", giftool::FramesCommand, args);
    std::fprintf(stderr, "lirvane-gif-draw: run as lirvane-gif render or lirvane-gif frames\n");
    return giftool::kExitCannotOpen;
}
