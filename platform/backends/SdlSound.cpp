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

// An open device keeps SDL's audio thread feeding the card silence, a few
// milliseconds of the processor every second. A device that has had nothing
// to play for this long is closed; the next sound opens it again.
constexpr std::chrono::milliseconds kIdleClose{2000};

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
        {
            std::lock_guard guard(endLock_);
            quitting_ = true;
        }
        ended_.notify_all();
        if (closer_.joinable()) closer_.join();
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
        ended_.notify_all();  // the closer's idle time starts anew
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
            deviceOpen_ = true;
        }
        if (!closer_.joinable()) closer_ = std::thread([this] { CloseWhenIdle(); });
        return true;
    }

    // The closer's thread: asleep while the device is closed or playing; a
    // device silent for kIdleClose is closed here, where waiting for SDL to
    // join its audio thread stalls nobody.
    void CloseWhenIdle() {
        std::unique_lock guard(endLock_);
        for (;;) {
            ended_.wait(guard, [this] { return quitting_ || (deviceOpen_ && !playing_); });
            if (quitting_) return;
            if (ended_.wait_for(guard, kIdleClose, [this] { return quitting_ || playing_ || !deviceOpen_; }))
                continue;
            guard.unlock();
            {
                std::lock_guard device(deviceLock_);
                bool idle;
                {
                    std::lock_guard check(endLock_);
                    idle = !playing_ && !quitting_;
                }
                if (idle) Close();
            }
            guard.lock();
        }
    }

    void Close() {
        if (device_ != 0) SDL_CloseAudioDevice(device_);  // joins the audio thread
        device_ = 0;
        clip_.reset();
        position_ = 0;
        {
            std::lock_guard guard(endLock_);
            deviceOpen_ = false;
        }
        MarkEnded();
    }

    void MarkEnded() {
        {
            std::lock_guard guard(endLock_);
            playing_ = false;
        }
        ended_.notify_all();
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
            if (wasPlaying) self->ended_.notify_all();
        }
    }

    bool unavailable_ = false;
    bool started_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};

    // Read by the audio thread; changed only with the device locked.
    std::shared_ptr<const TSoundClip> clip_;
    std::size_t position_ = 0;

    // Opening and closing the device, against the closer's thread.
    std::mutex deviceLock_;
    std::thread closer_;

    std::mutex endLock_;
    std::condition_variable ended_;  // also wakes the closer
    bool playing_ = false;
    bool deviceOpen_ = false;
    bool quitting_ = false;
    std::uint32_t durationMs_ = 0;
};

}  // namespace

std::unique_ptr<TSoundBackend> CreateSdlSound() { return std::make_unique<TSdlSound>(); }

}  // namespace platform
