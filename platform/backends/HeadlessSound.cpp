/*
 * Records each sound started instead of playing it: Play closes any running record and appends a
 * new one, Stop closes the running record, and IsPlaying judges the last record against the
 * platform's clock. Each method reads the clock before taking lock_, which guards the one shared
 * vector.
 */
#include "platform/backends/HeadlessSound.h"

#include "platform/core/TimeSource.h"

namespace platform {

bool THeadlessSound::Play(std::shared_ptr<const TSoundClip> clip) {
    const std::uint32_t now = TimeSource().Milliseconds();
    std::lock_guard guard(lock_);
    // A sound still running when the next one starts gets StoppedAt; one that already ran its full
    // length is left without it.
    if (PlayingLocked(now)) started_.back().StoppedAt = now;
    started_.push_back({std::move(clip), now, std::nullopt});
    return true;
}

void THeadlessSound::Stop() {
    const std::uint32_t now = TimeSource().Milliseconds();
    std::lock_guard guard(lock_);
    if (PlayingLocked(now)) started_.back().StoppedAt = now;
}

bool THeadlessSound::IsPlaying() {
    const std::uint32_t now = TimeSource().Milliseconds();
    std::lock_guard guard(lock_);
    return PlayingLocked(now);
}

bool THeadlessSound::PlayingLocked(std::uint32_t now) const {
    if (started_.empty()) return false;
    const TRecord& last = started_.back();
    if (last.StoppedAt) return false;
    // Unsigned difference, so a wrapped clock still measures correctly.
    return last.Clip->Loop || now - last.StartedAt < last.Clip->DurationMs();
}

std::vector<THeadlessSound::TRecord> THeadlessSound::Started() {
    std::lock_guard guard(lock_);
    return started_;
}

void THeadlessSound::Clear() {
    std::lock_guard guard(lock_);
    started_.clear();
}

THeadlessSound& UseHeadlessSound() {
    // The returned reference stays valid after the unique_ptr is moved away, because the backend
    // takes the same heap object.
    auto recorder = std::make_unique<THeadlessSound>();
    THeadlessSound& ref = *recorder;
    SetSoundBackend(std::move(recorder));
    return ref;
}

}  // namespace platform
