// The seam between the player and whatever makes the sound: SDL audio in the
// program, a recorder in tests. A backend holds at most one sound; starting
// one ends the one before.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backends/WaveImage.h"

namespace platform {

// A sound ready to play. The player copies the samples out of the image, so
// what the caller does with its bytes afterwards cannot reach the sound card.
struct TSoundClip {
    TWaveFormat Format;
    std::vector<std::uint8_t> Samples;
    bool Loop = false;

    // Playing time in milliseconds, rounded down.
    std::uint32_t DurationMs() const;
};

class TSoundBackend {
public:
    virtual ~TSoundBackend() = default;
    // Ends the current sound and starts this one; returns at once. False when
    // it cannot be played (no device, format refused).
    virtual bool Play(std::shared_ptr<const TSoundClip> clip) = 0;
    // Ends the current sound, if any.
    virtual void Stop() = 0;
    // True while a sound is still being heard.
    virtual bool IsPlaying() = 0;
    // Blocks until the current sound has been heard to its end.
    virtual void WaitForEnd() = 0;
};

// The backend in force; the SDL backend unless another was installed.
TSoundBackend& SoundBackend();
// Installs a backend (null: a fresh SDL backend on next use). The old one is
// destroyed, which silences it.
void SetSoundBackend(std::unique_ptr<TSoundBackend> backend);

}  // namespace platform
