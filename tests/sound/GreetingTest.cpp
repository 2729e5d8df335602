#include "Greeting.h"
#include "Sound.h"
#include "SoundTestSupport.h"
#include "SysUtils.h"

using namespace platform;
using namespace soundtest;

namespace {

TDateTime gNow = 0;
TDateTime FixedNow() { return gNow; }

class Greeting : public RecordedSound {
protected:
    void TearDown() override {
        SetNowSource(nullptr);
        RecordedSound::TearDown();
    }
};

}  // namespace

TEST(GreetingName, EveryHourHasExactlyOneGreeting) {
    for (int hour = 0; hour < 24; ++hour) {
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
    clock.Advance(400);  // GOOD_NOON lasts 1106 ms
    ASSERT_TRUE(sndPlaySoundA(WaveResource("LETTER_8").data(), SND_ASYNC | SND_MEMORY));
    const auto started = recorder->Started();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(Bytes(started[0]), LayoutSamples("GOOD_NOON"));
    EXPECT_EQ(started[0].StoppedAt, 400u);
}
