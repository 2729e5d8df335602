// Sixty days of a learner in virtual time, without a window: the reference
// learner's answers (made with ts-fsrs, tests/data/practice/fsrs_vectors.json)
// go through the store at their moments on the one clock. At the start of
// every session the items due, most overdue first, are the reference's; an
// item answered right keeps moving its due date out; a lapse brings it back
// within minutes; the states at the end are the reference's, and the log read
// back from the disk replays to them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "practice/Clock.h"
#include "practice/ReviewStore.h"
#include "tests/practice/FsrsVectors.h"
#include "tests/practice/TempFolder.h"

using namespace practice;
using namespace practice::testing;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Strings(const nlohmann::json& list) { return list.get<std::vector<std::string>>(); }

class VirtualLearner : public ::testing::Test {
protected:
    void SetUp() override {
        SetWallClock(&clock);
    }
    void TearDown() override { SetWallClock(nullptr); }

    // Memory, where there is a folder of it: sixty days of answers, each flushed, need no disk.
    static fs::path Base() {
        std::error_code ec;
        return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    }
    TTempFolder scratch{"lirvane-learner", Base()};
    const fs::path folder = scratch.Path();
    TVirtualWallClock clock{TInstant{}};
};

TEST_F(VirtualLearner, SixtyDaysMatchTheReferenceSchedulerOnTheSameLog) {
    const auto& learner = Vectors()["learner"];
    const auto& sessions = learner["sessions"];
    const auto& log = learner["log"];
    TReviewStore store(folder);  // on the clock installed
    int movedOut = 0, lapses = 0;
    std::size_t next = 0;
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        const TInstant start = Utc(sessions[s]["start"]);
        const TInstant end = s + 1 < sessions.size() ? Utc(sessions[s + 1]["start"]) : Utc(learner["end"]);
        clock.Set(start);
        SCOPED_TRACE("session at " + FormatUtc(start));
        EXPECT_EQ(store.States().DueItems(clock.Now()), Strings(sessions[s]["due"]));
        for (; next < log.size() && Utc(log[next]["time"]) < end; ++next) {
            const auto& answer = log[next];
            const std::string item = answer["item"];
            const int grade = answer["grade"];
            clock.Set(Utc(answer["time"]));
            const TMemoryState before = store.States().Find(item);
            const TMemoryState after =
                store.Record(item, static_cast<TGrade>(grade), milliseconds(answer["duration_ms"].get<int>()));
            if (before.state != TCardState::csReview) continue;
            if (grade >= 3) {
                ++movedOut;
                EXPECT_GT(after.due, before.due) << item << " at " << FormatUtc(clock.Now());
                EXPECT_GT(after.stability, before.stability) << item;
            } else if (grade == 1) {
                ++lapses;
                EXPECT_EQ(after.state, TCardState::csRelearning) << item;
                EXPECT_EQ(after.due, clock.Now() + minutes(10)) << item;
                EXPECT_LT(after.stability, before.stability) << item;
                EXPECT_EQ(after.lapses, before.lapses + 1) << item;
            }
        }
    }
    EXPECT_EQ(next, log.size());
    EXPECT_GT(movedOut, 0);
    EXPECT_GT(lapses, 0);
    clock.Set(Utc(learner["end"]));
    EXPECT_EQ(store.States().DueItems(clock.Now()), Strings(learner["due_at_end"]));
    for (const auto& [item, expected] : learner["final"].items()) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(SameState(store.States().Find(item), expected));
    }
    EXPECT_EQ(store.Waiting(), 0u);
    const TReviewStore again(folder);
    EXPECT_EQ(again.States().All(), store.States().All());
}

}  // namespace
