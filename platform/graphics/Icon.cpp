/*
 * Decodes one icon image from raw resource bytes into top-down ARGB pixels. It checks the size,
 * depth and data length before reading any pixel, and raises EInvalidGraphic when a check fails.
 * LoadIconResource finds the group's first image by number and decodes it.
 */
#include "platform/graphics/Icon.h"

#include <string>

#include "platform/core/Resources.h"
#include "platform/core/SysUtils.h"

namespace platform {
namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

[[noreturn]] void Invalid(const std::string& why) { throw EInvalidGraphic("Icon image is not valid: " + why); }

}  // namespace

TIconImage DecodeIconImage(const std::uint8_t* data, std::int64_t size) {
    if (size < 40 || U32(data) < 40 || U32(data) > size) Invalid("no bitmap header");
    const std::uint32_t headerSize = U32(data);
    const int width = static_cast<int>(U32(data + 4));
    const int doubledHeight = static_cast<int>(U32(data + 8));
    const int bits = U16(data + 14);
    const std::uint32_t colours = U32(data + 32);
    // The stored height counts colour rows and mask rows together, so a stored 32 means 16 rows.
    const int height = doubledHeight / 2;
    if (width < 1 || height < 1 || width > 1024 || height > 1024) Invalid("impossible size");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) Invalid("unsupported bit depth");
    // When no colour count is given, the table is full: 4 bits gives 16 entries.
    const std::int64_t tableSize = bits <= 8 ? (colours ? colours : (1u << bits)) : 0;
    // Rows are padded to 4 bytes. For example, 20 pixels at 4 bits is 80 bits, rounded up to 96
    // bits, which is 12 bytes; their mask row is 4 bytes.
    const std::int64_t xorRow = ((static_cast<std::int64_t>(width) * bits + 31) / 32) * 4;
    const std::int64_t andRow = ((width + 31) / 32) * 4;
    const std::int64_t tableStart = headerSize;
    const std::int64_t xorStart = tableStart + tableSize * 4;
    const std::int64_t andStart = xorStart + xorRow * height;
    if (tableSize > 256 || andStart + andRow * height > size) Invalid("the data is shorter than its header says");

    TIconImage image;
    image.width = width;
    image.height = height;
    image.argb.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Stored rows run bottom up, so output row y reads stored row height - 1 - y.
        const std::uint8_t* xr = data + xorStart + xorRow * (height - 1 - y);
        const std::uint8_t* ar = data + andStart + andRow * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = 0;
            if (bits <= 8) {
                const int perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 is the upper
                // nibble.
                const int index = (xr[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1 << bits) - 1);
                if (index < tableSize) {
                    const std::uint8_t* e = data + tableStart + 4 * index;
                    // Table entries hold blue, green and red in that order. An index past the
                    // table gives opaque black.
                    argb = 0xFF000000u | (e[2] << 16) | (e[1] << 8) | e[0];
                } else {
                    argb = 0xFF000000u;
                }
            } else if (bits == 24) {
                argb = 0xFF000000u | (xr[3 * x + 2] << 16) | (xr[3 * x + 1] << 8) | xr[3 * x];
            } else {
                argb = U32(xr + 4 * x);
            }
            if (ar[x / 8] & (0x80 >> (x % 8))) argb = 0;  // the AND mask marks see-through pixels
            image.argb[static_cast<std::size_t>(y) * width + x] = argb;
        }
    }
    return image;
}

TIconImage LoadIconResource(std::string_view groupName) {
    const TResource* group = FindResource(groupName, RT_GROUP_ICON);
    if (!group || group->size < 6 + 14) return {};
    const std::uint8_t* d = group->data;
    if (U16(d + 4) < 1) return {};
    // The image number sits at offset 12 of the first 14-byte entry after the 6-byte group header.
    // It is looked up as plain digits first, then with a # prefix.
    const int id = U16(d + 6 + 12);
    const std::string name = std::to_string(id);
    const TResource* icon = FindResource(name, RT_ICON);
    if (!icon) icon = FindResource("#" + name, RT_ICON);
    if (!icon) return {};
    return DecodeIconImage(icon->data, icon->size);
}

}  // namespace platform
