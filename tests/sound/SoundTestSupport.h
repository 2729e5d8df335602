// What the sound tests share: the recorder installed on a virtual clock, and
// the samples of a recording located by the fixed layout of the program's
// waves rather than by the reader under test.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backends/HeadlessSound.h"
#include "platform/core/Resources.h"
#include "platform/core/TimeSource.h"

namespace soundtest {

inline std::span<const std::uint8_t> WaveResource(std::string_view name) {
    const platform::TResource* r = platform::FindResource(name, "WAVE");
    if (r == nullptr) return {};
    return {r->data, static_cast<std::size_t>(r->size)};
}

// Letters hold their samples from byte 56 to the end; greetings from byte 44,
// and three of them carry 8 stray bytes after the data chunk.
inline std::vector<std::uint8_t> LayoutSamples(std::string_view name) {
    const auto bytes = WaveResource(name);
    if (bytes.empty()) return {};
    if (name.starts_with("LETTER_")) return {bytes.begin() + 56, bytes.end()};
    const std::size_t trailing = name == "GOOD_NIGT" || name.starts_with("FEEDBACK_") ? 0 : 8;
    return {bytes.begin() + 44, bytes.end() - trailing};
}

inline std::vector<std::uint8_t> Bytes(const platform::THeadlessSound::TRecord& r) {
    return r.Clip->Samples;
}

// Each test starts with an empty recorder and a clock at zero.
class RecordedSound : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetTimeSource(&clock);
        recorder = &platform::UseHeadlessSound();
    }
    void TearDown() override {
        platform::SetSoundBackend(nullptr);
        platform::SetTimeSource(nullptr);
    }

    platform::TVirtualClock clock;
    platform::THeadlessSound* recorder = nullptr;
};

}  // namespace soundtest
