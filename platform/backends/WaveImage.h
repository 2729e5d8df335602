// Reading a RIFF/WAVE image: the format chunk and the first data chunk, and
// nothing else. Recordings carry chunks we have no use for ("fact", "LIST")
// and some carry stray bytes after their data, so the reader walks the chunk
// list rather than assuming a fixed layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// The PCM fields of the format chunk, as stored.
struct TWaveFormat {
    std::uint16_t FormatTag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t SamplesPerSec = 0;
    std::uint32_t AvgBytesPerSec = 0;
    std::uint16_t BlockAlign = 0;
    std::uint16_t BitsPerSample = 0;
    bool operator==(const TWaveFormat&) const = default;
};

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
inline constexpr std::uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;

struct TWaveImage {
    TWaveFormat Format;
    // The data chunk's samples, whole sample frames only; a view into the image.
    std::span<const std::uint8_t> Samples;
};

// The length the image claims for itself (RIFF size + 8), or 0 when the
// first 12 bytes are not a RIFF/WAVE header. Reads exactly 12 bytes.
std::size_t ClaimedWaveLength(const void* image);

// The playable content of an image of `bytes.size()` bytes, or nothing when
// the image is not a wave we can play: no RIFF/WAVE header, no format chunk
// before the data chunk, a format or data chunk running past the end, or a
// sample layout other than 8/16/32-bit integer or 32-bit float PCM. Whatever
// follows the first data chunk is never looked at. Never throws.
std::optional<TWaveImage> ReadWaveImage(std::span<const std::uint8_t> bytes);

}  // namespace platform
