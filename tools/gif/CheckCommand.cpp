// check: loads many files through the library's C face on every core and
// composes every frame as the screen would show it; prints one line per file
// that failed, then what was seen: files, frames, pixels, warnings and
// errors by kind.
#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>

#include "tools/gif/Batch.h"
#include "tools/gif/Commands.h"
#include "tools/gif/FaceInput.h"

namespace giftool {

namespace {

// One file's outcome, built on a worker thread and merged into the totals on the calling thread in
// input order.
struct TChecked {
    std::string fault;  // the line for a file that failed, else empty
    int error = LIRVANE_GIF_OK;
    std::int64_t frames = 0, pixels = 0;
    std::map<int, int> warnings;  // code, count
};

TChecked Check(const std::string& path) {
    TChecked out;
    lirvane_gif* gif = nullptr;
    std::string failure;
    out.error = OpenGif(path, &gif, failure);
    if (gif) {
        // When a handle came back, the library's own error text replaces what OpenGif put in
        // failure.
        failure = lirvane_gif_error_text(gif);
        for (int i = 0; i < lirvane_gif_warning_count(gif); ++i) {
            lirvane_gif_warning w;
            lirvane_gif_get_warning(gif, i, &w);
            ++out.warnings[w.code];
        }
        lirvane_gif_screen screen;
        lirvane_gif_get_screen(gif, &screen);
        // Frames are counted from the screen even for a file that failed to load.
        out.frames = screen.frame_count;
        for (int i = 0; i < screen.frame_count; ++i) {
            lirvane_gif_frame frame;
            lirvane_gif_get_frame(gif, i, &frame);
            // Only frames that have pixels count, width times height in 64 bits: a 640 by 480
            // frame adds 307,200.
            if (frame.has_pixels) out.pixels += static_cast<std::int64_t>(frame.width) * frame.height;
            // What the screen would show, when the file itself loaded.
            const std::uint8_t* rgba = nullptr;
            // Composing runs only for a file that loaded; the first failing frame sets the error,
            // e.g. "frame 3: …", and ends the loop, so later frames add no pixels.
            const int composed = out.error == LIRVANE_GIF_OK ? lirvane_gif_compose(gif, i, &rgba) : LIRVANE_GIF_OK;
            if (composed != LIRVANE_GIF_OK) {
                out.error = composed;
                failure = "frame " + std::to_string(i) + ": " + lirvane_gif_code_text(composed);
                break;
            }
        }
        lirvane_gif_close(gif);
    }
    // The printed line reads "PATH: CODE_NAME: text".
    if (out.error != LIRVANE_GIF_OK)
        out.fault = path + ": " + lirvane_gif_code_name(out.error) + ": " + failure;
    return out;
}

void PrintKinds(const char* title, const std::map<int, std::int64_t>& kinds) {
    std::printf("%s\n", title);
    // An empty map still prints a "none 0" row, so each table has a line.
    if (kinds.empty()) std::printf("  %-28s %12d\n", "none", 0);
    for (const auto& [code, count] : kinds) std::printf("  %-28s %12" PRId64 "\n", lirvane_gif_code_name(code), count);
}

}  // namespace

int CheckCommand(const std::vector<std::string>& args) {
    TArguments parsed;
    // allowMissing lets an empty path list through to the plain usage line below, with no "is
    // needed" reason.
    if (!ParseArguments("check", args, parsed, true)) return kExitCannotOpen;
    const std::vector<std::string>& paths = parsed.positional;
    const int jobs = parsed.jobs > 0 ? parsed.jobs : CoreCount();
    if (paths.empty()) {
        std::fprintf(stderr, "usage: lirvane-gif %s\n", Synopsis("check").c_str());
        return kExitCannotOpen;
    }
    const std::vector<std::string> inputs = CollectInputs(paths);
    std::int64_t failed = 0, frames = 0, pixels = 0;
    std::map<int, std::int64_t> warnings, errors;
    // Check touches only its own result; the totals change only in the take callback, which
    // RunQueue calls on this thread, so they need no lock.
    RunQueue<TChecked>(
        inputs.size(), jobs, [&](std::size_t i) { return Check(inputs[i]); },
        [&](std::size_t, TChecked& c) {
            if (!c.fault.empty()) {
                std::printf("%s\n", c.fault.c_str());
                ++failed;
                // Errors are counted per failed file by code, not per frame.
                ++errors[c.error];
            }
            frames += c.frames;
            pixels += c.pixels;
            for (const auto& [code, count] : c.warnings) warnings[code] += count;
        });
    std::printf("%-30s %12zu\n%-30s %12" PRId64 "\n%-30s %12" PRId64 "\n%-30s %12" PRId64 "\n", "files",
                inputs.size(), "failed", failed, "frames", frames, "pixels", pixels);
    PrintKinds("warnings", warnings);
    PrintKinds("errors", errors);
    // Exit 1 when any file failed, however many others passed.
    return failed ? kExitLoadFailed : kExitOk;
}

}  // namespace giftool
