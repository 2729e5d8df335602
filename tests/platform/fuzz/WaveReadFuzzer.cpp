// Reads arbitrary bytes as a RIFF/WAVE image, as the sound layer does before
// it plays one: the claimed length, then the format and the samples. The
// reader never throws; what it hands back must lie inside the bytes given.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/backends/WaveImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 12) platform::ClaimedWaveLength(data);
    const auto wave = platform::ReadWaveImage(std::span<const std::uint8_t>(data, size));
    if (wave && !wave->Samples.empty()) {
        const std::uint8_t* first = wave->Samples.data();
        if (first < data || first + wave->Samples.size() > data + size) std::abort();
        // Touch every sample byte, so that a view past the input is caught.
        volatile std::uint8_t sum = 0;
        for (std::uint8_t b : wave->Samples) sum = static_cast<std::uint8_t>(sum + b);
    }
    return 0;
}
