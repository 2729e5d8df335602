/*
 * Checks sound::SpeakLetter against the recorder: it plays a letter's wave resource by name and
 * leaves the name, module, resource handles and sample pointer of its last lookup in public
 * variables. One letter cuts off the letter or greeting before it, and a missing recording changes
 * only the name and the info handle.
 */
#include "sound/Pronunciation.h"

#include "platform/core/SysUtils.h"
#include "sound/Greeting.h"
#include "tests/sound/SoundTestSupport.h"

using namespace platform;
using namespace soundtest;

namespace {

using Pronunciation = RecordedSound;

// 19:00 falls in the evening band, so the greeting played is GOOD_EVEN.
TDateTime Evening() { return EncodeDateTime(2024, 3, 9, 19, 0, 0); }

}  // namespace

TEST_F(Pronunciation, EachLetterSpeaksItsOwnRecordingFromTheFirstSample) {
    for (int i = 0; i < 24; ++i) {
        const std::string name = "LETTER_" + std::to_string(i);
        SCOPED_TRACE(name);
        recorder->Clear();
        sound::SpeakLetter(i);
        EXPECT_EQ(sound::SoundName, name);
        EXPECT_EQ(sound::SoundModule, nullptr);
        // The pointer is the resource's own data, not a copy of it.
        EXPECT_EQ(sound::SoundBytes, WaveResource(name).data());
        const auto started = recorder->Started();
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(Bytes(started[0]), LayoutSamples(name));
        EXPECT_EQ(started[0].Clip->Format.SamplesPerSec, 44100u);
    }
}

TEST_F(Pronunciation, TheLastOfTwoQuickClicksReplacesTheFirst) {
    sound::SpeakLetter(3);
    clock.Advance(120);
    sound::SpeakLetter(7);
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(Bytes(started[0]), LayoutSamples("LETTER_3"));
    // The first letter stops at 120 ms, the moment the second starts.
    EXPECT_EQ(started[0].StoppedAt, 120u);
    EXPECT_EQ(Bytes(started[1]), LayoutSamples("LETTER_7"));
    EXPECT_EQ(started[1].StartedAt, 120u);
    EXPECT_FALSE(started[1].StoppedAt);
    EXPECT_TRUE(recorder->IsPlaying());
}

TEST_F(Pronunciation, AClickDuringTheGreetingStopsTheGreeting) {
    SetNowSource(&Evening);
    sound::PlayGreeting();
    // Reset at once; the click that follows needs no fixed clock.
    SetNowSource(nullptr);
    clock.Advance(200);
    sound::SpeakLetter(23);
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(Bytes(started[0]), LayoutSamples("GOOD_EVEN"));
    EXPECT_EQ(started[0].StoppedAt, 200u);
    EXPECT_EQ(Bytes(started[1]), LayoutSamples("LETTER_23"));
}

TEST_F(Pronunciation, AMissingRecordingIsSilentAndKeepsTheEarlierResults) {
    sound::SpeakLetter(5);
    const HRSRC info = sound::SoundResInfo;
    const HGLOBAL data = sound::SoundResData;
    const void* bytes = sound::SoundBytes;
    ASSERT_NE(bytes, nullptr);

    // The catalogue holds no recording for an index past Omega.
    sound::SpeakLetter(24);
    EXPECT_EQ(sound::SoundName, "LETTER_24");
    EXPECT_EQ(sound::SoundResInfo, nullptr);
    // Data handle and byte pointer keep their values from letter 5, while the info handle turns
    // null.
    EXPECT_EQ(sound::SoundResData, data);
    EXPECT_EQ(sound::SoundBytes, bytes);
    EXPECT_NE(info, nullptr);
    // No alert either: the letter goes on, untouched.
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(started[0].StoppedAt);
    EXPECT_TRUE(recorder->IsPlaying());
}
