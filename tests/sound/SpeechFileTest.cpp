// A word's recording decodes to what an independent decoder makes of it, any
// Opus file plays as mono at 48 kHz, a damaged one plays nothing, and the
// cache keeps what it decoded. Fixtures: tests/data/sound/make_fixtures.sh.
#include "sound/SpeechFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "sound/SpeechCache.h"
#include "tests/sound/SoundTestSupport.h"

using namespace sound;

namespace {

// Folder of every word recording, under the source tree that LIRVANE_SOURCE_DIR names.
const std::filesystem::path kSpeech = std::filesystem::path(LIRVANE_SOURCE_DIR) / "assets" / "reading" / "speech";

// The whole file as bytes; a missing file gives an empty vector.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Reads the clip's bytes as little-endian signed 16-bit samples; an odd last byte is dropped by
// the halving.
std::vector<std::int16_t> Samples(const platform::TSoundClip& clip) {
    std::vector<std::int16_t> samples(clip.Samples.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(clip.Samples[2 * i] | (clip.Samples[2 * i + 1] << 8));
    return samples;
}

// Mono at 48000 Hz, 16-bit: 48000 samples × 2 bytes gives 96000 bytes a second.
const platform::TWaveFormat kSpeechFormat{platform::WAVE_FORMAT_PCM, 1, 48000, 96000, 2, 16};

}  // namespace

TEST(SpeechFile, AWordDecodesToWhatOpusdecMakesOfIt) {
    const auto clip = LoadSpeech("sound/word_γη.opus");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Format, kSpeechFormat);
    const std::vector<std::uint8_t> raw = ReadBytes("sound/word_γη_opusdec.raw");
    // 38522 bytes are 19261 samples, about 401 ms at 48 kHz.
    ASSERT_EQ(raw.size(), 38522u);
    // Both start after the stream's pre-skip and end at its last granule; the
    // samples differ at most by the two decoders' rounding.
    ASSERT_EQ(clip->Samples.size(), raw.size());
    const std::vector<std::int16_t> ours = Samples(*clip);
    int worst = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const int theirs = static_cast<std::int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
        worst = std::max(worst, std::abs(ours[i] - theirs));
    }
    // One step either way is allowed for rounding; any larger gap fails.
    EXPECT_LE(worst, 1);
}

TEST(SpeechFile, EveryWordsRecordingDecodesToBetweenATenthAndThreeSeconds) {
    int words = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSpeech)) {
        SCOPED_TRACE(entry.path().filename().string());
        const auto clip = LoadSpeech(entry.path().string());
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Format, kSpeechFormat);
        EXPECT_GE(clip->DurationMs(), 100u);
        EXPECT_LE(clip->DurationMs(), 3000u);
        ++words;
    }
    // At least 300 files must be found, so an empty or misplaced folder fails instead of passing
    // with nothing checked.
    EXPECT_GE(words, 300);
}

TEST(SpeechFile, StereoIsMixedToMonoAtItsExactLength) {
    // 0.1 s: 440 Hz on the left, 660 Hz on the right.
    const auto clip = LoadSpeech("sound/tone_stereo.opus");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Format, kSpeechFormat);
    // 0.1 s at 48000 Hz is 4800 samples of two bytes each.
    EXPECT_EQ(clip->Samples.size(), 4800u * 2);
    const std::vector<std::int16_t> samples = Samples(*clip);
    // The peak must pass 8000, so the mix to mono did not come out near silent.
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 8000);
}

TEST(SpeechFile, WhatIsNoPlayableOpusStreamGivesNoSound) {
    const std::vector<std::uint8_t> word = ReadBytes("sound/word_γη.opus");
    ASSERT_GT(word.size(), 1000u);
    std::vector<std::uint8_t> headerless(word);
    headerless[28] ^= 0xFF;  // "OpusHead" made something else
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"a wave file", ReadBytes("sound/tone_u8_stereo_list.wav")},
        {"the first 60 bytes, headers cut", {word.begin(), word.begin() + 60}},
        {"a broken identification header", headerless},
        {"21 seconds, past a word's longest", ReadBytes("sound/silence_21s.opus")},
    };
    // DecodeSpeech must give null for each case, and LoadSpeech the same for a path that does not
    // exist.
    for (const Case& k : cases) EXPECT_EQ(DecodeSpeech(k.bytes), nullptr) << k.what;
    EXPECT_EQ(LoadSpeech("sound/no such file.opus"), nullptr);
}

TEST(SpeechFile, AWordNamesAFileInsideTheSpeechFolderOnly) {
    EXPECT_TRUE(SpeechFile("μαμά").ends_with("reading/speech/μαμά.opus")) << SpeechFile("μαμά");
    // Empty words, parent steps, either slash and a leading dot all give an empty path.
    for (const char* word : {"", "../words", "a/b", "a\\b", ".hidden"}) EXPECT_EQ(SpeechFile(word), "") << word;
}

namespace {

// Fixture whose lookup counts, per word, how often the cache asked for a path; γη maps to a real
// recording, νερό to a wave file that is no Opus stream, and any other word to a missing file.
class SpeechCache : public soundtest::RecordedSound {
protected:
    // γη is found, νερό has a damaged file, μαμά none.
    TSpeechCache cache{[this](const std::string& word) {
        ++lookups[word];
        if (word == "γη") return std::string("sound/word_γη.opus");
        if (word == "νερό") return std::string("sound/tone_u8_stereo_list.wav");
        return std::string("sound/no such file.opus");
    }};
    std::map<std::string, int> lookups;
};

}  // namespace

TEST_F(SpeechCache, AWordIsDecodedOnceAndPlayedAsKept) {
    const auto first = cache.Get("γη");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(cache.Play("γη"));
    EXPECT_TRUE(cache.Play("γη"));
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 2u);
    // Pointer equality: both plays share the one decoded clip.
    EXPECT_EQ(started[0].Clip, first);  // the kept clip itself, not a copy
    EXPECT_EQ(started[1].Clip, first);
    EXPECT_EQ(lookups["γη"], 1);
}

TEST_F(SpeechCache, AWordWithoutAPlayableRecordingIsSilentAndLookedForOnce) {
    for (const char* word : {"νερό", "μαμά"}) {
        EXPECT_FALSE(cache.Play(word)) << word;
        EXPECT_FALSE(cache.Play(word)) << word;
        // A failed word is remembered, so the second Play does not look it up again.
        EXPECT_EQ(lookups[word], 1) << word;
    }
    EXPECT_TRUE(recorder->Started().empty());
}

TEST_F(SpeechCache, KeepOnlyDecodesTheRoundsWordsAndLetsTheOthersGo) {
    cache.Get("νερό");
    cache.KeepOnly({"γη", "μαμά"});
    // Two entries, the missing μαμά counting as one since it was looked up.
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(lookups["γη"], 1);
    EXPECT_EQ(lookups["μαμά"], 1);
    cache.Get("νερό");
    // KeepOnly dropped νερό, so Get has to look it up a second time.
    EXPECT_EQ(lookups["νερό"], 2);  // let go, so looked for again
    EXPECT_TRUE(cache.Play("γη"));
    // γη was kept, so playing it needs no further lookup.
    EXPECT_EQ(lookups["γη"], 1);
}
