#include "platform/graphics/BmpReader.h"

#include <cstring>

#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

namespace platform {
namespace {

// Guards against headers that would make us allocate absurd amounts.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
constexpr std::int64_t kMaxSide = 65535;
constexpr std::uint32_t kMaxTableEntries = 65536;

constexpr int kFileHeaderBytes = 14;
// The oldest information header, with 16-bit sizes and three-byte colours.
constexpr std::uint32_t kCoreHeaderBytes = 12;
// The common one, and the longest (with colour space and profile fields).
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kLongestHeaderBytes = 124;

[[noreturn]] void Invalid(const std::string& why) {
    throw EInvalidGraphic("Bitmap image is not valid: " + why);
}

void Read(TStream& stream, void* buffer, std::int64_t count, const char* what) {
    if (stream.Read(buffer, count) != count) Invalid(std::string("the data ends inside the ") + what);
}

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One channel of a bit-field pixel widened to 8 bits by repeating its bits,
// so that the channel's maximum becomes 255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(std::uint32_t m) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (bits < 32 - shift && ((m >> (shift + bits)) & 1)) ++bits;
    }
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (!bits) return 0;
        std::uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
        std::uint32_t out = v << (8 - bits);
        for (int filled = bits; filled < 8; filled *= 2) out |= out >> filled;
        return static_cast<std::uint8_t>(out);
    }
};

TPixelFormat FormatOf(int bits, const std::array<std::uint32_t, 3>& masks, bool bitFields) {
    switch (bits) {
    case 1: return TPixelFormat::pf1bit;
    case 4: return TPixelFormat::pf4bit;
    case 8: return TPixelFormat::pf8bit;
    case 16:
        if (masks == std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}) return TPixelFormat::pf15bit;
        if (masks == std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F}) return TPixelFormat::pf16bit;
        return TPixelFormat::pfCustom;
    case 24: return TPixelFormat::pf24bit;
    case 32:
        if (!bitFields || masks == std::array<std::uint32_t, 3>{0xFF0000, 0xFF00, 0xFF}) return TPixelFormat::pf32bit;
        return TPixelFormat::pfCustom;
    }
    return TPixelFormat::pfCustom;
}

// The information header (12 bytes for the oldest form, 40 to 124 for the
// others) into dib's header; its bytes come back for the bit masks that
// follow the 40 bytes of the longer forms.
std::vector<std::uint8_t> ReadInfoHeader(TStream& stream, TDibImage& dib) {
    std::uint8_t sizeBytes[4];
    Read(stream, sizeBytes, 4, "information header");
    const std::uint32_t headerSize = U32(sizeBytes);
    const bool core = headerSize == kCoreHeaderBytes;
    if (!core && (headerSize < kInfoHeaderBytes || headerSize > kLongestHeaderBytes))
        Invalid("information header of " + std::to_string(headerSize) + " bytes");
    std::vector<std::uint8_t> h(headerSize);
    std::memcpy(h.data(), sizeBytes, 4);
    Read(stream, h.data() + 4, headerSize - 4, "information header");

    TBitmapInfoHeader& hd = dib.header;
    hd.biSize = headerSize;
    if (core) {
        hd.biWidth = U16(&h[4]);
        hd.biHeight = U16(&h[6]);
        hd.biPlanes = U16(&h[8]);
        hd.biBitCount = U16(&h[10]);
    } else {
        hd.biWidth = static_cast<std::int32_t>(U32(&h[4]));
        hd.biHeight = static_cast<std::int32_t>(U32(&h[8]));
        hd.biPlanes = U16(&h[12]);
        hd.biBitCount = U16(&h[14]);
        hd.biCompression = U32(&h[16]);
        hd.biSizeImage = U32(&h[20]);
        hd.biXPelsPerMeter = static_cast<std::int32_t>(U32(&h[24]));
        hd.biYPelsPerMeter = static_cast<std::int32_t>(U32(&h[28]));
        hd.biClrUsed = U32(&h[32]);
        hd.biClrImportant = U32(&h[36]);
    }
    return h;
}

