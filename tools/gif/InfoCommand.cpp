// info: loads files through the library's C face and prints what the engine
// made of them. A failed load still prints what was read before the
// failure. One file: indented JSON; several, one JSON line each, read on
// every core and printed in input order.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "tools/gif/Batch.h"
#include "tools/gif/Commands.h"
#include "tools/gif/FaceInput.h"

namespace giftool {

namespace {

using nlohmann::json;

// Two lowercase digits per byte, high nibble first: the byte 0x3A becomes "3a". A size of 0 gives
// an empty string and never reads data.
std::string Hex(const std::uint8_t* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

// Texts of the file are single-byte characters of no known code page; they
// are shown byte for byte as Latin-1 so that the JSON stays valid UTF-8.
std::string Latin1(const std::uint8_t* bytes, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Each byte from 0x80 up becomes a two-byte UTF-8 sequence. For example, 0xE9 gives
            // 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Used for the NUL-terminated identifier and authentication fields of application extensions.
std::string Latin1(const char* text) { return Latin1(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)); }

// Gets each of the count sub-blocks of extension index in the frame, as Latin-1 text or as hex.
// data and size start as null and 0, so a block the call does not fill shows as an empty string.
json Blocks(const lirvane_gif* gif, int frame, int index, int count, bool asText) {
    json blocks = json::array();
    for (int b = 0; b < count; ++b) {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        lirvane_gif_get_extension_block(gif, frame, index, b, &data, &size);
        blocks.push_back(asText ? Latin1(data, size) : Hex(data, size));
    }
    return blocks;
}

json Extension(const lirvane_gif* gif, int frame, int index) {
    lirvane_gif_extension x;
    lirvane_gif_get_extension(gif, frame, index, &x);
    json e;
    // Graphic control and the two text kinds are handled by name; every other kind, looping
    // included, goes to default and reports its identifier and authentication.
    switch (x.kind) {
    case LIRVANE_GIF_GRAPHIC_CONTROL:
        e["type"] = "graphicControl";
        e["disposal"] = x.disposal;
        e["delay"] = x.delay;
        e["transparent"] = x.transparent != 0;
        e["transparentIndex"] = x.transparent_index;
        e["userInput"] = x.user_input != 0;
        e["class"] = "TGIFGraphicControlExtension";
        break;
    case LIRVANE_GIF_PLAIN_TEXT:
    case LIRVANE_GIF_COMMENT:
        e["type"] = x.kind == LIRVANE_GIF_COMMENT ? "comment" : "text";
        e["text"] = Blocks(gif, frame, index, x.block_count, true);
        e["class"] = x.kind == LIRVANE_GIF_COMMENT ? "TGIFCommentExtension" : "TGIFTextExtension";
        break;
    default:
        e["identifier"] = Latin1(x.identifier);
        e["authentication"] = Latin1(x.authentication);
        if (x.kind == LIRVANE_GIF_LOOPING) {
            e["type"] = "application";
            e["loopCount"] = x.loop_count;
            e["bufferSize"] = x.buffer_size;
            e["class"] = "TGIFAppExtNSLoop";
        } else {
            e["type"] = "unknownApplication";
            e["blocks"] = Blocks(gif, frame, index, x.block_count, false);
            e["class"] = "TGIFUnknownAppExtension";
        }
    }
    return e;
}

// With withPixels, width*height indices are emitted as hex. The product is taken in size_t so that
// large frames do not overflow int, and a frame without an index buffer gets "".
json Frame(const lirvane_gif* gif, int index, bool withPixels) {
    lirvane_gif_frame frame;
    lirvane_gif_get_frame(gif, index, &frame);
    json f;
    f["left"] = frame.left;
    f["top"] = frame.top;
    f["width"] = frame.width;
    f["height"] = frame.height;
    f["interlaced"] = frame.interlaced != 0;
    f["localColors"] = frame.local_colors;
    f["empty"] = !frame.has_pixels;
    f["transparent"] = frame.transparent != 0;
    json extensions = json::array();
    for (int i = 0; i < frame.extension_count; ++i) extensions.push_back(Extension(gif, index, i));
    f["extensions"] = extensions;
    if (withPixels) {
        const std::uint8_t* pixels = nullptr;
        lirvane_gif_indices(gif, index, &pixels);
        f["pixels"] = pixels ? Hex(pixels, static_cast<std::size_t>(frame.width) * frame.height) : "";
    }
    return f;
}

// Builds the whole description of one handle. The "error" key appears only when the load ended
// with an error, so a partial load shows the frames and warnings read before it stopped, followed
// by the error.
json Describe(const lirvane_gif* gif, bool withPixels) {
    lirvane_gif_screen screen;
    lirvane_gif_get_screen(gif, &screen);
    json out;
    out["screen"] = {{"width", screen.width}, {"height", screen.height}};
    out["globalColors"] = screen.global_colors;
    out["backgroundIndex"] = screen.background_index;
    out["aspectRatio"] = screen.aspect_ratio;
    json frames = json::array();
    for (int i = 0; i < screen.frame_count; ++i) frames.push_back(Frame(gif, i, withPixels));
    out["frames"] = frames;
    json warnings = json::array();
    for (int i = 0; i < lirvane_gif_warning_count(gif); ++i) {
        lirvane_gif_warning w;
        lirvane_gif_get_warning(gif, i, &w);
        warnings.push_back({{"sender", SourceName(w)}, {"message", w.text}});
    }
    out["warnings"] = warnings;
    if (lirvane_gif_error(gif) != LIRVANE_GIF_OK) out["error"] = lirvane_gif_error_text(gif);
    return out;
}

// One finished output line and whether its file's load ended with a code other than OK.
struct TInfoLine {
    std::string text;
    bool failed = false;
};

// Paths are expanded by CollectInputs, and each input is described on a worker. A file that could
// not be opened still gets a line, holding only "error" and "file". A partial load is described in
// full but counts as failed.
int InfoLines(const std::vector<std::string>& paths, bool withPixels, int jobs) {
    const std::vector<std::string> inputs = CollectInputs(paths);
    bool anyFailed = false;
    RunQueue<TInfoLine>(
        inputs.size(), jobs,
        [&](std::size_t i) {
            lirvane_gif* gif = nullptr;
            std::string failure;
            const int code = OpenGif(inputs[i], &gif, failure);
            json line = gif ? Describe(gif, withPixels) : json{{"error", failure}};
            lirvane_gif_close(gif);
            line["file"] = inputs[i];
            return TInfoLine{line.dump(), code != LIRVANE_GIF_OK};
        },
        [&](std::size_t, TInfoLine& line) {
            std::fwrite(line.text.data(), 1, line.text.size(), stdout);
            std::fputc('\n', stdout);
            // A single failed file makes the whole run exit with kExitLoadFailed.
            anyFailed |= line.failed;
        });
    return anyFailed ? kExitLoadFailed : kExitOk;
}

}  // namespace

int InfoCommand(const std::vector<std::string>& args) {
    TArguments parsed;
    if (!ParseArguments("info", args, parsed, true)) return kExitCannotOpen;
    const std::vector<std::string>& paths = parsed.positional;
    const bool withPixels = parsed.pixels;
    // A job count of 0 or less means one job per core.
    const int jobs = parsed.jobs > 0 ? parsed.jobs : CoreCount();
    if (paths.empty()) {
        std::fprintf(stderr, "usage: lirvane-gif %s\n", Synopsis("info").c_str());
        return kExitCannotOpen;
    }
    // --lines or more than one path gives JSON lines, even for a single file.
    if (parsed.lines || paths.size() > 1) return InfoLines(paths, withPixels, jobs);

    lirvane_gif* gif = nullptr;
    std::string failure;
    const int code = OpenGif(paths[0], &gif, failure);
    // No handle means the exit status is kExitCannotOpen. A handle with a non-OK code is still
    // described, and then the exit status is kExitLoadFailed.
    if (!gif) {
        std::fprintf(stderr, "lirvane-gif info: %s\n", failure.c_str());
        return kExitCannotOpen;
    }
    // The handle is closed on every return, including when Describe or the output throws.
    const std::unique_ptr<lirvane_gif, void (*)(lirvane_gif*)> held(gif, lirvane_gif_close);
    std::cout << Describe(gif, withPixels).dump(2) << '\n';
    return code == LIRVANE_GIF_OK ? kExitOk : kExitLoadFailed;
}

}  // namespace giftool
