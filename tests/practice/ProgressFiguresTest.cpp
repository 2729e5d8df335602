// The numbers the progress window draws, from a log written by hand: today's
// recall of every letter in every skill (a new item 0 and not asked; an item
// in its same-day steps what it keeps by tomorrow), the items due on each of
// the next fourteen days, and the answers of the last thirty days with those
// right at the first try; the reading units' recall by their own item and by
// their words'. Also the boxes the drawn rounds weigh by.
#include <gtest/gtest.h>

#include "practice/LetterRecall.h"
#include "practice/ProgressFigures.h"
#include "practice/UtcTime.h"

using namespace practice;
using namespace std::chrono;

namespace {

const TInstant kNow = *ParseUtc("2025-03-26T12:00:00Z");
constexpr int kAlpha = 0, kBeta = 1, kGamma = 2, kDelta = 3;

TEST(ProgressFigures, RecallDueDaysAndThePastMonth) {
    // Not in time order: the figures take the log as the file holds it.
    const std::vector<TReview> log = {
        {kNow - days(1), "letter:gamma:watch", 1, 800, 0},    // missed yesterday: overdue
        {kNow - hours(1), "letter:alpha:watch", 3, 800, 0},
        {kNow - hours(2), "letter:alpha:listen", 0, 0, 3},    // moved from box 3 today: no answer
        {kNow - hours(2), "letter:beta:write", 0, 0, 2},
        {kNow - days(29), "letter:delta:listen", 1, 800, 0},  // the month's first day
        {kNow - hours(1) + minutes(1), "letter:beta:listen", 2, 800, 0},
        {kNow - days(40), "letter:delta:listen", 3, 800, 0},  // long ago: not in the month
        {kNow - hours(1) + minutes(2), "letter:beta:watch", 1, 800, 0},
    };
    TFsrs fsrs;
    TMemoryStates states(fsrs);
    states.Replay(log);
    const TProgressFigures f = ProgressFigures(states, fsrs, log, kNow);
    EXPECT_EQ(f.today, *ParseUtc("2025-03-26T00:00:00Z"));

    const auto cell = [&](int letter, TSkill skill) { return f.letters[letter][static_cast<int>(skill)]; };
    EXPECT_FALSE(cell(kAlpha, TSkill::skWrite).asked);
    EXPECT_EQ(cell(kAlpha, TSkill::skWrite).recall, 0);
    EXPECT_TRUE(cell(kAlpha, TSkill::skListen).asked);
    EXPECT_EQ(cell(kAlpha, TSkill::skListen).recall, 1);  // moved today, a review item: whole today
    // Same-day steps: what is kept by tomorrow, a miss below a hard answer below a good one.
    const double good = cell(kAlpha, TSkill::skWatch).recall, hard = cell(kBeta, TSkill::skListen).recall,
                 missed = cell(kBeta, TSkill::skWatch).recall;
    EXPECT_NEAR(good, 0.95, 0.01);
    EXPECT_NEAR(missed, 0.77, 0.01);
    EXPECT_LT(missed, hard);
    EXPECT_LT(hard, good);
    EXPECT_LT(cell(kGamma, TSkill::skWatch).recall, missed);  // a day on
    EXPECT_TRUE(cell(kDelta, TSkill::skListen).asked);

    std::array<int, ComingDays> due{};
    due[0] = 5;  // gamma watch and delta listen overdue; alpha watch and beta's two in their steps today
    due[2] = 1;  // beta write from box 2
    due[11] = 1;  // alpha listen from box 3
    EXPECT_EQ(f.due, due);

    EXPECT_EQ(f.past[PastDays - 1].answers, 3);
    EXPECT_EQ(f.past[PastDays - 1].firstTry, 1);
    EXPECT_EQ(f.past[PastDays - 2].answers, 1);
    EXPECT_EQ(f.past[PastDays - 2].firstTry, 0);
    EXPECT_EQ(f.past[0].answers, 1);
    int answers = 0;
    for (const auto& day : f.past) answers += day.answers;
    EXPECT_EQ(answers, 5);
}

// A unit read is its own item; heard, its stress found or typed, the mean of
// its words answered that way; a unit nothing of which was asked, new.
TEST(ProgressFigures, ReadingUnitsByTheirOwnItemAndTheirWordsMean) {
    const std::string tables = std::string(LIRVANE_SOURCE_DIR) + "/assets/reading/";
    const TReadingContent reading = TReadingContent::Load(tables + "units.tsv", tables + "words.tsv");
    const std::vector<const TReadingWord*> ou = reading.WordsShowing("ou");
    ASSERT_GE(ou.size(), 2u);
    const std::string heardWell = WordItem(ou[0]->Word, TReadingKind::rkHear),
                      heardBadly = WordItem(ou[1]->Word, TReadingKind::rkHear);
    const std::vector<TReview> log = {
        {kNow - hours(1), "unit:ou:read", 3, 900, 0},
        {kNow - hours(1), heardWell, 3, 900, 0},
        {kNow - days(3), heardBadly, 1, 900, 0},
    };
    TFsrs fsrs;
    TMemoryStates states(fsrs);
    states.Replay(log);
    EXPECT_TRUE(ProgressFigures(states, fsrs, log, kNow).units.empty()) << "no tables, no units";
    const TProgressFigures f = ProgressFigures(states, fsrs, log, kNow, &reading);
    ASSERT_EQ(f.units.size(), reading.Units().size());
    const auto column = [&](const std::string& id) {
        for (const auto& c : f.units)
            if (c.id == id) return c;
        ADD_FAILURE() << id;
        return TProgressFigures::TUnitColumn{};
    };
    const auto recall = [&](const std::string& item) { return TodaysRecall(fsrs, states.Find(item), kNow); };
    const auto ouColumn = column("ou");
    EXPECT_EQ(ouColumn.heading, "ου");
    EXPECT_EQ(column("soft-g").heading, "γε");
    const auto read = ouColumn.kinds[static_cast<int>(TReadingKind::rkRead)];
    EXPECT_TRUE(read.asked);
    EXPECT_DOUBLE_EQ(read.recall, recall("unit:ou:read"));
    const auto heard = ouColumn.kinds[static_cast<int>(TReadingKind::rkHear)];
    EXPECT_TRUE(heard.asked);
    EXPECT_DOUBLE_EQ(heard.recall, (recall(heardWell) + recall(heardBadly)) / 2);
    EXPECT_LT(recall(heardBadly), heard.recall);
    EXPECT_LT(heard.recall, recall(heardWell));
    for (TReadingKind kind : {TReadingKind::rkStress, TReadingKind::rkType})
        EXPECT_FALSE(ouColumn.kinds[static_cast<int>(kind)].asked);
    for (const auto& cell : column("tz").kinds) EXPECT_FALSE(cell.asked);
}

TEST(ProgressFigures, BoxesByRecall) {
    const std::pair<double, int> cases[] = {{0, 1},    {0.79, 1}, {0.8, 2},  {0.89, 2}, {0.9, 3},
                                            {0.949, 3}, {0.95, 4}, {0.985, 4}, {0.99, 5}, {1, 5}};
    for (const auto& [recall, box] : cases) EXPECT_EQ(BoxOfRecall(recall), box) << recall;
}

}  // namespace
