#include "app/CommandLine.h"

#include <cstdio>
#include <string>

#include "letters/AnimationFiles.h"

namespace app {

namespace {

constexpr const char* kUsage = "usage: lirvane [--help | --version]\n";

void Help() {
    std::printf("%s", kUsage);
    std::printf(
        "Lirvane teaches the Greek alphabet. Press a letter to see its capital and small\n"
        "forms with its Greek name, hear it spoken and watch it being written.\n"
        "\n"
        "  --help     show this text and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "The handwriting animations are read from the folder Gifs in the working\n"
        "directory; a letter whose file is not there is read from the folder installed\n"
        "with the program:\n"
        "  %s\n",
        alphabet::InstalledAnimationFolder().c_str());
}

}  // namespace

int AnswerCommandLine(int argc, char** argv) {
    if (argc < 2) return kGoOn;
    const std::string first = argv[1];
    if (argc == 2 && first == "--help") {
        Help();
        return 0;
    }
    if (argc == 2 && first == "--version") {
        std::printf("lirvane %s\n", LIRVANE_VERSION);
        return 0;
    }
    // The argument that makes the line wrong: an unknown one, or one after --help or --version.
    const bool known = first == "--help" || first == "--version";
    const std::string wrong = known ? argv[2] : first;
    std::fprintf(stderr, "lirvane: %s '%s'\n%s", wrong.rfind('-', 0) == 0 ? "unknown option" : "unexpected argument",
                 wrong.c_str(), kUsage);
    return 2;
}

}  // namespace app
