// The C face's codes: their names, the engine's texts they stand for, and
// the way back from a text the engine raised to its code.
#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "gif/GIFInternal.h"
#include "gif/GIFMessages.h"
#include "gif/capi/Face.h"
#include "platform/core/Resources.h"

// The engine's message texts, for a program that did not embed them itself
// (MessageTable.S, made from assets/gif_messages.txt).
extern "C" const std::uint8_t lirvane_gif_message_texts[];
extern "C" const std::uint8_t lirvane_gif_message_texts_end[];

namespace gifface {

namespace {

struct TCode {
    int code;
    const char* name;
    int message;  // the engine's TGIFMessage, or 0 for the C face's own
    const char* text;  // the C face's own text
};

constexpr TCode kCodes[] = {
    {LIRVANE_GIF_OK, "ok", 0, "No error"},
    {LIRVANE_GIF_OUT_OF_DATA, "out-of-data", gif::sOutOfData, nullptr},
    {LIRVANE_GIF_BAD_SIGNATURE, "bad-signature", gif::sBadSignature, nullptr},
    {LIRVANE_GIF_UNKNOWN_BLOCK_TYPE, "unknown-block-type", gif::sUnknownBlockType, nullptr},
    {LIRVANE_GIF_BAD_EXTENSION_INTRODUCER, "bad-extension-introducer", gif::sBadExtensionIntroducer, nullptr},
    {LIRVANE_GIF_UNKNOWN_EXTENSION, "unknown-extension", gif::sUnknownExtension, nullptr},
    {LIRVANE_GIF_EXTENSION_MISMATCH, "extension-mismatch", gif::sExtensionMismatch, nullptr},
    {LIRVANE_GIF_BAD_APP_BLOCK_SIZE, "bad-app-block-size", gif::sBadAppBlockSize, nullptr},
    {LIRVANE_GIF_INVALID_DATA, "invalid-data", gif::sInvalidData, nullptr},
    {LIRVANE_GIF_SCREEN_SIZE_EXCEEDED, "screen-size-exceeded", gif::sScreenSizeExceeded, nullptr},
    {LIRVANE_GIF_BAD_TRAILER, "bad-trailer", gif::sBadTrailer, nullptr},
    {LIRVANE_GIF_INVALID_COLOR_INDEX, "invalid-color-index", gif::sInvalidColorIndex, nullptr},
    {LIRVANE_GIF_WIDTH_TOO_SMALL, "width-too-small", gif::sWidthTooSmall, nullptr},
    {LIRVANE_GIF_HEIGHT_TOO_SMALL, "height-too-small", gif::sHeightTooSmall, nullptr},
    {LIRVANE_GIF_DECODE_CIRCULAR, "decode-circular", gif::sDecodeCircular, nullptr},
    {LIRVANE_GIF_DECODE_UNDERRUN, "decode-underrun", gif::sDecodeUnderrun, nullptr},
    {LIRVANE_GIF_PIXEL_LIMIT, "pixel-limit", gif::sPixelLimit, nullptr},
    {LIRVANE_GIF_SCREEN_LIMIT, "screen-limit", gif::sScreenLimit, nullptr},
    {LIRVANE_GIF_FRAME_LIMIT, "frame-limit", gif::sFrameLimit, nullptr},
    {LIRVANE_GIF_OUT_OF_MEMORY, "out-of-memory", gif::sLoadOutOfMemory, nullptr},
    {LIRVANE_GIF_NO_COLOR_TABLE, "no-color-table", gif::sNoColorTable, nullptr},
    {LIRVANE_GIF_CANNOT_OPEN, "cannot-open", 0, "The file cannot be opened"},
    {LIRVANE_GIF_READ_FAILED, "read-failed", 0, "The file cannot be read"},
    {LIRVANE_GIF_INVALID_ARGUMENT, "invalid-argument", 0, "Invalid argument"},
    {LIRVANE_GIF_NO_SUCH_FRAME, "no-such-frame", 0, "No such frame"},
    {LIRVANE_GIF_NO_SUCH_ITEM, "no-such-item", 0, "No such item"},
    {LIRVANE_GIF_BUFFER_TOO_SMALL, "buffer-too-small", 0, "Buffer too small"},
    {LIRVANE_GIF_INTERNAL, "internal", 0, "Internal error"},
};
constexpr std::size_t kCodeCount = sizeof kCodes / sizeof kCodes[0];

// The engine's texts of the codes, read once from the string table.
struct TTexts {
    std::array<std::string, kCodeCount> text;
};

const platform::TResource kMessageTable[] = {
    {"STRINGTABLE", "GIFMESSAGES", 0, lirvane_gif_message_texts,
     lirvane_gif_message_texts_end - lirvane_gif_message_texts},
};

std::once_flag prepared;
TTexts* texts = nullptr;

void Prepare() {
    // A program that embeds the engine's texts itself keeps its own.
    if (platform::LoadStr(gif::sOutOfData).empty()) platform::RegisterResources(kMessageTable, 1);
    static TTexts made;
    for (std::size_t i = 0; i < kCodeCount; ++i)
        made.text[i] = kCodes[i].message ? gif::GIFMessage(static_cast<gif::TGIFMessage>(kCodes[i].message))
                                         : kCodes[i].text;
    texts = &made;
    // The registries are built on first use; built here, they are only read after.
    gif::FindExtensionClass(0xF9);
    gif::FindAppExtensionClass(gif::TGIFApplicationRec{});
}

const TCode* Find(int code) {
    for (const TCode& c : kCodes)
        if (c.code == code) return &c;
    return nullptr;
}

// Whether text is the template with each "%s" filled in.
bool Matches(std::string_view text, std::string_view pattern) {
    std::size_t hole = pattern.find("%s");
    if (hole == std::string_view::npos) return text == pattern;
    if (text.substr(0, hole) != pattern.substr(0, hole)) return false;
    std::size_t at = hole;
    pattern.remove_prefix(hole + 2);
    // Each literal piece after a hole is found after what came before; the
    // last one must end the text.
    while ((hole = pattern.find("%s")) != std::string_view::npos) {
        const std::size_t found = text.find(pattern.substr(0, hole), at + 1);
        if (found == std::string_view::npos) return false;
        at = found + hole;
        pattern.remove_prefix(hole + 2);
    }
    return text.size() >= at + 1 + pattern.size() && text.substr(text.size() - pattern.size()) == pattern;
}

}  // namespace

void PrepareEngine() { std::call_once(prepared, Prepare); }

int CodeOfMessage(const std::string& text) {
    PrepareEngine();
    for (std::size_t i = 0; i < kCodeCount; ++i)
        if (kCodes[i].message && Matches(text, texts->text[i])) return kCodes[i].code;
    // Memory that ran out while pixels were being made says how much.
    if (Matches(text, gif::GIFMessage(gif::sPixelOutOfMemory))) return LIRVANE_GIF_OUT_OF_MEMORY;
    return LIRVANE_GIF_INTERNAL;
}

int ExtensionKind(const gif::TGIFExtension& extension) {
    if (dynamic_cast<const gif::TGIFGraphicControlExtension*>(&extension)) return LIRVANE_GIF_GRAPHIC_CONTROL;
    if (dynamic_cast<const gif::TGIFTextExtension*>(&extension)) return LIRVANE_GIF_PLAIN_TEXT;
    if (dynamic_cast<const gif::TGIFCommentExtension*>(&extension)) return LIRVANE_GIF_COMMENT;
    if (dynamic_cast<const gif::TGIFAppExtNSLoop*>(&extension)) return LIRVANE_GIF_LOOPING;
    return LIRVANE_GIF_APPLICATION;
}

}  // namespace gifface

extern "C" {

const char* lirvane_gif_code_text(int code) {
    gifface::PrepareEngine();
    for (std::size_t i = 0; i < gifface::kCodeCount; ++i)
        if (gifface::kCodes[i].code == code) return gifface::texts->text[i].c_str();
    return "Unknown code";
}

const char* lirvane_gif_code_name(int code) {
    const gifface::TCode* c = gifface::Find(code);
    return c ? c->name : "unknown";
}

const char* lirvane_gif_version(void) { return LIRVANE_GIF_VERSION_STRING; }

}  // extern "C"
