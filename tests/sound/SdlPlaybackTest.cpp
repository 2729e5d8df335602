// The real player on SDL's own drivers: the disk driver writes what the
// device is fed to a file, which shows the samples that would reach a
// loudspeaker; an unknown driver stands for a machine without sound.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "Greeting.h"
#include "Pronunciation.h"
#include "Sound.h"
#include "SoundTestSupport.h"
#include "SysUtils.h"

using namespace platform;
using namespace soundtest;

namespace {

class SdlPlayback : public ::testing::Test {
protected:
    void SetUp() override { SetSoundBackend(nullptr); }
    void TearDown() override {
        SetSoundBackend(nullptr);  // closes the device before the driver goes
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"})
            unsetenv(name);
        if (!output_.empty()) std::remove(output_.c_str());
    }

    // The disk driver, writing as fast as it is fed rather than in real time.
    void UseDiskDriver() {
        char path[] = "/tmp/lirvane_disk_audio_XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        output_ = path;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }

    // Plays to the end and closes the device, so the driver has written all.
    std::vector<std::uint8_t> Output(const std::function<void()>& play) {
        play();
        EXPECT_TRUE(SoundBackend().IsPlaying());
        SoundBackend().WaitForEnd();
        EXPECT_FALSE(SoundBackend().IsPlaying());
        SetSoundBackend(nullptr);
        std::ifstream file(output_, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    std::string output_;
};

TDateTime Noon() { return EncodeDateTime(2024, 3, 9, 12, 30, 0); }

bool Silent(auto begin, auto end) {
    return std::all_of(begin, end, [](std::uint8_t b) { return b == 0; });
}

// Where samples begin in output: a device may play silence while it opens,
// so the first sound can start a few buffers in. Found by the first
// non-silent byte, since the recordings themselves open with silence.
std::ptrdiff_t StartOf(const std::vector<std::uint8_t>& output, const std::vector<std::uint8_t>& samples) {
    const auto firstSound = [](const auto& bytes) {
        return std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; }) - bytes.begin();
    };
    return firstSound(output) - firstSound(samples);
}

// The device runs in the wave's own format, so the file holds the data chunk
// byte for byte, with nothing but silence before and after it.
void ExpectSamplesAmidSilence(const std::vector<std::uint8_t>& output, const std::vector<std::uint8_t>& samples) {
    const std::ptrdiff_t start = StartOf(output, samples);
    ASSERT_GE(start, 0);
    ASSERT_GE(output.size(), start + samples.size());
    EXPECT_TRUE(Silent(output.begin(), output.begin() + start));
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), output.begin() + start));
    EXPECT_TRUE(Silent(output.begin() + start + samples.size(), output.end()));
}

}  // namespace

TEST_F(SdlPlayback, ASpokenLetterReachesTheOutputSampleForSample) {
    UseDiskDriver();
    const auto output = Output([] { sound::SpeakLetter(15); });
    ExpectSamplesAmidSilence(output, LayoutSamples("LETTER_15"));
}

TEST_F(SdlPlayback, TheGreetingPlaysThroughADeviceAtItsOwnRate) {
    UseDiskDriver();
    SetNowSource(&Noon);
    const auto output = Output([] { sound::PlayGreeting(); });
    SetNowSource(nullptr);
    ExpectSamplesAmidSilence(output, LayoutSamples("GOOD_NOON"));
}

TEST_F(SdlPlayback, ASynchronousSoundHasBeenPlayedWhenTheCallReturns) {
    UseDiskDriver();
    const auto output = Output([] {
        EXPECT_TRUE(PlaySoundA("GOOD_NIGT", nullptr, SND_RESOURCE | SND_SYNC));
        EXPECT_FALSE(SoundBackend().IsPlaying());
        // Output() insists on a sound in progress; give it the next one.
        EXPECT_TRUE(PlaySoundA("GOOD_MORN", nullptr, SND_RESOURCE | SND_ASYNC));
    });
    const auto night = LayoutSamples("GOOD_NIGT");
    const auto morning = LayoutSamples("GOOD_MORN");
    const std::ptrdiff_t start = StartOf(output, night);
    ASSERT_GE(start, 0);
    ASSERT_GE(output.size(), start + night.size() + morning.size());
    EXPECT_TRUE(std::equal(night.begin(), night.end(), output.begin() + start));
    // Between the two, whatever silence the device played while we switched.
    const auto next = std::search(output.begin() + start + night.size(), output.end(), morning.begin(), morning.end());
    EXPECT_NE(next, output.end());
}

TEST_F(SdlPlayback, WithoutASoundDeviceNothingPlaysAndNothingBreaks) {
    setenv("SDL_AUDIODRIVER", "lirvane_no_such_driver", 1);
    sound::SpeakLetter(0);
    EXPECT_FALSE(sndPlaySoundA(WaveResource("LETTER_1").data(), SND_ASYNC | SND_MEMORY));
    EXPECT_FALSE(PlaySoundA("NO_SUCH_SOUND", nullptr, SND_RESOURCE | SND_ASYNC));
    EXPECT_FALSE(PlaySoundA("GOOD_MORN", nullptr, SND_RESOURCE | SND_SYNC));
    EXPECT_FALSE(SoundBackend().IsPlaying());
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
}
