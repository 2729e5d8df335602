/*
 * Parses little-endian RIFF/WAVE bytes: ClaimedWaveLength reads only the 12-byte header, while
 * ReadWaveImage walks the chunk list from offset 12. It takes the first "fmt " chunk and returns a
 * view of the first "data" chunk once that format passes Playable. Every offset is checked against
 * an end: the smaller of the given length and the RIFF size plus 8.
 */
#include "platform/backends/WaveImage.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr std::size_t kRiffHeader = 12;
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFormatFields = 16;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
bool Is(const std::uint8_t* p, const char (&id)[5]) { return std::memcmp(p, id, 4) == 0; }

// BlockAlign must equal the channel count times the bytes per sample (2 channels of 16 bits gives
// 4), so it is never zero when the data chunk is trimmed below.
bool Playable(const TWaveFormat& f) {
    const bool integer = f.FormatTag == WAVE_FORMAT_PCM &&
                         (f.BitsPerSample == 8 || f.BitsPerSample == 16 || f.BitsPerSample == 32);
    const bool floating = f.FormatTag == WAVE_FORMAT_IEEE_FLOAT && f.BitsPerSample == 32;
    return (integer || floating) && f.Channels >= 1 && f.Channels <= 8 && f.SamplesPerSec > 0 &&
           f.BlockAlign == f.Channels * (f.BitsPerSample / 8);
}

}  // namespace

std::size_t ClaimedWaveLength(const void* image) {
    const auto* p = static_cast<const std::uint8_t*>(image);
    if (p == nullptr || !Is(p, "RIFF") || !Is(p + 8, "WAVE")) return 0;
    // The size field counts the bytes after "RIFF" and the field itself, so a field of 36 gives a
    // 44-byte image.
    return static_cast<std::size_t>(U32(p + 4)) + kChunkHeader;
}

std::optional<TWaveImage> ReadWaveImage(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kRiffHeader) return std::nullopt;
    const std::uint8_t* base = bytes.data();
    if (!Is(base, "RIFF") || !Is(base + 8, "WAVE")) return std::nullopt;
    // The RIFF size bounds the walk, and the bytes we were given bound it too.
    const std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t{U32(base + 4)} + kChunkHeader);
    if (end < kRiffHeader) return std::nullopt;

    std::optional<TWaveFormat> format;
    std::size_t pos = kRiffHeader;
    // Runs while a whole chunk header fits; pos never passes end, so the subtraction cannot wrap.
    while (end - pos >= kChunkHeader) {
        const std::uint8_t* chunk = base + pos;
        const std::size_t length = U32(chunk + 4);
        const std::size_t body = pos + kChunkHeader;
        // A chunk that runs past the end: damaged, and nothing after it can be trusted.
        if (length > end - body) return std::nullopt;
        if (Is(chunk, "fmt ") && !format) {
            if (length < kFormatFields) return std::nullopt;
            const std::uint8_t* f = base + body;
            format = TWaveFormat{U16(f), U16(f + 2), U32(f + 4), U32(f + 8), U16(f + 12), U16(f + 14)};
        } else if (Is(chunk, "data")) {
            if (!format || !Playable(*format)) return std::nullopt;
            // A trailing partial frame is dropped: a length of 10 with a BlockAlign of 4 keeps 8
            // bytes.
            const std::size_t whole = length - length % format->BlockAlign;
            return TWaveImage{*format, bytes.subspan(body, whole)};
        }
        // Chunks are padded to an even length; the pad byte may be the last one.
        pos = body + length + (length & 1);
        // A pad byte past the end means that no further chunk header can follow.
        if (pos > end) break;
    }
    return std::nullopt;
}

}  // namespace platform
