/*
 * Keeps logical palettes as heap objects that register themselves as OBJ_PAL handles for their
 * whole life, so GetObjectType can tell when a palette is live. Callers free palettes with
 * DeleteObject, except the shared 16-colour palette, which is built once and never freed.
 */
#include "platform/graphics/Palette.h"

#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Handles.h"

namespace platform {

TLogPalette::TLogPalette(std::uint16_t version, std::vector<TPaletteEntry> entries)
    : version_(version), entries_(std::move(entries)) {
    RegisterHandle(this, OBJ_PAL);
}

TLogPalette::~TLogPalette() { UnregisterHandle(this); }

HPALETTE CreatePalette(std::uint16_t version, std::vector<TPaletteEntry> entries) {
    if (entries.size() > 65535) throw EInvalidGraphicOperation("Too many palette entries");
    return new TLogPalette(version, std::move(entries));
}

HPALETTE CopyPalette(HPALETTE palette) {
    if (!palette) return nullptr;
    // The source's entries are copied, so the two palettes stay independent.
    return new TLogPalette(palette->Version(), palette->Entries());
}

bool DeleteObject(HPALETTE palette) {
    // Deleting the stock palette is refused, so every later SystemPalette16 call still returns a
    // live object.
    if (!palette || palette == SystemPalette16()) return false;
    delete palette;
    return true;
}

int GetPaletteEntries(HPALETTE palette, int start, int count, TPaletteEntry* out) {
    if (!palette) return 0;
    if (!out) return palette->EntryCount();
    if (start < 0 || count <= 0 || start >= palette->EntryCount()) return 0;
    // Example: with 16 entries, start 10 and count 10 copies min(10, 6) = 6 entries.
    int n = std::min(count, palette->EntryCount() - start);
    std::copy_n(palette->Entries().begin() + start, n, out);
    return n;
}

HPALETTE SystemPalette16() {
    // The sixteen colours every display shows, in the system's order.
    static const std::uint8_t rgb[16][3] = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // Built on the first call and kept for the rest of the process.
    static TLogPalette* stock = [] {
        std::vector<TPaletteEntry> e;
        for (auto& c : rgb) e.push_back({c[0], c[1], c[2], 0});
        return new TLogPalette(0x300, std::move(e));
    }();
    return stock;
}

}  // namespace platform
