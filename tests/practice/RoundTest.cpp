// A round of ten questions: right at the first try scores and moves the
// letter up a box; one wrong answer asks again, and a right answer then
// scores nothing and sends the letter back to the first box; a second wrong
// answer is a miss, with the same effect on the box.
#include <gtest/gtest.h>

#include "practice/Round.h"

using namespace practice;

namespace {

class Rounds : public ::testing::Test {
protected:
    TLetterBoxes boxes;
    TQuestionDrawer drawer{5};
    static int Other(int letter) { return (letter + 1) % alphabet::LetterCount; }
};

TEST_F(Rounds, RightOnceWrongAndMissedAnswersScoreAndMoveTheBoxes) {
    for (int i = 0; i < alphabet::LetterCount; ++i) boxes.SetBox(i, 3);
    TRound round(TRoundKind::rkListen, boxes, drawer);
    EXPECT_EQ(round.Number(), 1);

    // Right at the first try.
    const int first = round.Question();
    EXPECT_EQ(round.Answer(first), TAnswerResult::arRight);
    EXPECT_EQ(round.Score(), 1);
    EXPECT_EQ(boxes.Box(first), 4);
    EXPECT_TRUE(round.Waiting());
    EXPECT_EQ(round.Answer(first), TAnswerResult::arTryAgain);  // not taken while waiting
    EXPECT_EQ(round.Score(), 1);
    round.Next();

    // Wrong, then right.
    const int second = round.Question();
    EXPECT_NE(second, first);
    EXPECT_EQ(round.Number(), 2);
    EXPECT_EQ(round.Answer(Other(second)), TAnswerResult::arTryAgain);
    EXPECT_TRUE(round.SecondTry());
    EXPECT_EQ(boxes.Box(Other(second)), Other(second) == first ? 4 : 3);  // the wrong choice keeps its box
    EXPECT_EQ(round.Question(), second);
    EXPECT_EQ(round.Answer(second), TAnswerResult::arRight);
    EXPECT_EQ(round.Score(), 1);
    EXPECT_EQ(boxes.Box(second), FirstBox);
    round.Next();

    // Wrong twice: missed.
    const int third = round.Question();
    EXPECT_EQ(round.Answer(Other(third)), TAnswerResult::arTryAgain);
    EXPECT_EQ(round.Answer(Other(third)), TAnswerResult::arMissed);
    EXPECT_EQ(round.Score(), 1);
    EXPECT_EQ(round.Answered(), 3);
    EXPECT_EQ(boxes.Box(third), FirstBox);
    round.Next();
    EXPECT_FALSE(round.SecondTry());

    // The rest right: ten questions, then the end.
    for (int n = 4; n <= TRound::QuestionCount; ++n) {
        EXPECT_EQ(round.Number(), n);
        EXPECT_FALSE(round.Finished());
        EXPECT_EQ(round.Answer(round.Question()), TAnswerResult::arRight);
        round.Next();
    }
    EXPECT_TRUE(round.Finished());
    EXPECT_EQ(round.Question(), -1);
    EXPECT_EQ(round.Score(), 8);
    EXPECT_EQ(round.Answered(), TRound::QuestionCount);
    EXPECT_EQ(round.Answer(0), TAnswerResult::arTryAgain);
    EXPECT_EQ(round.Score(), 8);
}

TEST_F(Rounds, BoxesStopAtTheTopAndNoQuestionFollowsItself) {
    for (int i = 0; i < alphabet::LetterCount; ++i) boxes.SetBox(i, TopBox);
    for (int r = 0; r < 20; ++r) {
        TRound round(TRoundKind::rkWatch, boxes, drawer);
        int previous = -1;
        while (!round.Finished()) {
            EXPECT_NE(round.Question(), previous);
            previous = round.Question();
            round.Answer(previous);
            EXPECT_EQ(boxes.Box(previous), TopBox);
            round.Next();
        }
        EXPECT_EQ(round.Score(), TRound::QuestionCount);
    }
}

}  // namespace

namespace {

TEST(RoundLetters, OnlyTheAllowedLettersAreAskedAndNoneMeansNoRound) {
    TLetterBoxes boxes;
    TQuestionDrawer drawer(9);
    TQuestionDrawer::TLetterSet allowed;
    allowed.set(4).set(5).set(17);
    TRound round(TRoundKind::rkWatch, boxes, drawer, allowed);
    while (!round.Finished()) {
        EXPECT_TRUE(allowed[round.Question()]) << round.Question();
        round.Answer(round.Question());
        round.Next();
    }
    TRound none(TRoundKind::rkWatch, boxes, drawer, TQuestionDrawer::TLetterSet());
    EXPECT_TRUE(none.Finished());
    EXPECT_EQ(none.Question(), -1);
}

}  // namespace

namespace {

// A review asks its items in order, each by its skill; a letter to write is
// answered by its mark, never by a letter chosen.
TEST(ReviewRound, AsksItsItemsInOrderEachByItsSkill) {
    TRound round({{3, TSkill::skWatch}, {7, TSkill::skWrite}, {7, TSkill::skWrite}, {7, TSkill::skWrite},
                  {0, TSkill::skListen}});
    EXPECT_EQ(round.Kind(), TRoundKind::rkReview);
    EXPECT_EQ(round.Questions(), 5);
    EXPECT_EQ(round.Question(), 3);
    EXPECT_EQ(round.Skill(), TSkill::skWatch);
    EXPECT_FALSE(round.AsksWriting());
    EXPECT_EQ(round.AnswerWriting(5), TAnswerResult::arTryAgain);
    EXPECT_EQ(round.Answer(3), TAnswerResult::arRight);
    round.Next();

    // Marks 5, 4 and 3: right and scored, right, missed.
    const std::pair<int, TAnswerResult> marks[] = {
        {5, TAnswerResult::arRight}, {4, TAnswerResult::arRight}, {3, TAnswerResult::arMissed}};
    for (const auto& [mark, result] : marks) {
        EXPECT_EQ(round.Question(), 7);
        EXPECT_EQ(round.Skill(), TSkill::skWrite);
        EXPECT_TRUE(round.AsksWriting());
        EXPECT_EQ(round.Answer(7), TAnswerResult::arTryAgain);
        EXPECT_EQ(round.AnswerWriting(mark), result) << mark;
        EXPECT_FALSE(round.AsksWriting());
        EXPECT_EQ(round.Skill(), TSkill::skWrite);  // the question just answered
        round.Next();
    }
    EXPECT_EQ(round.Score(), 2);

    EXPECT_EQ(round.Skill(), TSkill::skListen);
    EXPECT_EQ(round.Answer(1), TAnswerResult::arTryAgain);
    EXPECT_EQ(round.Answer(1), TAnswerResult::arMissed);
    round.Next();
    EXPECT_TRUE(round.Finished());
    EXPECT_EQ(round.Answered(), 5);
    EXPECT_TRUE(TRound({}).Finished());
}

}  // namespace
