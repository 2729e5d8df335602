/*
 * Answers the command line. With no arguments it returns kGoOn. --help and --version print to
 * standard output and return 0. The progress options hand over to the ProgressCommands functions
 * and return what they return. Each option is taken only with its exact number of arguments, and
 * any other line prints the offending argument and the usage to standard error and returns 2.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <string>

#include "app/ProgressCommands.h"
#include "letters/AnimationFiles.h"
#include "platform/core/Translation.h"
#include "practice/ReviewStore.h"

namespace app {

namespace {

using platform::Translate;

// TRANSLATORS: the options stay as they are; FILE may be translated.
constexpr const char* kUsage = N_(
    "usage: lirvane [--help | --version | --progress[=json] | --export-progress FILE |\n"
    "                --import-progress FILE]\n");

// With no data folder, the help says progress lives in memory only instead of naming a file.
std::string ProgressFile() {
    const auto folder = practice::TReviewStore::DefaultFolder();
    return folder.empty() ? Translate("memory only (neither XDG_DATA_HOME nor HOME is set)")
                          : (folder / "progress.txt").string();
}

void Help() {
    // Printed through "%s", so any percent sign in the usage text comes out as it is.
    std::printf("%s", Translate(kUsage));
    // TRANSLATORS: keep the lines within 80 columns; the options stay as they are.
    std::printf(Translate(
        "Lirvane teaches the Greek alphabet. Press a letter to see its capital and small\n"
        "forms with its Greek name, hear it spoken and watch it being written.\n"
        "\n"
        "  --help                  show this text and exit\n"
        "  --version               show the version and exit\n"
        "  --progress[=json]       show what you know: each item's recall now, stability\n"
        "                          (days), difficulty (1 to 10) and the time it is due,\n"
        "                          as a table or as JSON\n"
        "  --export-progress FILE  write every answer to FILE as CSV\n"
        "                          (time,item,grade,duration_ms; times in UTC)\n"
        "  --import-progress FILE  add the answers of such a file to yours (those you\n"
        "                          have already are left out); a file with any wrong\n"
        "                          line changes nothing\n"
        "\n"
        "Your progress is kept in %s.\n"
        "\n"
        "The handwriting animations are read from the folder Gifs in the working\n"
        "directory; a letter whose file is not there is read from the folder installed\n"
        "with the program:\n"
        "  %s\n"),
        ProgressFile().c_str(), alphabet::InstalledAnimationFolder().c_str());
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
    // "--progress=json" passes true for JSON output, and plain "--progress" asks for a table.
    if (argc == 2 && (first == "--progress" || first == "--progress=json")) return ShowProgress(first != "--progress");
    const bool exporting = first == "--export-progress", importing = first == "--import-progress";
    if (argc == 3 && exporting) return ExportProgress(argv[2]);
    if (argc == 3 && importing) return ImportProgress(argv[2]);
    // A file option given without its FILE.
    if (argc == 2 && (exporting || importing)) {
        std::fprintf(stderr, Translate("lirvane: '%s' needs a FILE\n%s"), first.c_str(), Translate(kUsage));
        return 2;
    }
    // The argument that makes the line wrong: an unknown one, or one after a known one.
    const bool known = first == "--help" || first == "--version" || first == "--progress" ||
                       first == "--progress=json" || exporting || importing;
    // For a known option this is its first surplus argument: "--version x" gives argv[2], "x", and
    // "--export-progress a b" gives argv[3], "b".
    const std::string wrong = known ? argv[exporting || importing ? 3 : 2] : first;
    // rfind from position 0 tests whether the argument starts with '-': "--versoin" is an unknown
    // option and "foo" an unexpected argument.
    std::fprintf(stderr, "lirvane: %s '%s'\n%s",
                 wrong.rfind('-', 0) == 0 ? Translate("unknown option") : Translate("unexpected argument"), wrong.c_str(),
                 Translate(kUsage));
    // Exit status 2 marks a wrong command line here, as it does for a missing FILE.
    return 2;
}

}  // namespace app
