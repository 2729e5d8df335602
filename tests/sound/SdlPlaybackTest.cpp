// The real player on SDL's own drivers: the disk driver writes what the
// device is fed to a file, which shows the samples that would reach a
// loudspeaker; an unknown driver stands for a machine without sound.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/backends/Sound.h"
#include "platform/core/SysUtils.h"
#include "sound/Greeting.h"
#include "sound/Pronunciation.h"
#include "tests/sound/SoundTestSupport.h"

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

// The device runs in the letters' own format, so the file holds a letter's
// data chunk byte for byte, with nothing but silence before and after it.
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

std::vector<double> Samples16(const std::vector<std::uint8_t>& bytes) {
    std::vector<double> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return out;
}

TEST_F(SdlPlayback, TheGreetingIsConvertedToTheDeviceRateFaithfully) {
    UseDiskDriver();
    SetNowSource(&Noon);
    const auto output = Samples16(Output([] { sound::PlayGreeting(); }));
    SetNowSource(nullptr);
    const auto greeting = Samples16(LayoutSamples("GOOD_NOON"));
    // At twice the rate, every other output sample should retrace the
    // greeting, give or take the resampling filter's delay.
    const auto firstSound = [](const std::vector<double>& s) {
        return static_cast<std::ptrdiff_t>(std::find_if(s.begin(), s.end(), [](double v) { return v != 0; }) - s.begin());
    };
    const std::ptrdiff_t base = firstSound(output) - 2 * firstSound(greeting);
    double best = 0;
    for (std::ptrdiff_t lag = -64; lag <= 64; ++lag) {
        double gg = 0, oo = 0, go = 0;
        for (std::size_t n = 0; n < greeting.size(); ++n) {
            const std::ptrdiff_t k = base + lag + 2 * static_cast<std::ptrdiff_t>(n);
            const double o = k >= 0 && k < static_cast<std::ptrdiff_t>(output.size()) ? output[k] : 0;
            gg += greeting[n] * greeting[n];
            oo += o * o;
            go += greeting[n] * o;
        }
        if (gg > 0 && oo > 0) best = std::max(best, go / std::sqrt(gg * oo));
    }
    EXPECT_GT(best, 0.99);
}

TEST_F(SdlPlayback, ASynchronousSoundHasBeenPlayedWhenTheCallReturns) {
    UseDiskDriver();
    const auto output = Output([] {
        EXPECT_TRUE(PlaySoundA("LETTER_15", nullptr, SND_RESOURCE | SND_SYNC));
        EXPECT_FALSE(SoundBackend().IsPlaying());
        // Output() insists on a sound in progress; give it the next one.
        EXPECT_TRUE(PlaySoundA("LETTER_13", nullptr, SND_RESOURCE | SND_ASYNC));
    });
    const auto first = LayoutSamples("LETTER_15");
    const auto second = LayoutSamples("LETTER_13");
    const std::ptrdiff_t start = StartOf(output, first);
    ASSERT_GE(start, 0);
    ASSERT_GE(output.size(), start + first.size() + second.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), output.begin() + start));
    // Between the two, whatever silence the device played while we went on.
    const auto next = std::search(output.begin() + start + first.size(), output.end(), second.begin(), second.end());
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

namespace {
// Whether SDL's audio thread, which feeds an open device, is running.
bool AudioThreadRunning() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudio", 0) == 0) return true;
    }
    return false;
}
}  // namespace

TEST_F(SdlPlayback, AnIdleDeviceIsClosedAndTheNextSoundOpensItAgain) {
    UseDiskDriver();
    EXPECT_TRUE(PlaySoundA("LETTER_15", nullptr, SND_RESOURCE | SND_SYNC));
    EXPECT_TRUE(AudioThreadRunning());
    // Nothing plays now: the device is closed soon after, its thread gone.
    for (int i = 0; i < 100 && AudioThreadRunning(); ++i) usleep(50000);
    ASSERT_FALSE(AudioThreadRunning());
    // The disk driver starts its file again on opening: the next sound is all of it.
    const auto output = Output([] { EXPECT_TRUE(PlaySoundA("LETTER_13", nullptr, SND_RESOURCE | SND_ASYNC)); });
    ExpectSamplesAmidSilence(output, LayoutSamples("LETTER_13"));
}
