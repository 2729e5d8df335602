/*
 * Exercises the wave player behind PlaySoundA and sndPlaySoundA against the headless recorder on a
 * virtual clock. Real recordings come from the resource table; damaged or reshaped variants are
 * built from a copy of one by patching header bytes with PutU32 or memcpy, and, where chunks are
 * added or removed, by rewriting the RIFF size to match. Each test reads recorder->Started() to
 * see which clips began, with what format and samples, and when they stopped, comparing samples
 * with LayoutSamples, which finds them by fixed offsets rather than by the reader under test.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/backends/Sound.h"
#include "tests/sound/SoundTestSupport.h"

using namespace platform;
using namespace soundtest;

namespace {

using Player = RecordedSound;

// Stores value little-endian, as RIFF sizes are kept: 1000 becomes E8 03 00 00. The caller must
// keep at + 3 inside bytes.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A writable copy, since the tests alter bytes and the resource span is read-only.
std::vector<std::uint8_t> Copy(std::string_view name) {
    const auto bytes = WaveResource(name);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace

TEST_F(Player, EveryRecordingPlaysExactlyItsDataChunk) {
    std::vector<std::string> names = {"GOOD_NIGT", "GOOD_MORN", "GOOD_NOON", "GOOD_EVEN"};
    for (int i = 0; i < 24; ++i) names.push_back("LETTER_" + std::to_string(i));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        recorder->Clear();
        const auto image = WaveResource(name);
        ASSERT_FALSE(image.empty());
        EXPECT_TRUE(sndPlaySoundA(image.data(), SND_ASYNC | SND_MEMORY));
        const auto started = recorder->Started();
        ASSERT_EQ(started.size(), 1u);
        const TWaveFormat& f = started[0].Clip->Format;
        // Letters are 44100 Hz and greetings 22050 Hz, both 16-bit mono, so the byte rate is rate
        // × 2 and the block align 2.
        const std::uint32_t rate = name.starts_with("LETTER_") ? 44100 : 22050;
        EXPECT_EQ(f, (TWaveFormat{WAVE_FORMAT_PCM, 1, rate, rate * 2, 2, 16}));
        // The fact chunk is stepped over and the greetings' stray bytes are left out.
        EXPECT_EQ(Bytes(started[0]), LayoutSamples(name));
        EXPECT_FALSE(started[0].Clip->Loop);
    }
}

TEST_F(Player, StepsOverAChunkItDoesNotUseInAFileOfAnotherLayout) {
    // 8-bit stereo at 8000 Hz with a "LIST" chunk before "data" (see tests/data/sound).
    EXPECT_TRUE(PlaySoundA("sound\\tone_u8_stereo_list.wav", nullptr, SND_ASYNC | SND_NODEFAULT));
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].Clip->Format, (TWaveFormat{WAVE_FORMAT_PCM, 2, 8000, 16000, 2, 8}));
    const auto file = ReadFile("sound/tone_u8_stereo_list.wav");
    ASSERT_EQ(file.size(), 1678u);
    // 1678 − 78 leaves 1600 bytes, which at 16000 bytes a second is the 100 ms checked next.
    EXPECT_EQ(Bytes(started[0]), std::vector<std::uint8_t>(file.begin() + 78, file.end()));
    EXPECT_EQ(started[0].Clip->DurationMs(), 100u);
}

// Damage is made to a copy of a real recording; the image's own RIFF size
// is all the player knows of its length.
struct Damage {
    const char* what;
    void (*apply)(std::vector<std::uint8_t>&);
};

// In a letter the format chunk's size is at 16 and its fields at 20 (tag), 22 (channels), 24
// (rate), 32 (block align) and 34 (bits); a fact chunk starts at 36 with its size at 40, and the
// data chunk's id is at 48 and its size at 52. Setting the RIFF size at 4 to n leaves n + 8 bytes
// in view, so 38 ends the image at byte 46, inside the fact chunk.
const Damage kDamages[] = {
    {"data chunk runs past the end", [](auto& b) { PutU32(b, 52, static_cast<std::uint32_t>(b.size())); }},
    {"header cut short", [](auto& b) { PutU32(b, 4, 4); }},
    {"cut inside the format chunk", [](auto& b) { PutU32(b, 4, 20); }},
    {"RIFF size too small for any header", [](auto& b) { PutU32(b, 4, 0); }},
    {"cut inside the fact chunk", [](auto& b) { PutU32(b, 4, 38); }},
    {"cut inside the data chunk header", [](auto& b) { PutU32(b, 4, 44); }},
    {"cut inside the samples", [](auto& b) { PutU32(b, 4, 1000); }},
    {"format chunk runs past the end", [](auto& b) { PutU32(b, 16, 0xFFFFFFF0u); }},
    {"fact chunk runs past the end", [](auto& b) { PutU32(b, 40, 0x7FFFFFFFu); }},
    {"format chunk shorter than its fields", [](auto& b) { PutU32(b, 16, 8); }},
    {"no data chunk", [](auto& b) { std::memcpy(&b[48], "junk", 4); }},
    {"data before format", [](auto& b) { std::memcpy(&b[12], "abcd", 4); }},
    {"not RIFF", [](auto& b) { std::memcpy(&b[0], "RIFX", 4); }},
    {"not WAVE", [](auto& b) { std::memcpy(&b[8], "AVI ", 4); }},
    {"compressed format", [](auto& b) { b[20] = 2; }},
    {"12-bit samples", [](auto& b) { b[34] = 12; }},
    {"block align disagrees", [](auto& b) { b[32] = 3; }},
    {"no channels", [](auto& b) { b[22] = 0; }},
    {"no sample rate", [](auto& b) { PutU32(b, 24, 0); }},
};

TEST_F(Player, ADamagedWavePlaysNothingAndRaisesNothing) {
    // A sound already playing, so each case can show that a refused image leaves it running.
    ASSERT_TRUE(sndPlaySoundA(WaveResource("LETTER_2").data(), SND_ASYNC | SND_MEMORY));
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        // A fresh copy each time, so one damage never adds to another.
        auto image = Copy("LETTER_15");
        damage.apply(image);
        // Starts true so that a throw, which skips the assignment, also fails the next check.
        bool started = true;
        EXPECT_NO_THROW(started = sndPlaySoundA(image.data(), SND_ASYNC | SND_MEMORY));
        EXPECT_FALSE(started);
        const auto records = recorder->Started();
        // Only the LETTER_2 start may be there, since no damaged image may begin playing.
        EXPECT_EQ(records.size(), 1u);
        // Found but unplayable is not "not found": no alert, and the sound
        // that was playing goes on.
        EXPECT_TRUE(recorder->IsPlaying());
    }
}

TEST_F(Player, WhatFollowsTheDataChunkIsNeverRead) {
    struct Tail {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Tail tails[] = {
        {"nothing", {}},
        {"3 bytes", {1, 2, 3}},
        {"a chunk header", {'L', 'I', 'S', 'T', 0, 0, 0, 0}},
        {"a chunk running past the end", {'L', 'I', 'S', 'T', 0xFF, 0xFF, 0, 0, 'x'}},
    };
    const auto samples = LayoutSamples("GOOD_NOON");
    for (const Tail& tail : tails) {
        SCOPED_TRACE(tail.what);
        recorder->Clear();
        auto image = Copy("GOOD_NOON");
        // Drops GOOD_NOON's 8 stray bytes, so the data chunk ends the image before the tail is
        // appended.
        image.resize(image.size() - 8);
        image.insert(image.end(), tail.bytes.begin(), tail.bytes.end());
        // The RIFF size now covers the tail, so the player sees it as part of the file, yet the
        // samples must still equal the data chunk alone.
        PutU32(image, 4, static_cast<std::uint32_t>(image.size() - 8));
        EXPECT_TRUE(sndPlaySoundA(image.data(), SND_ASYNC | SND_MEMORY));
        const auto started = recorder->Started();
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(Bytes(started[0]), samples);
    }
}

TEST_F(Player, AnOddLengthChunkIsSteppedOverWithItsPadByte) {
    // fmt, then a 3-byte chunk and its pad byte, then data.
    auto image = Copy("GOOD_NIGT");
    const std::uint8_t odd[] = {'n', 'o', 't', 'e', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Byte 36 is where a greeting's data chunk begins, so the note chunk lands between fmt and
    // data; its size 3 is odd, so the reader must also step over the zero pad byte to find data.
    image.insert(image.begin() + 36, std::begin(odd), std::end(odd));
    PutU32(image, 4, static_cast<std::uint32_t>(image.size() - 8));
    EXPECT_TRUE(sndPlaySoundA(image.data(), SND_ASYNC | SND_MEMORY));
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(Bytes(started[0]), LayoutSamples("GOOD_NIGT"));
}

TEST_F(Player, InsideAResourceTheResourceEndBoundsAnOverstatedSize) {
    // The first 1000 bytes of a recording, its RIFF and data sizes still
    // claiming all of it: the player must not read past the 1000.
    static const auto cut = [] {
        auto bytes = Copy("LETTER_15");
        bytes.resize(1000);
        return bytes;
    }();
    // The entry's data pointer is cut itself, so the memory play below points inside a registered
    // resource; both calls are expected to stop at its 1000 bytes though the header claims more.
    static const TResource table[] = {{"WAVE", "TEST_CUT", 0, cut.data(), 1000}};
    RegisterResources(table, 1);
    EXPECT_FALSE(sndPlaySoundA(cut.data(), SND_ASYNC | SND_MEMORY));
    EXPECT_FALSE(PlaySoundA("TEST_CUT", nullptr, SND_RESOURCE | SND_ASYNC));
    // Removed again so later tests find the resource table as before.
    UnregisterResources(table);
    EXPECT_TRUE(recorder->Started().empty());
}

TEST_F(Player, TheSoundIsItsOwnCopyOfTheSamples) {
    auto image = Copy("LETTER_15");
    ASSERT_TRUE(sndPlaySoundA(image.data(), SND_ASYNC | SND_MEMORY));
    // Overwriting and freeing the buffer after the call shows the recorded clip holds its own
    // samples.
    std::fill(image.begin(), image.end(), 0xAA);
    image.clear();
    image.shrink_to_fit();
    EXPECT_EQ(Bytes(recorder->Started().at(0)), LayoutSamples("LETTER_15"));
}

TEST_F(Player, ASoundNotFoundPlaysTheAlertUnlessAskedNotTo) {
    // With SND_NODEFAULT a missing resource or file returns false and starts nothing.
    EXPECT_FALSE(PlaySoundA("NO_SUCH_SOUND", nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(PlaySoundA("sound\\no_such.wav", nullptr, SND_ASYNC | SND_NODEFAULT));
    EXPECT_TRUE(recorder->Started().empty());

    // Without it both calls return true, because the alert plays in place of the missing sound.
    EXPECT_TRUE(PlaySoundA("NO_SUCH_SOUND", nullptr, SND_RESOURCE | SND_ASYNC));
    EXPECT_TRUE(PlaySoundA("sound\\no_such.wav", nullptr, SND_ASYNC));
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].Clip->Samples, started[1].Clip->Samples);
    // A short beep: well under a second, and loud enough to hear.
    const TSoundClip& alert = *started[0].Clip;
    EXPECT_EQ(alert.Format.BitsPerSample, 16);
    EXPECT_GE(alert.DurationMs(), 50u);
    EXPECT_LE(alert.DurationMs(), 500u);
    int peak = 0;
    // Byte pairs are read as little-endian signed 16-bit samples; the largest magnitude must pass
    // 4000.
    for (std::size_t i = 0; i + 1 < alert.Samples.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<std::int16_t>(alert.Samples[i] | alert.Samples[i + 1] << 8)));
    EXPECT_GT(peak, 4000);
}

TEST_F(Player, ANewSoundEndsTheOneBefore) {
    ASSERT_TRUE(PlaySoundA("GOOD_NOON", nullptr, SND_RESOURCE | SND_ASYNC));
    clock.Advance(300);
    ASSERT_TRUE(sndPlaySoundA(WaveResource("LETTER_4").data(), SND_ASYNC | SND_MEMORY));
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 2u);
    // The greeting stops at the very millisecond the letter starts.
    EXPECT_EQ(started[0].StoppedAt, 300u);
    EXPECT_EQ(started[1].StartedAt, 300u);
    EXPECT_FALSE(started[1].StoppedAt);
    EXPECT_TRUE(recorder->IsPlaying());
}

TEST_F(Player, NoStopLeavesAPlayingSoundAlone) {
    ASSERT_TRUE(PlaySoundA("LETTER_15", nullptr, SND_RESOURCE | SND_ASYNC));  // 750 ms
    clock.Advance(700);
    // At 700 of its 750 ms the letter still plays, so SND_NOSTOP refuses and starts nothing.
    EXPECT_FALSE(PlaySoundA("LETTER_0", nullptr, SND_RESOURCE | SND_ASYNC | SND_NOSTOP));
    EXPECT_EQ(recorder->Started().size(), 1u);
    clock.Advance(50);
    // At 750 ms it has ended by itself, so the same call now succeeds.
    EXPECT_TRUE(PlaySoundA("LETTER_0", nullptr, SND_RESOURCE | SND_ASYNC | SND_NOSTOP));
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_FALSE(started[0].StoppedAt);  // it had ended by itself
}

TEST_F(Player, ALoopPlaysUntilStoppedAndANullSoundStopsIt) {
    ASSERT_TRUE(PlaySoundA("GOOD_NIGT", nullptr, SND_RESOURCE | SND_ASYNC | SND_LOOP));
    // A minute is far past GOOD_NIGT's length, so only looping keeps it playing.
    clock.Advance(60000);
    EXPECT_TRUE(recorder->IsPlaying());
    // A null sound with no flags stops the current one and still reports success.
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    EXPECT_FALSE(recorder->IsPlaying());
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].Clip->Loop);
    EXPECT_EQ(started[0].StoppedAt, 60000u);
}
