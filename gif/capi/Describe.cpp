// What the C face tells of a loaded file: the screen, the frames, their
// extensions and the warnings, read from the engine's objects.
#include <algorithm>
#include <cstring>

#include "gif/GIFExtensions.h"
#include "gif/capi/Face.h"

namespace {

using gif::TGIFSubImage;

// Null for a negative index or one past the last frame; callers turn that null into
// LIRVANE_GIF_NO_SUCH_FRAME.
const TGIFSubImage* FrameAt(const lirvane_gif* gif, int index) {
    if (index < 0 || index >= gif->image.Images().Count()) return nullptr;
    return gif->image.Images().GetImage(index);
}

// The map's colour records read as raw bytes, or null for an empty table, so a missing table shows
// as a count of 0 with a null pointer.
const std::uint8_t* Table(const gif::TGIFColorMap& map) {
    return map.Count() > 0 ? reinterpret_cast<const std::uint8_t*>(map.Data()) : nullptr;
}

// The extension, or null with code set to why not.
const gif::TGIFExtension* ExtensionAt(const lirvane_gif* gif, int frame, int index, int& code) {
    // The frame is checked before the index, so a bad frame reports LIRVANE_GIF_NO_SUCH_FRAME even
    // when the index is bad as well.
    const TGIFSubImage* f = FrameAt(gif, frame);
    if (!f) {
        code = LIRVANE_GIF_NO_SUCH_FRAME;
        return nullptr;
    }
    if (index < 0 || index >= f->Extensions().Count()) {
        code = LIRVANE_GIF_NO_SUCH_ITEM;
        return nullptr;
    }
    return f->Extensions().GetExtension(index);
}

// Copies at most size - 1 bytes and always ends with a zero, so size must be at least 1; an 8-byte
// text into a 4-byte field keeps 3 bytes and the terminator.
void CopyText(char* out, std::size_t size, const std::string& text) {
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

}  // namespace

extern "C" {

int lirvane_gif_get_screen(const lirvane_gif* gif, lirvane_gif_screen* screen) {
    if (!gif || !screen) return LIRVANE_GIF_INVALID_ARGUMENT;
    const gif::TGIFImage& image = gif->image;
    *screen = {};
    screen->width = image.Width();
    screen->height = image.Height();
    screen->background_index = image.BackgroundColorIndex();
    screen->aspect_ratio = image.AspectRatio();
    screen->global_colors = image.ColorMap().Count();
    screen->global_table = Table(image.ColorMap());
    screen->frame_count = image.Images().Count();
    // -1 means no looping extension was found; the outer loop stops once one is found, and the
    // inner break takes the first in its frame, so the earliest one in frame order wins.
    screen->loop_count = -1;
    for (int i = 0; i < image.Images().Count() && screen->loop_count < 0; ++i) {
        const gif::TGIFExtensionList& extensions = image.Images().GetImage(i)->Extensions();
        for (int e = 0; e < extensions.Count(); ++e)
            if (auto* loop = dynamic_cast<const gif::TGIFAppExtNSLoop*>(extensions.GetExtension(e))) {
                screen->loop_count = loop->LoopCount;
                break;
            }
    }
    return LIRVANE_GIF_OK;
}

int lirvane_gif_get_frame(const lirvane_gif* gif, int index, lirvane_gif_frame* out) {
    if (!gif || !out) return LIRVANE_GIF_INVALID_ARGUMENT;
    const TGIFSubImage* frame = FrameAt(gif, index);
    if (!frame) return LIRVANE_GIF_NO_SUCH_FRAME;
    *out = {};
    out->left = frame->Left();
    out->top = frame->Top();
    out->width = frame->Width();
    out->height = frame->Height();
    out->interlaced = frame->Interlaced();
    out->local_colors = frame->ColorMap().Count();
    out->local_table = Table(frame->ColorMap());
    out->has_pixels = !frame->Empty();
    out->transparent = frame->HasTransparency;
    // Delay, transparent index and user input come from the frame's ControlExtension, but disposal
    // comes from the last control extension in the list, as the composer picks it; the two can
    // differ when a frame has several.
    if (const gif::TGIFGraphicControlExtension* gce = frame->ControlExtension) {
        out->delay = gce->GetDelay();
        out->transparent_index = gce->GetTransparentColorIndex();
        out->user_input = gce->GetUserInput();
    }
    const gif::TGIFExtensionList& extensions = frame->Extensions();
    out->extension_count = extensions.Count();
    for (int i = 0; i < extensions.Count(); ++i)
        if (auto* gce = dynamic_cast<const gif::TGIFGraphicControlExtension*>(extensions.GetExtension(i)))
            out->disposal = gce->GetDisposal();
    return LIRVANE_GIF_OK;
}

int lirvane_gif_get_extension(const lirvane_gif* gif, int frame, int index, lirvane_gif_extension* out) {
    if (!gif || !out) return LIRVANE_GIF_INVALID_ARGUMENT;
    int code = LIRVANE_GIF_OK;
    // On failure, code holds LIRVANE_GIF_NO_SUCH_FRAME or LIRVANE_GIF_NO_SUCH_ITEM, as set by
    // ExtensionAt.
    const gif::TGIFExtension* extension = ExtensionAt(gif, frame, index, code);
    if (!extension) return code;
    *out = {};
    out->kind = gifface::ExtensionKind(*extension);
    // Control, text and comment extensions are tested first; an application extension is then told
    // apart as a looping one or an unknown one.
    if (auto* gce = dynamic_cast<const gif::TGIFGraphicControlExtension*>(extension)) {
        out->disposal = gce->GetDisposal();
        out->delay = gce->GetDelay();
        out->transparent = gce->GetTransparent();
        out->transparent_index = gce->GetTransparentColorIndex();
        out->user_input = gce->GetUserInput();
    } else if (auto* text = dynamic_cast<const gif::TGIFTextExtension*>(extension)) {
        const auto& r = text->Record();
        out->text_left = r.Left;
        out->text_top = r.Top;
        out->text_width = r.Width;
        out->text_height = r.Height;
        out->cell_width = r.CellWidth;
        out->cell_height = r.CellHeight;
        out->foreground_index = r.TextFGColorIndex;
        out->background_index = r.TextBGColorIndex;
        // The number of text sub-blocks that lirvane_gif_get_extension_block can hand out for this
        // extension.
        out->block_count = static_cast<int>(text->Text.size());
    } else if (auto* comment = dynamic_cast<const gif::TGIFCommentExtension*>(extension)) {
        out->block_count = static_cast<int>(comment->Text.size());
    } else if (auto* app = dynamic_cast<const gif::TGIFApplicationExtension*>(extension)) {
        // Both fields are cut to fit and always end with a zero.
        CopyText(out->identifier, sizeof out->identifier, app->GetIdentifier());
        CopyText(out->authentication, sizeof out->authentication, app->GetAuthentication());
        if (auto* loop = dynamic_cast<const gif::TGIFAppExtNSLoop*>(app)) {
            out->loop_count = loop->LoopCount;
            out->buffer_size = loop->BufferSizeHint;
        } else if (auto* unknown = dynamic_cast<const gif::TGIFUnknownAppExtension*>(app)) {
            out->block_count = static_cast<int>(unknown->Blocks.size());
        }
    }
    return LIRVANE_GIF_OK;
}

int lirvane_gif_get_extension_block(const lirvane_gif* gif, int frame, int index, int block,
                                    const uint8_t** data, size_t* size) {
    if (!gif || !data || !size) return LIRVANE_GIF_INVALID_ARGUMENT;
    int code = LIRVANE_GIF_OK;
    const gif::TGIFExtension* extension = ExtensionAt(gif, frame, index, code);
    if (!extension) return code;
    // Text and comment extensions give their blocks from their strings, unknown application
    // extensions from their stored blocks; every other kind has no blocks and yields
    // LIRVANE_GIF_NO_SUCH_ITEM.
    const std::vector<std::string>* strings = nullptr;
    if (auto* text = dynamic_cast<const gif::TGIFTextExtension*>(extension)) strings = &text->Text;
    if (auto* comment = dynamic_cast<const gif::TGIFCommentExtension*>(extension)) strings = &comment->Text;
    if (strings) {
        // The pointer given out refers to the extension's own string, not a copy.
        if (block < 0 || block >= static_cast<int>(strings->size())) return LIRVANE_GIF_NO_SUCH_ITEM;
        *data = reinterpret_cast<const std::uint8_t*>((*strings)[block].data());
        *size = (*strings)[block].size();
        return LIRVANE_GIF_OK;
    }
    auto* unknown = dynamic_cast<const gif::TGIFUnknownAppExtension*>(extension);
    if (!unknown || block < 0 || block >= static_cast<int>(unknown->Blocks.size())) return LIRVANE_GIF_NO_SUCH_ITEM;
    *data = unknown->Blocks[block]->Data();
    *size = static_cast<std::size_t>(unknown->Blocks[block]->Size());
    return LIRVANE_GIF_OK;
}

// A null handle counts as having no warnings instead of reporting an error.
int lirvane_gif_warning_count(const lirvane_gif* gif) { return gif ? static_cast<int>(gif->warnings.size()) : 0; }

int lirvane_gif_get_warning(const lirvane_gif* gif, int index, lirvane_gif_warning* out) {
    if (!gif || !out) return LIRVANE_GIF_INVALID_ARGUMENT;
    if (index < 0 || index >= static_cast<int>(gif->warnings.size())) return LIRVANE_GIF_NO_SUCH_ITEM;
    const lirvane_gif::TWarning& w = gif->warnings[index];
    *out = {w.code, w.text.c_str(), w.source, w.extensionKind, w.frame};
    return LIRVANE_GIF_OK;
}

}  // extern "C"
