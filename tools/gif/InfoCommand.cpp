// info: loads a file through the engine and prints what the engine made of
// it. A failed load still prints what was read before the failure.
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "gif/GIFImage.h"
#include "tools/gif/Commands.h"

namespace giftool {

namespace {

using nlohmann::json;

std::string Hex(const std::uint8_t* data, std::int64_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out(static_cast<std::size_t>(size) * 2, '0');
    for (std::int64_t i = 0; i < size; ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

// Texts of the file are single-byte characters of no known code page; they
// are shown byte for byte as Latin-1 so that the JSON stays valid UTF-8.
std::string Latin1(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

json Lines(const std::vector<std::string>& text) {
    json lines = json::array();
    for (const auto& line : text) lines.push_back(Latin1(line));
    return lines;
}

json Extension(gif::TGIFExtension& extension) {
    json e;
    if (auto* gce = dynamic_cast<gif::TGIFGraphicControlExtension*>(&extension)) {
        e["type"] = "graphicControl";
        e["disposal"] = gce->GetDisposal();
        e["delay"] = gce->GetDelay();
        e["transparent"] = gce->GetTransparent();
        e["transparentIndex"] = gce->GetTransparentColorIndex();
        e["userInput"] = gce->GetUserInput();
    } else if (auto* text = dynamic_cast<gif::TGIFTextExtension*>(&extension)) {
        e["type"] = "text";
        e["text"] = Lines(text->Text);
    } else if (auto* comment = dynamic_cast<gif::TGIFCommentExtension*>(&extension)) {
        e["type"] = "comment";
        e["text"] = Lines(comment->Text);
    } else if (auto* app = dynamic_cast<gif::TGIFApplicationExtension*>(&extension)) {
        e["identifier"] = Latin1(app->GetIdentifier());
        e["authentication"] = Latin1(app->GetAuthentication());
        if (auto* loop = dynamic_cast<gif::TGIFAppExtNSLoop*>(app)) {
            e["type"] = "application";
            e["loopCount"] = loop->LoopCount;
            e["bufferSize"] = loop->BufferSizeHint;
        } else if (auto* unknown = dynamic_cast<gif::TGIFUnknownAppExtension*>(app)) {
            e["type"] = "unknownApplication";
            json blocks = json::array();
            for (const auto& b : unknown->Blocks) blocks.push_back(Hex(b->Data(), b->Size()));
            e["blocks"] = blocks;
        } else {
            e["type"] = "application";
        }
    }
    e["class"] = extension.ClassName();
    return e;
}

json Frame(const gif::TGIFSubImage& frame, bool withPixels) {
    json f;
    f["left"] = frame.Left();
    f["top"] = frame.Top();
    f["width"] = frame.Width();
    f["height"] = frame.Height();
    f["interlaced"] = frame.Interlaced();
    f["localColors"] = frame.ColorMap().Count();
    f["empty"] = frame.Empty();
    f["transparent"] = frame.HasTransparency;
    json extensions = json::array();
    for (int i = 0; i < frame.Extensions().Count(); ++i) extensions.push_back(Extension(*frame.Extensions().GetExtension(i)));
    f["extensions"] = extensions;
    if (withPixels) f["pixels"] = frame.PixelData() ? Hex(frame.PixelData(), frame.PixelDataSize()) : "";
    return f;
}

}  // namespace

int InfoCommand(const std::vector<std::string>& args) {
    TArguments parsed;
    if (!ParseArguments("info", args, parsed, true)) return kExitCannotOpen;
    if (parsed.positional.empty()) {
        std::fprintf(stderr, "usage: lirvane-gif %s\n", Synopsis("info").c_str());
        return kExitCannotOpen;
    }

    gif::TGIFImage image;
    json warnings = json::array();
    image.OnWarning = [&](platform::TObject* sender, gif::TGIFSeverity, const std::string& message) {
        warnings.push_back({{"sender", sender->ClassName()}, {"message", message}});
    };
    std::string error;
    if (const int code = ReadInput("info", parsed.positional[0], image, error); code != kExitOk) return code;

    json out;
    out["screen"] = {{"width", image.Width()}, {"height", image.Height()}};
    out["globalColors"] = image.ColorMap().Count();
    out["backgroundIndex"] = image.BackgroundColorIndex();
    out["aspectRatio"] = image.AspectRatio();
    json frames = json::array();
    for (int i = 0; i < image.Images().Count(); ++i) frames.push_back(Frame(*image.Images().GetImage(i), parsed.pixels));
    out["frames"] = frames;
    out["warnings"] = warnings;
    if (!error.empty()) out["error"] = error;
    std::cout << out.dump(2) << '\n';
    return error.empty() ? kExitOk : kExitLoadFailed;
}

}  // namespace giftool
