/*
 * Checks that the greeting picks its recording from the local hour and plays it through the
 * recording backend. Tests point the program's clock at FixedNow and set gNow, and this fixture's
 * TearDown clears that source again. The hour bands are checked by name, at their edge minutes,
 * under a letter's interruption and under a changed time zone.
 */
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/backends/Sound.h"
#include "platform/core/SysUtils.h"
#include "sound/Greeting.h"
#include "tests/sound/SoundTestSupport.h"

using namespace platform;
using namespace soundtest;

namespace {

TDateTime gNow = 0;
TDateTime FixedNow() { return gNow; }

class Greeting : public RecordedSound {
protected:
    void TearDown() override {
        // Cleared here because the base fixture resets only the sound backend and the time source,
        // not the now source.
        SetNowSource(nullptr);
        RecordedSound::TearDown();
    }
};

}  // namespace

TEST(GreetingName, EveryHourHasExactlyOneGreeting) {
    for (int hour = 0; hour < 24; ++hour) {
        // Bands are 0–5, 6–11, 12–16 and 17–23, so hour 17 gives GOOD_EVEN.
        const char* expected = hour < 6 ? "GOOD_NIGT" : hour < 12 ? "GOOD_MORN" : hour < 17 ? "GOOD_NOON" : "GOOD_EVEN";
        EXPECT_EQ(sound::GreetingName(hour), expected) << hour;
    }
}

TEST_F(Greeting, TheHourBoundariesPickTheRightGreeting) {
    struct Case {
        int hour, minute;
        const char* greeting;
    };
    const Case cases[] = {
        {5, 59, "GOOD_NIGT"}, {6, 0, "GOOD_MORN"},  {11, 59, "GOOD_MORN"}, {12, 0, "GOOD_NOON"},
        {16, 59, "GOOD_NOON"}, {17, 0, "GOOD_EVEN"}, {23, 59, "GOOD_EVEN"}, {0, 0, "GOOD_NIGT"},
    };
    SetNowSource(&FixedNow);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        recorder->Clear();
        // The last second of the minute too, so a rounding clock would show.
        gNow = EncodeDateTime(2024, 3, 9, c.hour, c.minute, c.minute == 59 ? 59 : 0,
                              c.minute == 59 ? 999 : 0);
        sound::PlayGreeting();
        const auto started = recorder->Started();
        ASSERT_EQ(started.size(), 1u);  // exactly one greeting
        EXPECT_EQ(Bytes(started[0]), LayoutSamples(c.greeting));
    }
}

TEST_F(Greeting, ALetterClickedDuringTheGreetingStopsIt) {
    SetNowSource(&FixedNow);
    gNow = EncodeDateTime(2024, 3, 9, 13, 30, 0);
    sound::PlayGreeting();
    // 400 ms is well inside the greeting, so the letter's start must cut it short, with StoppedAt
    // 400.
    clock.Advance(400);  // GOOD_NOON lasts 1106 ms
    ASSERT_TRUE(sndPlaySoundA(WaveResource("LETTER_8").data(), SND_ASYNC | SND_MEMORY));
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(Bytes(started[0]), LayoutSamples("GOOD_NOON"));
    EXPECT_EQ(started[0].StoppedAt, 400u);
}

TEST_F(Greeting, TheHourIsTheLocalOneNotUniversalTime) {
    // Fourteen hours east of Greenwich no hour has the greeting of its
    // universal hour, so the greeting shows which clock was read.
    const char* saved = std::getenv("TZ");
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    // POSIX TZ counts offsets west of Greenwich, so "-14" puts local time 14 hours ahead of
    // universal time.
    setenv("TZ", "LIR-14", 1);
    tzset();
    const auto hourNow = [](bool local) {
        const std::time_t t = std::time(nullptr);
        std::tm parts{};
        local ? localtime_r(&t, &parts) : gmtime_r(&t, &parts);
        return parts.tm_hour;
    };
    int local = -1;
    for (int attempt = 0; attempt < 2; ++attempt) {  // once more if the hour turned meanwhile
        recorder->Clear();
        local = hourNow(true);
        sound::PlayGreeting();
        if (hourNow(true) == local) break;
    }
    const int universal = hourNow(false);
    // Restored before the first ASSERT, which would return early and leave this zone set for later
    // tests.
    if (previous) setenv("TZ", previous->c_str(), 1); else unsetenv("TZ");
    tzset();

    // Proves the zone took effect: universal 3 gives local 17, and (17 - 3 + 24) % 24 is 14.
    ASSERT_EQ((local - universal + 24) % 24, 14);
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(Bytes(started[0]), LayoutSamples(sound::GreetingName(local)));
    EXPECT_NE(sound::GreetingName(local), sound::GreetingName(universal));
}