// Refuses what the header says that cannot be read: the depth, the planes,
// the size and the compression.
void CheckHeader(const TBitmapInfoHeader& hd) {
    const int bits = hd.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        Invalid(std::to_string(bits) + " bits per pixel");
    if (hd.biPlanes != 1) Invalid(std::to_string(hd.biPlanes) + " planes");
    const std::int64_t width = hd.biWidth;
    const std::int64_t height = hd.biHeight < 0 ? -static_cast<std::int64_t>(hd.biHeight) : hd.biHeight;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        Invalid("impossible size " + std::to_string(hd.biWidth) + " x " + std::to_string(hd.biHeight));
    const bool bitFields = hd.biCompression == BI_BITFIELDS;
    if (hd.biCompression != BI_RGB && !(bitFields && (bits == 16 || bits == 32)))
        Invalid("compression " + std::to_string(hd.biCompression) + " with " + std::to_string(bits) +
                " bits per pixel is not supported");
}

// The red, green and blue masks: read for a bit-field image (from the
// header's bytes or the twelve after a 40-byte header), else the depth's own.
void ReadMasks(TStream& stream, TDibImage& dib, const std::vector<std::uint8_t>& h) {
    const int bits = dib.header.biBitCount;
    if (dib.header.biCompression == BI_BITFIELDS) {
        if (h.size() >= kInfoHeaderBytes + sizeof dib.masks) {
            dib.masks = {U32(&h[40]), U32(&h[44]), U32(&h[48])};
        } else {
            std::uint8_t m[12];
            Read(stream, m, sizeof m, "bit masks");
            dib.masks = {U32(m), U32(m + 4), U32(m + 8)};
        }
        if (!dib.masks[0] && !dib.masks[1] && !dib.masks[2]) Invalid("all bit masks are 0");
    } else if (bits == 16) {
        dib.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (bits == 32) {
        dib.masks = {0xFF0000, 0xFF00, 0xFF};
    }
}

// The colour table: as many entries as colours-used says (all 2^bits when it
// says 0 for 8 bits or fewer, and always for the oldest header, whose entries
// are three bytes).
void ReadColorTable(TStream& stream, TDibImage& dib) {
    const bool core = dib.header.biSize == kCoreHeaderBytes;
    const int bits = dib.header.biBitCount;
    std::uint32_t tableSize = dib.header.biClrUsed;
    if (core || (tableSize == 0 && bits <= 8)) tableSize = bits <= 8 ? (1u << bits) : 0;
    if (tableSize > kMaxTableEntries) Invalid(std::to_string(tableSize) + " colour table entries");
    const int entryBytes = core ? 3 : 4;
    std::vector<std::uint8_t> table(static_cast<std::size_t>(tableSize) * entryBytes);
    Read(stream, table.data(), static_cast<std::int64_t>(table.size()), "colour table");
    dib.colorTable.resize(tableSize);
    for (std::uint32_t i = 0; i < tableSize; ++i) {
        const std::uint8_t* e = &table[static_cast<std::size_t>(i) * entryBytes];
        dib.colorTable[i] = {e[0], e[1], e[2], core ? std::uint8_t{0} : e[3]};
    }
}

// Image-size bytes of pixels (the rows' own size when it says 0), each row
// padded to four bytes.
std::vector<std::uint8_t> ReadPixelData(TStream& stream, const TBitmapInfoHeader& hd, std::int64_t rowSize,
                                        std::int64_t height) {
    const std::int64_t needed = rowSize * height;
    const std::int64_t imageSize = hd.biSizeImage ? static_cast<std::int64_t>(hd.biSizeImage) : needed;
    if (imageSize < needed)
        Invalid("image size " + std::to_string(imageSize) + " is less than the " + std::to_string(needed) +
                " bytes the pixels need");
    const std::int64_t remaining = stream.Size() - stream.Position();
    if (imageSize > remaining)
        Invalid("the data ends inside the pixels (" + std::to_string(remaining) + " of " +
                std::to_string(imageSize) + " bytes)");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(imageSize));
    Read(stream, data.data(), imageSize, "pixels");
    return data;
}

