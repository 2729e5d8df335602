// lirvane-gif: the GIF engine on the command line, so that what it reads from
// a file can be seen. One subcommand per job.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/gif/Commands.h"

namespace {

// The commands; their arguments are in the table of Arguments.cpp.
struct TCommand {
    // Compared with argv[1]; the synopsis printed for it comes from Synopsis(name).
    const char* name;
    // PrintIndented prints each line under its own indent, so the text needs no leading spaces.
    const char* description;  // lines, each ending in a newline
    // Runs here on the library's C face, or starts the program that runs it.
    int (*run)(const std::vector<std::string>& args);
};

// The order here is the order in the usage text, and the first matching name is the one that runs.
const TCommand kCommands[] = {
    {"info",
     "structure, extensions and warnings of one FILE as JSON (--pixels: each frame's indices);\n"
     "of many files or folders (walked) as JSON lines, on N threads (every core)\n",
     giftool::InfoCommand},
    {"check",
     "loads every GIF (folders walked) and composes its frames on N threads; a line per\n"
     "file that failed, then files, frames, pixels, warnings and errors by kind\n",
     giftool::CheckCommand},
    {"render", "frame N (default 0) drawn as a still image, as PNG\n", giftool::StartRenderProgram},
    {"frames", "plays FILE in virtual time; OUTDIR/NNN.png after each frame, JSON lines\n", giftool::StartFramesProgram},
    {"play",
     "plays FILE in a window in real time; Space pauses and resumes, + and - change\n"
     "the speed, R restarts, the right arrow shows the next frame, Escape ends\n",
     giftool::StartPlayProgram},
};

// Printed at the end of the general usage and of each command's --help.
constexpr const char* kExitCodes =
    "exit codes: 0 done, 1 the engine refused the file (of many files: any of them) or its\n"
    "painter ended with an error, 2 no file to read (missing, unreadable, a folder), an\n"
    "output not written or bad usage, 3 (play) no display to show a window on\n";

// Each line of text after indent.
void PrintIndented(std::FILE* out, const char* indent, const std::string& text) {
    // at moves from one line start to the next. For "a\nb\n" it prints "a" and "b" and stops at at
    // = 4 = size. A last line with no newline is still printed, and empty text prints nothing.
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::fprintf(out, "%s%s\n", indent, text.substr(at, end - at).c_str());
    }
}

void Usage(std::FILE* out) {
    std::fprintf(out, "usage: lirvane-gif COMMAND ARGS...   (COMMAND --help for one command)\n"
                      "       lirvane-gif --help | --version\ncommands:\n");
    for (const TCommand& c : kCommands) {
        std::fprintf(out, "  %s\n", giftool::Synopsis(c.name).c_str());
        PrintIndented(out, "      ", c.description);
    }
    std::fprintf(out, "%s", kExitCodes);
}

}  // namespace

int main(int argc, char** argv) {
    // With no command at all, the usage goes to standard error and the exit status is
    // kExitCannotOpen.
    if (argc < 2) {
        Usage(stderr);
        return giftool::kExitCannotOpen;
    }
    const std::string name = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    // --help and --version work only as the sole argument. With more arguments they fall through
    // to the command lookup and end as an unknown command.
    if (args.empty() && name == "--help") {
        Usage(stdout);
        return giftool::kExitOk;
    }
    if (args.empty() && name == "--version") {
        std::printf("lirvane-gif %s\n", LIRVANE_VERSION);
        return giftool::kExitOk;
    }
    for (const TCommand& c : kCommands) {
        if (name != c.name) continue;
        // --help anywhere among a command's arguments shows that command's help and does not run
        // it.
        if (std::find(args.begin(), args.end(), "--help") != args.end()) {
            std::printf("usage: lirvane-gif %s\n", giftool::Synopsis(c.name).c_str());
            PrintIndented(stdout, "  ", c.description);
            std::printf("%s", kExitCodes);
            return giftool::kExitOk;
        }
        // RunCommand turns any std::exception the command throws into one line on standard error
        // and the exit status kExitLoadFailed.
        return giftool::RunCommand(c.name, c.run, args);
    }
    // No command in the table has this name.
    std::fprintf(stderr, "lirvane-gif: unknown command '%s'\n", name.c_str());
    Usage(stderr);
    return giftool::kExitCannotOpen;
}
