/*
 * Turns a frame's palette indices into 8-bit rows in one of two ways: copied as they are
 * (RenderDirectRows) or dithered onto the web palette one pixel at a time
 * (RenderDitheredRowsExact). Either way, the transparency mask is filled in the same pass.
 * DitherColors builds the 256-entry colour table the dither paths read, and TransparentFill picks
 * the web index that transparent pixels get. DitherFrameColors renders into a private byte buffer
 * through TRowsInMemory, then expands each web index back to red, green and blue.
 */
#include "gif/FrameRender.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "gif/ColorLookup.h"
#include "gif/DIBWriter.h"
#include "gif/FloydSteinberg.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/WebPalette.h"

namespace gif {

namespace {

// Rows kept in a buffer of the caller's, top row first.
class TRowsInMemory final : public TDIB {
public:
    // Gives TDIB a null first argument and the 8-bit format. Every row comes from the caller's
    // buffer, which must hold width bytes per row for every row asked for and must outlive this
    // object.
    TRowsInMemory(std::uint8_t* pixels, int width)
        : TDIB(nullptr, platform::TPixelFormat::pf8bit), pixels_(pixels), width_(width) {}
    // Row r starts r x width bytes in. The size_t arithmetic avoids int overflow: width 40000 at
    // row 60000 is 2.4e9 bytes.
    std::uint8_t* RowPointer(int row) override { return pixels_ + static_cast<std::size_t>(width_) * row; }

private:
    std::uint8_t* pixels_;
    int width_;
};

// Packs one source row into mask bits, eight pixels per byte, leftmost pixel in the top bit. It
// calls NoteBit only when at least one pixel of the row is transparent.
void MarkTransparent(const std::uint8_t* row, int width, std::uint8_t transparentIndex,
                     std::uint8_t* maskRow, TMaskBits& mask) {
    std::uint8_t any = 0;
    for (int x = 0; x < width; x += 8) {
        // The last byte of a row holds fewer pixels when width is not a multiple of 8. For
        // example, width 10 gives n = 2 on the second pass, setting only bits 7 and 6.
        const int n = width - x < 8 ? width - x : 8;
        std::uint8_t bits = 0;
        for (int i = 0; i < n; ++i)
            bits |= static_cast<std::uint8_t>((row[x + i] == transparentIndex) << (7 - i));
        // x >> 3 is the byte index, so pixels 8 to 15 go in byte 1.
        maskRow[x >> 3] = bits;
        any |= bits;
    }
    if (any) mask.NoteBit();
}

}  // namespace

// Progress fires before rows 0, 32, 64 and so on, so a 70-row frame reports 0, 32 and 64.
void RenderDirectRows(const std::uint8_t* pixels, int width, int height, TDIB& dib,
                      TMaskBits* mask, std::uint8_t transparentIndex, const TRowProgress& progress) {
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = dib.RowPointer(y);
        if (y % 32 == 0 && progress) progress(y);
        const std::uint8_t* source = pixels + static_cast<std::size_t>(width) * y;
        std::memcpy(row, source, static_cast<std::size_t>(width));
        if (mask) MarkTransparent(source, width, transparentIndex, mask->Row(y), *mask);
    }
}

// Entries at or past count stay black from the value-initialised table, as do all of them when
// count is 0 or less. A count above 256 reads only 256 triples.
TDitherColors DitherColors(const std::uint8_t* colors, int count) {
    TDitherColors table{};
    for (int i = 0; i < count && i < 256; ++i)
        table[i] = {colors[3 * i], colors[3 * i + 1], colors[3 * i + 2]};
    return table;
}

// Uses a lookup built the same way as the ditherer's in RenderDitheredRowsExact. That gives the
// web index the transparent colour maps to with no error added.
std::uint8_t TransparentFill(const TDitherColors& table, std::uint8_t transparentIndex) {
    std::uint8_t r = table[transparentIndex][0], g = table[transparentIndex][1], b = table[transparentIndex][2];
    TNetscapeColorLookup lookup(nullptr);
    return static_cast<std::uint8_t>(lookup.LookupIndex(r, g, b));
}

void RenderDitheredRowsExact(const std::uint8_t* pixels, int width, int height,
                             const std::uint8_t* colors, int count, TDIB& dib, TMaskBits* mask,
                             std::uint8_t transparentIndex, const TRowProgress& progress) {
    const TDitherColors table = DitherColors(colors, count);
    TNetscapeColorLookup lookup(nullptr);
    // One ditherer serves the whole frame: its scan state carries from row to row, which is why
    // EndRow closes every row.
    TFloydSteinbergDitherer ditherer(width, &lookup);
    // Worked out once, and only when there is a mask; without a mask the value is never used.
    const std::uint8_t transparentFill = mask ? TransparentFill(table, transparentIndex) : 0;

    for (int y = 0; y < height; ++y) {
        if (y % 32 == 0 && progress) progress(y);
        std::uint8_t* row = dib.RowPointer(y);
        const std::uint8_t* source = pixels + static_cast<std::size_t>(width) * y;
        // The ditherer chooses each row's starting column and step. The loop runs until x leaves
        // 0..width-1 at either end, so a row is covered whichever way it is scanned.
        const int step = ditherer.ScanDirection;
        int x = ditherer.Column();
        if (!mask) {
            for (; x >= 0 && x < width; x += step) {
                const auto& c = table[source[x]];
                row[x] = static_cast<std::uint8_t>(ditherer.DitherPixel(c[0], c[1], c[2]));
            }
        } else {
            // Prefilled because the loop never writes transparent pixels; they keep this web
            // index.
            std::memset(row, transparentFill, static_cast<std::size_t>(width));
            for (; x >= 0 && x < width; x += step) {
                const std::uint8_t index = source[x];
                if (index == transparentIndex) {
                    mask->Set(x, y);
                    // Keeps the ditherer's column in step without the transparent pixel's colour
                    // entering the error diffusion.
                    ditherer.SkipPixel();
                } else {
                    const auto& c = table[index];
                    row[x] = static_cast<std::uint8_t>(ditherer.DitherPixel(c[0], c[1], c[2]));
                }
            }
        }
        ditherer.EndRow();
    }
}

void DitherFrameColors(const std::uint8_t* pixels, int width, int height, const TGIFColor* colors, int count,
                       bool transparent, std::uint8_t transparentIndex, TGIFColor* out) {
    // With no table at all there are no colours to dither from.
    if (count <= 0) RaiseGIF(sNoColorTable);
    // A size_t product, so the buffer size cannot overflow int for large frames.
    const std::size_t size = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> web(size);
    TRowsInMemory rows(web.data(), width);
    // The mask is what tells the ditherer to leave the transparent pixels out.
    std::optional<TMaskBits> mask;
    if (transparent) mask.emplace(width, height);
    // The cast below reads colors as a flat run of count x 3 bytes, which holds only because
    // TGIFColor has no padding.
    static_assert(sizeof(TGIFColor) == 3, "colour table entries are packed red, green, blue");
    RenderDitheredRows(pixels, width, height, reinterpret_cast<const std::uint8_t*>(colors), count, rows,
                       mask ? &*mask : nullptr, transparentIndex, nullptr);
    for (std::size_t i = 0; i < size; ++i) {
        const platform::TPaletteEntry entry = WebPaletteEntry(web[i]);
        out[i] = {entry.peRed, entry.peGreen, entry.peBlue};
    }
}

}  // namespace gif
