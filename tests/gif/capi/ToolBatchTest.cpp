// lirvane-gif info and check over many files: the inputs folders name, JSON
// lines in input order that say what one-file info says, check's lines for
// the files that failed and its table, the same output on one thread as on
// several, and a progress bar only on a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gif/GifBytes.h"

namespace {

using giftest::Bytes;
using giftest::GifBytes;
using nlohmann::json;
namespace fs = std::filesystem;

struct TRun {
    int exitCode = -1;
    std::string out;
};

// Runs a command through the shell and captures its standard output. Standard error is caught only
// where the command redirects it. A run ended by a signal gives exit code -1.
TRun Shell(const std::string& command) {
    TRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A 4 x 2 screen with four colours.
GifBytes Start() {
    GifBytes g;
    // Flags 0x81 give four global colours, and every frame fills 4 x 2 = 8 pixels.
    g.Header().Screen(4, 2, 0x81).ColorTable(4);
    return g;
}

// LIRVANE_GIF_TOOL is the tool's path from the build. Arguments are appended as they stand.
std::string Tool(const std::string& args) { return std::string(LIRVANE_GIF_TOOL) + " " + args; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline drops the final newline, so output ending in one gives no empty last line.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class ToolBatch : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process id, so concurrent runs do not share it. remove_all
        // clears one left over from an earlier run.
        root = fs::temp_directory_path() / ("lirvane-gif-batch-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "b" / "deep");
        GifBytes good = Start();
        // Two whole frames of 8 pixels each.
        good.Frame(4, 2, 2, {0, 1, 2, 3, 3, 2, 1, 0}).Frame(4, 2, 2, Bytes(8, 1)).Trailer();
        Write("a.gif", good.bytes);
        Write("b/deep/renamed.dat", good.bytes);  // a GIF by its signature
        Write("b/notes.txt", Bytes{'h', 'i'});     // neither: left out
        GifBytes cut = Start();
        // One frame, then an image separator and one 16-bit field, so the data ends inside a
        // descriptor.
        cut.Frame(4, 2, 2, Bytes(8, 1)).Byte(0x2C).Word(0);
        // The upper-case extension is still taken.
        Write("b/cut.GIF", cut.bytes);
        GifBytes junk = Start();
        // A stray byte after the frame and no trailer give the two warnings counted below, without
        // failing the file.
        junk.Frame(4, 2, 2, Bytes(8, 2)).Byte(0x42);
        Write("b/junk.gif", junk.bytes);
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Path(const std::string& name) const { return (root / name).string(); }

    fs::path root;
};

TEST_F(ToolBatch, InfoPrintsALinePerFileInInputOrderAsOneFileInfoSaysIt) {
    const TRun run = Shell(Tool("info " + Path("b") + " " + Path("a.gif") + " " + Path("missing.gif") + " 2>&1"));
    EXPECT_EQ(run.exitCode, 1);  // the cut file and the missing one
    const std::vector<std::string> lines = Lines(run.out);
    // Naming folder b puts its files in that place, sorted by path, ahead of the files named after
    // it.
    const std::vector<std::string> order = {"b/cut.GIF", "b/deep/renamed.dat", "b/junk.gif", "a.gif", "missing.gif"};
    ASSERT_EQ(lines.size(), order.size()) << run.out;
    for (std::size_t i = 0; i < order.size(); ++i) {
        json line = json::parse(lines[i]);
        EXPECT_EQ(line["file"], Path(order[i]));
        // With "file" removed, the rest must equal one-file info's whole JSON, so the batch line
        // adds only the path.
        line.erase("file");
        if (order[i] == "missing.gif") {
            EXPECT_EQ(line, (json{{"error", "Cannot open file " + Path("missing.gif")}}));
            continue;
        }
        const TRun one = Shell(Tool("info " + Path(order[i])));
        EXPECT_EQ(line, json::parse(one.out)) << order[i];
    }
}

TEST_F(ToolBatch, CheckNamesTheFilesThatFailedAndCountsTheRest) {
    // Path("") is the root with a trailing separator, so the whole tree is scanned and notes.txt
    // goes uncounted.
    const TRun run = Shell(Tool("check " + Path("") + " " + Path("missing.gif") + " 2>&1"));
    EXPECT_EQ(run.exitCode, 1);
    // Five files, two of them failed. Frames are 2 + 2 + 1 + 1 = 6 from a.gif, renamed.dat,
    // cut.GIF and junk.gif, and pixels are 6 x 8 = 48.
    const std::string expected = Path("b/cut.GIF") + ": out-of-data: Premature end of data\n" +
                                 Path("missing.gif") + ": cannot-open: Cannot open file " + Path("missing.gif") + "\n"
                                 "files                                     5\n"
                                 "failed                                    2\n"
                                 "frames                                    6\n"
                                 "pixels                                   48\n"
                                 "warnings\n"
                                 "  unknown-block-type                      1\n"
                                 "  bad-trailer                             1\n"
                                 "errors\n"
                                 "  out-of-data                             1\n"
                                 "  cannot-open                             1\n";
    EXPECT_EQ(run.out, expected);

    const TRun clean = Shell(Tool("check " + Path("a.gif") + " " + Path("b/deep") + " 2>&1"));
    EXPECT_EQ(clean.exitCode, 0) << clean.out;
    EXPECT_NE(clean.out.find("failed                                    0\n"), std::string::npos) << clean.out;
}

TEST_F(ToolBatch, OneThreadAndManyGiveTheSameOutput) {
    // Forty more copies of junk.gif give the jobs enough files to interleave.
    for (int copy = 0; copy < 40; ++copy) fs::copy_file(Path("b/junk.gif"), Path("b/many" + std::to_string(copy) + ".gif"));
    for (const std::string& command : {"info " + Path("") + " --pixels", "check " + Path("")}) {
        const TRun one = Shell(Tool(command + " --jobs 1"));
        const TRun four = Shell(Tool(command + " --jobs 4"));
        // The outputs must match byte for byte, so line order cannot depend on the number of
        // threads.
        EXPECT_EQ(one.out, four.out) << command;
        EXPECT_EQ(one.exitCode, four.exitCode) << command;
        // check alone gives 10 lines here: the cut file's line and nine lines of table.
        EXPECT_GE(Lines(one.out).size(), 10u) << command;
    }
}

TEST_F(ToolBatch, ProgressGoesToATerminalOnly) {
    // The order of redirections sends standard error into the pipe and standard output to
    // /dev/null. Only standard error is captured, and off a terminal it stays empty.
    const TRun piped = Shell(Tool("check " + Path("") + " 2>&1 >/dev/null"));
    EXPECT_EQ(piped.out, "");
    // script(1) gives the command a terminal for its standard error.
    const TRun terminal =
        Shell("script -qec '" + Tool("check " + Path("") + " >/dev/null") + "' /dev/null 2>&1");
    // The root holds four files the tool takes, notes.txt left out, hence 4/4.
    EXPECT_NE(terminal.out.find("4/4 files"), std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.find("files/s"), std::string::npos) << terminal.out;
}

}  // namespace
