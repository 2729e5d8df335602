#include "platform/backends/SdlSound.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

// Extra time a synchronous caller waits beyond the sound's own length before
// deciding that the device has stalled.
constexpr std::chrono::milliseconds kStallAllowance{2000};

// How long the device stays open after the last sound ends. SDL's audio
// thread feeds the device silence as long as it is open, paused or not; a
// program with nothing to play should use no processor time at all, so the
// device is closed once nothing has played for this long (a sound soon after
// the last one still finds it open).
constexpr std::chrono::milliseconds kIdleClose{500};

// The device's one format, chosen to be the letters' own so that they reach
// it untouched; anything else is converted once, before it starts. One
// format for every sound means the device never has to be reopened, which
// would stall the caller while SDL joins its audio thread.
constexpr TWaveFormat kDeviceFormat{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16};

SDL_AudioFormat SdlFormat(const TWaveFormat& format) {
    if (format.FormatTag == WAVE_FORMAT_IEEE_FLOAT) return AUDIO_F32LSB;
    if (format.BitsPerSample == 8) return AUDIO_U8;
    if (format.BitsPerSample == 16) return AUDIO_S16LSB;
    return AUDIO_S32LSB;
}

// The clip in the device's format, or null when SDL cannot convert it.
std::shared_ptr<const TSoundClip> ForDevice(std::shared_ptr<const TSoundClip> clip) {
    if (clip->Format == kDeviceFormat) return clip;
    SDL_AudioStream* stream = SDL_NewAudioStream(
        SdlFormat(clip->Format), static_cast<Uint8>(clip->Format.Channels),
        static_cast<int>(clip->Format.SamplesPerSec), SdlFormat(kDeviceFormat),
        static_cast<Uint8>(kDeviceFormat.Channels), static_cast<int>(kDeviceFormat.SamplesPerSec));
    if (stream == nullptr) return nullptr;
    auto converted = std::make_shared<TSoundClip>();
    converted->Format = kDeviceFormat;
    converted->Loop = clip->Loop;
    bool ok = SDL_AudioStreamPut(stream, clip->Samples.data(), static_cast<int>(clip->Samples.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        converted->Samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, converted->Samples.data(), static_cast<int>(converted->Samples.size()));
        ok = got >= 0;
        converted->Samples.resize(ok ? static_cast<std::size_t>(got) : 0);
    }
    SDL_FreeAudioStream(stream);
    return ok ? std::move(converted) : nullptr;
}

class TSdlSound final : public TSoundBackend {
public:
    ~TSdlSound() override {
        if (closer_.joinable()) {
            {
                std::lock_guard guard(endLock_);
                quitting_ = true;
            }
            idle_.notify_all();
            closer_.join();
        }
        Close();
        if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Play(std::shared_ptr<const TSoundClip> clip) override {
        std::lock_guard device(deviceLock_);
        if (!OpenDevice()) return false;
        clip = ForDevice(std::move(clip));
        if (!clip) return false;
        std::shared_ptr<const TSoundClip> previous;
        SDL_LockAudioDevice(device_);
        previous = std::exchange(clip_, std::move(clip));
        position_ = 0;
        {
            std::lock_guard guard(endLock_);
            playing_ = !clip_->Samples.empty();
            durationMs_ = clip_->DurationMs();
        }
        idle_.notify_all();
        SDL_UnlockAudioDevice(device_);
        SDL_PauseAudioDevice(device_, 0);
        return true;  // previous is released here, outside the audio lock
    }

    void Stop() override {
        std::lock_guard device(deviceLock_);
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

    void WaitForEnd() override {
        std::unique_lock guard(endLock_);
        if (clip_ && clip_->Loop) return;
        ended_.wait_for(guard, std::chrono::milliseconds(durationMs_) + kStallAllowance,
                        [this] { return !playing_; });
    }

private:
    // Opens the device on first use. A machine without sound fails once and
    // is not asked again: every attempt costs time and the driver's own
    // complaints on the console.
    bool OpenDevice() {
        if (device_ != 0) return true;
        if (unavailable_) return false;
        unavailable_ = true;
        if (!started_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        started_ = true;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(kDeviceFormat.SamplesPerSec);
        want.format = SdlFormat(kDeviceFormat);
        want.channels = static_cast<Uint8>(kDeviceFormat.Channels);
        want.samples = 1024;  // about 23 ms: a new sound cuts in at once
        want.callback = &TSdlSound::Fill;
        want.userdata = this;
        // No changes allowed: SDL adapts to the hardware itself, and the
        // callback is asked for exactly the format the clips are in.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_, 0);
        if (device_ == 0) return false;
        unavailable_ = false;
        {
            std::lock_guard guard(endLock_);
            open_ = true;
        }
        if (!closer_.joinable()) closer_ = std::thread([this] { CloseWhenIdle(); });
        return true;
    }

    void Close() {
        if (device_ != 0) SDL_CloseAudioDevice(device_);  // joins the audio thread
        device_ = 0;
        clip_.reset();
        position_ = 0;
        {
            std::lock_guard guard(endLock_);
            open_ = false;
        }
        MarkEnded();
    }

    // The closer's thread: sleeps while a sound plays or the device is
    // closed, and closes the device once nothing has played for kIdleClose.
    void CloseWhenIdle() {
        std::unique_lock guard(endLock_);
        for (;;) {
            idle_.wait(guard, [this] { return quitting_ || (open_ && !playing_); });
            if (quitting_) return;
            if (idle_.wait_for(guard, kIdleClose, [this] { return quitting_ || playing_ || !open_; })) continue;
            // Closing joins SDL's audio thread, whose callback takes endLock_.
            guard.unlock();
            {
                std::lock_guard device(deviceLock_);
                bool idle;
                {
                    std::lock_guard check(endLock_);
                    idle = !playing_;
                }
                if (idle) Close();
            }
            guard.lock();
        }
    }

    void MarkEnded() {
        {
            std::lock_guard guard(endLock_);
            playing_ = false;
        }
        ended_.notify_all();
        idle_.notify_all();
    }

    // SDL's audio thread, with the device locked.
    static void SDLCALL Fill(void* user, Uint8* stream, int length) {
        auto* self = static_cast<TSdlSound*>(user);
        const std::size_t want = static_cast<std::size_t>(length);
        std::size_t done = 0;
        const TSoundClip* clip = self->clip_.get();
        while (clip != nullptr && done < want) {
            const std::size_t left = clip->Samples.size() - self->position_;
            if (left == 0) {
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
        if (clip != nullptr && !clip->Loop && self->position_ == clip->Samples.size()) {
            bool wasPlaying;
            {
                std::lock_guard guard(self->endLock_);
                wasPlaying = std::exchange(self->playing_, false);
            }
            if (wasPlaying) {
                self->ended_.notify_all();
                self->idle_.notify_all();
            }
        }
    }

    // Opening, closing, starting and stopping, between the caller and the closer.
    std::mutex deviceLock_;
    bool unavailable_ = false;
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
    bool open_ = false;      // the device is open
    bool quitting_ = false;  // the closer is to end
    std::condition_variable idle_;
    std::thread closer_;
};

}  // namespace

std::unique_ptr<TSoundBackend> CreateSdlSound() { return std::make_unique<TSdlSound>(); }

}  // namespace platform
