// What a lirvane_gif handle is behind the C face: the engine's image as it
// loaded, the load's error and warnings, and the composer's state.
#pragma once

#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "gif/capi/Composer.h"
#include "lirvane/gif.h"

struct lirvane_gif {
    gif::TGIFImage image;
    int error = LIRVANE_GIF_OK;
    std::string errorText;
    struct TWarning {
        int code;
        std::string text;
        int source;
        int extensionKind;
        int frame;
    };
    std::vector<TWarning> warnings;
    gifface::TComposer composer;
};

namespace gifface {

// The C code of one of the engine's message texts (numbers filled in or not);
// LIRVANE_GIF_INTERNAL for a text that is none of them.
int CodeOfMessage(const std::string& text);
// The kind of extension an engine extension object is.
int ExtensionKind(const gif::TGIFExtension& extension);
// Makes sure the engine's texts and extension registries are there before
// images load on several threads: both are filled on first use.
void PrepareEngine();

}  // namespace gifface
