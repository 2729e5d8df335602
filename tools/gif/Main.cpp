// lirvane-gif: the GIF engine on the command line, so that what it reads from
// a file can be seen. One subcommand per job.
#include <cstdio>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "tools/gif/Commands.h"

namespace {

struct TCommand {
    const char* name;
    const char* usage;
    int (*run)(const std::vector<std::string>& args);
};

const TCommand kCommands[] = {
    {"info", "info FILE [--pixels]   structure, extensions and warnings of FILE as JSON", giftool::InfoCommand},
    {"render", "render FILE OUT.png [--frame N] [--dither] [--canvas #RRGGBB]\n"
               "                       frame N (default 0) drawn as a still image, as PNG",
     giftool::RenderCommand},
    {"frames", "frames FILE OUTDIR [--canvas #RRGGBB] [--passes N]\n"
               "                       plays FILE in virtual time; OUTDIR/NNN.png after each frame, JSON lines",
     giftool::FramesCommand},
};

int Usage() {
    std::fprintf(stderr, "usage: lirvane-gif COMMAND ARGS...\ncommands:\n");
    for (const TCommand& c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
    return giftool::kExitCannotOpen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string name = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const TCommand& c : kCommands) {
        if (name != c.name) continue;
        gif::StartUp();
        const int code = c.run(args);
        gif::ShutDown();
        return code;
    }
    std::fprintf(stderr, "lirvane-gif: unknown command '%s'\n", name.c_str());
    return Usage();
}
