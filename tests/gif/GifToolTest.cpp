// lirvane-gif info: what it prints for a file with comments, a looping
// extension and a bad block type, for a file the engine refuses, and for a
// file that is not there; and what libraries info and render load.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <nlohmann/json.hpp>

#include "tests/gif/GifBytes.h"

using namespace giftest;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// exitCode stays -1 unless the child exited normally.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs the tool through the shell with stderr thrown away, collects all of stdout, and decodes the
// exit status.
ToolRun Tool(const std::string& args) {
    ToolRun run;
    const std::string command = std::string(LIRVANE_GIF_TOOL) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Writes to the temporary directory under a fixed name; the caller removes the file.
fs::path Write(const std::string& name, const Bytes& bytes) {
    const fs::path path = fs::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(GifTool, InfoPrintsStructureExtensionsAndWarnings) {
    GifBytes g;
    // A 6 × 4 screen with a 4-entry global table, background index 2 and aspect byte 49.
    g.Header().Screen(6, 4, 0x81, 2, 49).ColorTable(4);
    g.Loop(3).Comment({"first", "second"});
    // Packed 0x09 sets the transparency bit and puts 2 in disposal bits 4-2; descriptor packed
    // 0x40 marks the frame interlaced.
    g.GraphicControl(0x09, 40, 1).Descriptor(1, 1, 2, 2, 0x40).ImageData(2, EncodeLZW(2, {0, 1, 2, 3}));
    g.Application("LIRVANE1.0x", {{0xAB, 0xCD}});
    g.Frame(2, 1, 2, {3, 3});
    // 0x42 is not a block introducer; together with the trailer it gives the two warnings checked
    // below.
    g.Byte(0x42).Trailer();
    const fs::path path = Write("lirvane-gif-info.gif", g.bytes);
    // --pixels adds each frame's indexes as hex.
    const ToolRun run = Tool("info " + path.string() + " --pixels");
    fs::remove(path);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const json info = json::parse(run.out);
    EXPECT_EQ(info["screen"], (json{{"width", 6}, {"height", 4}}));
    EXPECT_EQ(info["globalColors"], 4);
    EXPECT_EQ(info["backgroundIndex"], 2);
    EXPECT_EQ(info["aspectRatio"], 49);
    ASSERT_EQ(info["frames"].size(), 2u);
    const json& first = info["frames"][0];
    EXPECT_EQ(first["left"], 1);
    EXPECT_EQ(first["width"], 2);
    EXPECT_EQ(first["interlaced"], true);
    EXPECT_EQ(first["transparent"], true);
    EXPECT_EQ(first["empty"], false);
    EXPECT_EQ(first["localColors"], 0);
    // Two hex digits per pixel index.
    EXPECT_EQ(first["pixels"], "00010203");
    // The extensions that precede a frame are reported on it, in file order.
    ASSERT_EQ(first["extensions"].size(), 3u);
    EXPECT_EQ(first["extensions"][0]["type"], "application");
    EXPECT_EQ(first["extensions"][0]["identifier"], "NETSCAPE");
    EXPECT_EQ(first["extensions"][0]["authentication"], "2.0");
    EXPECT_EQ(first["extensions"][0]["loopCount"], 3);
    EXPECT_EQ(first["extensions"][1]["type"], "comment");
    EXPECT_EQ(first["extensions"][1]["text"], (json{"first", "second"}));
    EXPECT_EQ(first["extensions"][2]["type"], "graphicControl");
    EXPECT_EQ(first["extensions"][2]["disposal"], 2);
    EXPECT_EQ(first["extensions"][2]["delay"], 40);
    EXPECT_EQ(first["extensions"][2]["transparentIndex"], 1);
    EXPECT_EQ(first["extensions"][2]["userInput"], false);
    const json& second = info["frames"][1];
    EXPECT_EQ(second["extensions"][0]["type"], "unknownApplication");
    // Sub-blocks print as lowercase hex: 0xAB 0xCD gives "abcd".
    EXPECT_EQ(second["extensions"][0]["blocks"], (json{"abcd"}));
    EXPECT_EQ(second["pixels"], "0303");
    EXPECT_EQ(info["warnings"], (json{{{"sender", "TGIFImageList"}, {"message", "Unknown GIF block type"}},
                                      {{"sender", "TGIFTrailer"}, {"message", "Invalid Image trailer"}}}));
    EXPECT_FALSE(info.contains("error"));
}

TEST(GifTool, RefusedFileStillShowsWhatWasReadAndExitsOne) {
    GifBytes g;
    g.Header().Screen(2, 2, 0x81).ColorTable(4).Frame(2, 2, 2, {0, 1, 2, 3});
    // An extension introducer with label 0x99, which the engine refuses.
    g.Byte(0x21).Byte(0x99).Byte(0);
    const fs::path path = Write("lirvane-gif-refused.gif", g.bytes);
    const ToolRun run = Tool("info " + path.string());
    fs::remove(path);
    // Exit code 1 on a refusal, yet the JSON still lists the frame read before the bad block;
    // without --pixels no pixels are printed.
    EXPECT_EQ(run.exitCode, 1);
    const json info = json::parse(run.out);
    EXPECT_EQ(info["error"], "Unknown extension type");
    EXPECT_EQ(info["frames"].size(), 1u);
    EXPECT_FALSE(info["frames"][0].contains("pixels"));
}

TEST(GifTool, MissingFileExitsTwo) {
    // A missing file, no command at all and an unknown command each give exit code 2; for the
    // missing file nothing reaches stdout.
    const ToolRun run = Tool("info /nonexistent/lirvane.gif");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Tool("").exitCode, 2);
    EXPECT_EQ(Tool("frobnicate x.gif").exitCode, 2);
}

// Whether the program at path names a dynamic loader (an ELF PT_INTERP
// header); a program linked whole loads no library at all.
bool IsDynamic(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> elf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto read = [&](std::size_t at, std::size_t size) {
        std::uint64_t value = 0;
        std::memcpy(&value, elf.data() + at, size);
        return value;
    };
    // Shorter than a 64-byte ELF64 header counts as not dynamic.
    if (elf.size() < 64) return false;
    // Program header table offset at 0x20, entry size at 0x36 and entry count at 0x38, read as
    // little-endian values into a zeroed 64-bit word.
    const std::uint64_t at = read(0x20, 8), size = read(0x36, 2), count = read(0x38, 2);
    // Stops at the end of the file, so a table that claims more entries than the file holds is not
    // read past its end.
    for (std::uint64_t i = 0; i < count && at + (i + 1) * size <= elf.size(); ++i)
        if (read(at + i * size, 4) == 3) return true;
    return false;
}

// The commands that open no window load no windowing, font or sound library
// (the dynamic linker names every library it loads; render is a program of
// its own, started in the tool's place, and the tool may be linked whole).
TEST(GifTool, InfoAndRenderLoadNoWindowingFontOrSoundLibrary) {
    GifBytes g;
    g.Header().Screen(4, 2, 0x81).ColorTable(4).Frame(4, 2, 2, {0, 1, 2, 3, 3, 2, 1, 0}).Trailer();
    const fs::path path = Write("lirvane-gif-libraries.gif", g.bytes);
    const fs::path png = fs::temp_directory_path() / "lirvane-gif-libraries.png";
    for (const std::string& args : {"info " + path.string(), "render " + path.string() + " " + png.string()}) {
        // LD_DEBUG=libs makes the dynamic linker log every library to stderr; "2>&1 >/dev/null"
        // sends that log to the pipe and the tool's own output away.
        const std::string command = "LD_DEBUG=libs " + std::string(LIRVANE_GIF_TOOL) + " " + args + " 2>&1 >/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::string loaded;
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) loaded.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << args;
        // When the linker runs, the log must show it initialising something, so an empty log
        // cannot pass the library checks; for a whole-linked tool running info, the log must be
        // empty.
        if (args.starts_with("render") || IsDynamic(LIRVANE_GIF_TOOL))
            EXPECT_NE(loaded.find("calling init: /"), std::string::npos) << args << ": the dynamic linker said nothing";
        else
            EXPECT_EQ(loaded, "") << args;
        // A plain substring search anywhere in the linker's log.
        for (const char* library : {"libSDL2", "libfontconfig", "libfreetype", "libX11", "libasound", "libpulse"})
            EXPECT_EQ(loaded.find(library), std::string::npos) << args << " loads " << library;
    }
    fs::remove(path);
    fs::remove(png);
}

}  // namespace
