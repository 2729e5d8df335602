// Logical palettes: a version and a list of entries with flags. On a
// true-colour display selecting and realizing one changes no pixel; the
// canvas still keeps track of which palette is selected.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct TPaletteEntry {
    std::uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
    bool operator==(const TPaletteEntry&) const = default;
};

inline constexpr std::uint8_t PC_RESERVED = 1;
inline constexpr std::uint8_t PC_EXPLICIT = 2;
inline constexpr std::uint8_t PC_NOCOLLAPSE = 4;

class TLogPalette {
public:
    TLogPalette(std::uint16_t version, std::vector<TPaletteEntry> entries);
    ~TLogPalette();
    TLogPalette(const TLogPalette&) = delete;
    TLogPalette& operator=(const TLogPalette&) = delete;

    std::uint16_t Version() const { return version_; }
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    const std::vector<TPaletteEntry>& Entries() const { return entries_; }

private:
    std::uint16_t version_;
    std::vector<TPaletteEntry> entries_;
};

using HPALETTE = TLogPalette*;

// A new palette the caller owns (free it with DeleteObject). Raises
// EInvalidGraphicOperation for more than 65535 entries.
HPALETTE CreatePalette(std::uint16_t version, std::vector<TPaletteEntry> entries);
// A new palette with the same version and entries; null for null.
HPALETTE CopyPalette(HPALETTE palette);
// Frees a palette made by CreatePalette or CopyPalette. The stock palette and
// null are left alone; returns whether something was freed.
bool DeleteObject(HPALETTE palette);
// Copies up to count entries from start into out and returns how many were
// copied; with out null, returns the palette's entry count. 0 for null.
int GetPaletteEntries(HPALETTE palette, int start, int count, TPaletteEntry* out);
// The system's 16-colour palette (stock object: never freed).
HPALETTE SystemPalette16();

}  // namespace platform
