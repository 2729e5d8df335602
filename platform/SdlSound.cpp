/*
 * Plays one sound clip at a time through a single SDL audio device that is opened in that clip's
 * format. Play starts the audio subsystem the first time it is needed. It reopens the device only
 * when the clip's rate, sample format or channel count differ from the open device's, then swaps
 * the clip in under the device lock. SDL's audio thread calls Fill, which copies the clip's bytes,
 * loops them or pads with silence, and clears playing_ when a non-looping clip runs out. playing_
 * and durationMs_ sit under endLock_ with the ended_ condition, which is what IsPlaying and
 * WaitForEnd read.
 */
#include "SdlSound.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>

namespace platform {
namespace {

// Extra time a synchronous caller waits beyond the sound's own length before
// deciding that the device has stalled.
constexpr std::chrono::milliseconds kStallAllowance{2000};

// An IEEE float tag wins over the bit depth; otherwise 8 bits is unsigned, 16 is signed
// little-endian, and any other depth is taken as 32-bit signed. At 22050 Hz, 512 frames last about
// 23 ms; at 44100 Hz, 1024 frames also last about 23 ms.
SDL_AudioSpec SpecFor(const TWaveFormat& format) {
    SDL_AudioSpec spec{};
    spec.freq = static_cast<int>(format.SamplesPerSec);
    if (format.FormatTag == WAVE_FORMAT_IEEE_FLOAT) spec.format = AUDIO_F32LSB;
    else if (format.BitsPerSample == 8) spec.format = AUDIO_U8;
    else if (format.BitsPerSample == 16) spec.format = AUDIO_S16LSB;
    else spec.format = AUDIO_S32LSB;
    spec.channels = static_cast<Uint8>(format.Channels);
    // About 25 ms a buffer: short enough that a new sound cuts in at once.
    spec.samples = format.SamplesPerSec <= 24000 ? 512 : 1024;
    return spec;
}

class TSdlSound final : public TSoundBackend {
public:
    // Close runs first, so the device and its audio thread stop before the subsystem is quit; the
    // subsystem is quit only if this object started it.
    ~TSdlSound() override {
        Close();
        if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Returns false only when audio cannot start or the device will not open. A clip in a new
    // format closes the device, which cuts off the sound playing before it.
    bool Play(std::shared_ptr<const TSoundClip> clip) override {
        if (!StartAudio()) return false;
        const SDL_AudioSpec want = SpecFor(clip->Format);
        // The clip is compared with have_, the spec SDL granted; because no changes are allowed,
        // that spec is the one requested when the device opened.
        if (device_ == 0 || want.freq != have_.freq || want.format != have_.format ||
            want.channels != have_.channels) {
            Close();
            // No changes allowed: SDL converts for the hardware itself, and
            // what the callback is asked for is exactly the clip's bytes.
            SDL_AudioSpec wantWithCallback = want;
            wantWithCallback.callback = &TSdlSound::Fill;
            wantWithCallback.userdata = this;
            device_ = SDL_OpenAudioDevice(nullptr, 0, &wantWithCallback, &have_, 0);
            if (device_ == 0) return false;
        }
        std::shared_ptr<const TSoundClip> previous;
        SDL_LockAudioDevice(device_);
        previous = std::exchange(clip_, std::move(clip));
        position_ = 0;
        {
            std::lock_guard guard(endLock_);
            // An empty clip counts as ended at once, so WaitForEnd does not wait for it.
            playing_ = !clip_->Samples.empty();
            durationMs_ = clip_->DurationMs();
        }
        SDL_UnlockAudioDevice(device_);
        // A newly opened device starts paused, so this call starts it; on a device that is already
        // running it changes nothing.
        SDL_PauseAudioDevice(device_, 0);
        return true;  // previous is released here, outside the audio lock
    }

    // The device stays open and running; with no clip, Fill writes only silence. Anyone in
    // WaitForEnd is woken.
    void Stop() override {
        if (device_ == 0) return;
        std::shared_ptr<const TSoundClip> previous;
        SDL_LockAudioDevice(device_);
        previous = std::move(clip_);
        position_ = 0;
        MarkEnded();
        SDL_UnlockAudioDevice(device_);
    }

    bool IsPlaying() override {
        std::lock_guard guard(endLock_);
        return playing_;
    }

    // A looping clip never ends by itself, so this returns at once for one. Otherwise it waits for
    // playing_ to clear, at most the clip's length plus the allowance: a 1500 ms clip waits no
    // longer than 3500 ms.
    void WaitForEnd() override {
        std::unique_lock guard(endLock_);
        if (clip_ && clip_->Loop) return;
        ended_.wait_for(guard, std::chrono::milliseconds(durationMs_) + kStallAllowance,
                        [this] { return !playing_; });
    }

private:
    // The start is tried only once; after a failed start, every later Play returns false.
    bool StartAudio() {
        if (!tried_) {
            tried_ = true;
            started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        }
        return started_;
    }

    void Close() {
        if (device_ != 0) SDL_CloseAudioDevice(device_);  // joins the audio thread
        device_ = 0;
        clip_.reset();
        position_ = 0;
        MarkEnded();
    }

    // The flag is cleared under the lock, so a waiter's predicate sees false once it is woken.
    void MarkEnded() {
        {
            std::lock_guard guard(endLock_);
            playing_ = false;
        }
        ended_.notify_all();
    }

    // SDL's audio thread, with the device locked.
    static void SDLCALL Fill(void* user, Uint8* stream, int length) {
        // Example: the device asks for 4096 bytes and a non-looping clip has 1000 left. Fill
        // copies 1000 bytes, writes 3096 bytes of silence, then marks the sound ended.
        auto* self = static_cast<TSdlSound*>(user);
        const std::size_t want = static_cast<std::size_t>(length);
        std::size_t done = 0;
        const TSoundClip* clip = self->clip_.get();
        while (clip != nullptr && done < want) {
            const std::size_t left = clip->Samples.size() - self->position_;
            if (left == 0) {
                // An empty looping clip would wrap forever, so it is treated as finished.
                if (!clip->Loop || clip->Samples.empty()) break;
                self->position_ = 0;
                continue;
            }
            const std::size_t n = std::min(left, want - done);
            std::memcpy(stream + done, clip->Samples.data() + self->position_, n);
            self->position_ += n;
            done += n;
        }
        std::memset(stream + done, self->have_.silence, want - done);
        // SDL keeps calling Fill after the end with position_ still at the end; the exchange makes
        // sure only the first such call notifies.
        if (clip != nullptr && !clip->Loop && self->position_ == clip->Samples.size()) {
            bool wasPlaying;
            {
                std::lock_guard guard(self->endLock_);
                wasPlaying = std::exchange(self->playing_, false);
            }
            if (wasPlaying) self->ended_.notify_all();
        }
    }

    bool tried_ = false;
    bool started_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};

    // Read by the audio thread; changed only with the device locked.
    std::shared_ptr<const TSoundClip> clip_;
    std::size_t position_ = 0;

    std::mutex endLock_;
    std::condition_variable ended_;
    bool playing_ = false;
    std::uint32_t durationMs_ = 0;
};

}  // namespace

std::unique_ptr<TSoundBackend> CreateSdlSound() { return std::make_unique<TSdlSound>(); }

}  // namespace platform