// The rows, bottom row first unless the height is negative, into the
// picture's colours and, for a picture of table indices, the indices.
void DecodeRows(TDibImage& dib, const std::vector<std::uint8_t>& data, std::int64_t rowSize, bool topDown) {
    const int bits = dib.header.biBitCount;
    const int w = dib.pixels.Width(), ht = dib.pixels.Height();
    const std::uint32_t tableSize = static_cast<std::uint32_t>(dib.colorTable.size());
    std::vector<TColor> colours(tableSize);
    for (std::uint32_t i = 0; i < tableSize; ++i)
        colours[i] = RGB(dib.colorTable[i].rgbRed, dib.colorTable[i].rgbGreen, dib.colorTable[i].rgbBlue);
    if (bits <= 8) dib.indexes.resize(static_cast<std::size_t>(w) * ht);
    std::array<TColor, 256> colours256{};
    for (std::uint32_t i = 0; i < tableSize && i < 256; ++i) colours256[i] = colours[i];
    const Channel red(dib.masks[0]), green(dib.masks[1]), blue(dib.masks[2]);

    for (int y = 0; y < ht; ++y) {
        const std::uint8_t* src = data.data() + rowSize * (topDown ? y : ht - 1 - y);
        TColor* out = dib.pixels.Row(y);
        switch (bits) {
        case 8: {
            // The common case (the GIF engine hands over every frame this way):
            // one table lookup per pixel, with indices beyond the table black.
            std::uint8_t* idx = dib.indexes.data() + static_cast<std::size_t>(y) * w;
            std::memcpy(idx, src, static_cast<std::size_t>(w));
            for (int x = 0; x < w; ++x) out[x] = colours256[src[x]];
            break;
        }
        case 1: case 4: {
            std::uint8_t* idx = dib.indexes.data() + static_cast<std::size_t>(y) * w;
            const int perByte = 8 / bits, mask = (1 << bits) - 1;
            for (int x = 0; x < w; ++x) {
                int shift = 8 - bits * (x % perByte + 1);
                std::uint8_t i = static_cast<std::uint8_t>((src[x / perByte] >> shift) & mask);
                idx[x] = i;
                out[x] = i < tableSize ? colours[i] : clBlack;  // beyond the table: black
            }
            break;
        }
        case 16:
            for (int x = 0; x < w; ++x) {
                std::uint32_t p = U16(src + 2 * x);
                out[x] = RGB(red(p), green(p), blue(p));
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x) out[x] = RGB(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 32:
            for (int x = 0; x < w; ++x) {
                std::uint32_t p = U32(src + 4 * x);
                out[x] = RGB(red(p), green(p), blue(p));
            }
            break;
        }
    }
}

}  // namespace

TDibImage ReadDib(TStream& stream, bool withFileHeader) {
    TDibImage dib;
    if (withFileHeader) {
        std::uint8_t file[kFileHeaderBytes];
        Read(stream, file, sizeof file, "file header");
        if (file[0] != 'B' || file[1] != 'M') Invalid("no \"BM\" signature");
    }
    const std::vector<std::uint8_t> header = ReadInfoHeader(stream, dib);
    CheckHeader(dib.header);
    ReadMasks(stream, dib, header);
    ReadColorTable(stream, dib);

    const TBitmapInfoHeader& hd = dib.header;
    const int bits = hd.biBitCount;
    const bool topDown = hd.biHeight < 0;
    const int width = hd.biWidth;
    const int height = topDown ? -hd.biHeight : hd.biHeight;
    const std::int64_t rowSize = ((std::int64_t{width} * bits + 31) / 32) * 4;
    const std::vector<std::uint8_t> data = ReadPixelData(stream, hd, rowSize, height);

    dib.format = FormatOf(bits, dib.masks, hd.biCompression == BI_BITFIELDS);
    dib.pixels.Resize(width, height, clBlack);
    DecodeRows(dib, data, rowSize, topDown);
    return dib;
}

}  // namespace platform
