// A sound card that only takes notes: every sound started, with its samples,
// format and the moment (of the platform's clock) it started and ended.
// Tests install it to observe what the program would have played.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/backends/SoundBackend.h"

namespace platform {

class THeadlessSound : public TSoundBackend {
public:
    struct TRecord {
        std::shared_ptr<const TSoundClip> Clip;
        std::uint32_t StartedAt = 0;
        // Set when another sound or a stop cut it off; a sound that played to
        // its end keeps it empty.
        std::optional<std::uint32_t> StoppedAt;
    };

    bool Play(std::shared_ptr<const TSoundClip> clip) override;
    void Stop() override;
    // Judged by the platform's clock: a sound lasts its duration from its
    // start unless it loops or was stopped.
    bool IsPlaying() override;
    // Returns at once: nothing real is waiting to be heard.
    void WaitForEnd() override {}

    // Every sound started, oldest first.
    std::vector<TRecord> Started();
    void Clear();

private:
    bool PlayingLocked(std::uint32_t now) const;

    std::mutex lock_;
    std::vector<TRecord> started_;
};

// Installs a fresh recorder as the backend and returns it (owned by the
// player; valid until the next backend is installed).
THeadlessSound& UseHeadlessSound();

}  // namespace platform
