#include "platform/backends/Sound.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/backends/SoundBackend.h"
#include "platform/backends/WaveImage.h"
#include "platform/core/SysUtils.h"

namespace platform {
namespace {

// The alert played for a sound that cannot be found: a short soft beep,
// made here so that it exists whatever assets the program carries.
std::shared_ptr<const TSoundClip> AlertSound() {
    static const std::shared_ptr<const TSoundClip> alert = [] {
        constexpr std::uint32_t kRate = 22050;
        constexpr double kPitch = 880.0;
        constexpr int kSamples = kRate * 150 / 1000;
        constexpr int kFade = kRate * 5 / 1000;  // avoids clicks at both ends
        constexpr double kLevel = 0.25 * 32767;
        auto clip = std::make_shared<TSoundClip>();
        clip->Format = {WAVE_FORMAT_PCM, 1, kRate, kRate * 2, 2, 16};
        clip->Samples.reserve(kSamples * 2);
        for (int i = 0; i < kSamples; ++i) {
            const double envelope = std::min({1.0, double(i) / kFade, double(kSamples - 1 - i) / kFade});
            const double value = kLevel * envelope * std::sin(2 * std::numbers::pi * kPitch * i / kRate);
            const auto sample = static_cast<std::int16_t>(std::lround(value));
            clip->Samples.push_back(static_cast<std::uint8_t>(sample & 0xFF));
            clip->Samples.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
        }
        return clip;
    }();
    return alert;
}

bool Start(std::shared_ptr<const TSoundClip> clip, unsigned flags) {
    if ((flags & SND_LOOP) && !clip->Loop) {
        auto looping = std::make_shared<TSoundClip>(*clip);
        looping->Loop = true;
        clip = std::move(looping);
    }
    TSoundBackend& backend = SoundBackend();
    if (!backend.Play(std::move(clip))) return false;
    if (!(flags & (SND_ASYNC | SND_LOOP))) backend.WaitForEnd();
    return true;
}

bool PlayImage(std::span<const std::uint8_t> bytes, unsigned flags) {
    const std::optional<TWaveImage> wave = ReadWaveImage(bytes);
    if (!wave) return false;
    auto clip = std::make_shared<TSoundClip>();
    clip->Format = wave->Format;
    clip->Samples.assign(wave->Samples.begin(), wave->Samples.end());
    return Start(std::move(clip), flags);
}

bool NotFound(unsigned flags) {
    return (flags & SND_NODEFAULT) ? false : Start(AlertSound(), flags);
}

bool PlayMemory(const void* image, unsigned flags) {
    std::size_t length = ClaimedWaveLength(image);
    if (length == 0) return false;
    // Inside one of our resources the true length is known: a damaged size
    // field must not carry the reader past the resource.
    if (const TResource* holder = FindResourceAt(image)) {
        const auto* start = static_cast<const std::uint8_t*>(image);
        length = std::min<std::size_t>(length, static_cast<std::size_t>(holder->data + holder->size - start));
    }
    return PlayImage({static_cast<const std::uint8_t*>(image), length}, flags);
}

bool PlayResource(const char* name, HMODULE module, unsigned flags) {
    HRSRC info = FindResourceA(module, name, "WAVE");
    HGLOBAL data = info ? LoadResource(module, info) : nullptr;
    const void* bytes = data ? LockResource(data) : nullptr;
    if (bytes == nullptr) return NotFound(flags);
    const auto size = static_cast<std::size_t>(SizeofResource(module, info));
    const bool started = PlayImage({static_cast<const std::uint8_t*>(bytes), size}, flags);
    FreeResource(data);
    return started;
}

bool PlayFile(const char* path, unsigned flags) {
    if (!FileExists(path)) return NotFound(flags);
    std::ifstream file(NativePath(path), std::ios::binary);
    if (!file) return NotFound(flags);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    return PlayImage(bytes, flags);
}

}  // namespace

bool PlaySoundA(const char* sound, HMODULE module, unsigned flags) {
    try {
        TSoundBackend& backend = SoundBackend();
        if (sound == nullptr) {
            backend.Stop();
            return true;
        }
        if ((flags & SND_NOSTOP) && backend.IsPlaying()) return false;
        if ((flags & SND_RESOURCE) == SND_RESOURCE) return PlayResource(sound, module, flags);
        if (flags & SND_MEMORY) return PlayMemory(sound, flags);
        return PlayFile(sound, flags);
    } catch (const std::exception&) {
        // Sound is a courtesy: running out of memory for a copy of the
        // samples must not reach the window's handlers.
        return false;
    }
}

bool sndPlaySoundA(const void* sound, unsigned flags) {
    // No module to look in here, so the resource bit is not one of its flags.
    constexpr unsigned kResourceBit = SND_RESOURCE & ~SND_MEMORY;
    return PlaySoundA(static_cast<const char*>(sound), nullptr, flags & ~kResourceBit);
}

}  // namespace platform
