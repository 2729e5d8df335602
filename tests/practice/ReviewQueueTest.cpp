// What a review asks, from a log written by hand: the items due, most
// overdue first (same-day steps among them), only those the window can ask,
// then new items in the alphabet's order up to ten a day, counting those
// first answered today (the reading rounds' items apart); and when the queue
// next grows by itself.
#include <gtest/gtest.h>

#include "practice/ReviewQueue.h"
#include "practice/UtcTime.h"

using namespace practice;
using namespace std::chrono;

namespace {

const TInstant kMoved = *ParseUtc("2025-03-14T09:00:00Z");
const TInstant kNow = *ParseUtc("2025-03-26T12:00:00Z");

std::vector<std::string> Ids(const std::vector<TLetterItem>& items) {
    std::vector<std::string> ids;
    for (const TLetterItem& item : items) ids.push_back(LetterItem(item.letter, item.skill));
    return ids;
}

class Queue : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& letters : askable) letters.set();
        askable[static_cast<int>(TSkill::skWatch)].reset(2);  // gamma has no animation
        const std::vector<TReview> log = {
            {kMoved, "letter:alpha:listen", 0, 0, 4},   // due in 46 days
            {kMoved, "letter:beta:listen", 0, 0, 3},    // in 11
            {kMoved, "letter:gamma:watch", 0, 0, 2},    // in 2
            {kMoved, "letter:delta:write", 0, 0, 2},    // in 2
            {kNow - days(1), "letter:eta:listen", 3, 900, 0},
            {kNow - days(1) + minutes(10), "letter:eta:listen", 3, 900, 0},  // learned: due tomorrow
            {kNow - hours(1), "letter:zeta:listen", 3, 900, 0},              // its next step has come
            {kNow - minutes(5), "letter:theta:listen", 3, 900, 0},           // comes in five minutes
            // The reading rounds' items, new today too, but not the letters' to count nor to ask.
            {kNow - hours(2), "word:μπαμπάς:hear", 1, 900, 0},
            {kNow - hours(2), "unit:ou:read", 3, 900, 0},
        };
        states.Replay(log);
    }
    TFsrs fsrs;
    TMemoryStates states{fsrs};
    TSkillLetters askable;
};

TEST_F(Queue, DueItemsMostOverdueFirstThenNewOnesUpToTenADay) {
    EXPECT_EQ(Ids(ReviewQueue(states, kNow, askable)),
              (std::vector<std::string>{
                  // Due: delta and gamma alike, by id (gamma cannot be watched here), then beta, then zeta's step.
                  "letter:delta:write", "letter:beta:listen", "letter:zeta:listen",
                  // New: eight more today, after zeta and theta.
                  "letter:alpha:watch", "letter:alpha:write", "letter:beta:watch", "letter:beta:write",
                  "letter:gamma:listen", "letter:gamma:write", "letter:delta:listen", "letter:delta:watch"}));
    // Tomorrow ten new again, and what fell due meanwhile.
    const auto tomorrow = Ids(ReviewQueue(states, kNow + days(1) + minutes(10), askable));
    ASSERT_EQ(tomorrow.size(), 5u + NewItemsPerDay);
    EXPECT_EQ(tomorrow[3], "letter:theta:listen");
    EXPECT_EQ(tomorrow[4], "letter:eta:listen");
    EXPECT_TRUE(ReviewQueue(states, kNow, TSkillLetters{}).empty());
}

// Alpha heard and watched most overdue: beta comes between them.
TEST_F(Queue, NoLetterTwiceRunningAmongTheDueWhereAnotherCanComeBetween) {
    TFsrs fsrs;
    TMemoryStates due(fsrs);
    due.Replay({{kMoved, "letter:alpha:listen", 0, 0, 2},
                {kMoved, "letter:alpha:watch", 0, 0, 2},
                {kMoved + hours(1), "letter:beta:listen", 0, 0, 2},
                {kMoved + hours(2), "letter:gamma:write", 0, 0, 2},
                {kMoved + hours(2), "letter:gamma:listen", 0, 0, 2}});
    TSkillLetters all;
    for (auto& letters : all) letters.set();
    auto queue = Ids(ReviewQueue(due, kNow, all));
    queue.resize(5);
    EXPECT_EQ(queue, (std::vector<std::string>{"letter:alpha:listen", "letter:beta:listen", "letter:alpha:watch",
                                                "letter:gamma:listen", "letter:gamma:write"}));
}

TEST_F(Queue, GrowsWhenAnItemFallsDueOrTheDayChanges) {
    EXPECT_EQ(NextQueueChange(states, kNow, askable), kNow + minutes(5));
    askable[static_cast<int>(TSkill::skListen)].reset(7);  // theta cannot be heard
    EXPECT_EQ(NextQueueChange(states, kNow, askable), *ParseUtc("2025-03-27T00:00:00Z"));
}

}  // namespace
