// The drawing of questions over many seeded draws: low boxes are asked far
// more often than high ones, a letter never comes twice in a row, and with
// every letter in the top box the questions still spread over the alphabet.
#include <gtest/gtest.h>

#include <array>

#include "practice/QuestionDrawer.h"

using namespace practice;

namespace {

constexpr int kDraws = 24000;

struct TTally {
    std::array<int, alphabet::LetterCount> count{};
    bool repeated = false;
};

TTally DrawMany(const TLetterBoxes& boxes, std::uint32_t seed) {
    TQuestionDrawer drawer(seed);
    TTally tally;
    int previous = -1;
    for (int n = 0; n < kDraws; ++n) {
        const int letter = drawer.Draw(boxes, previous);
        tally.repeated = tally.repeated || letter == previous;
        ++tally.count.at(letter);
        previous = letter;
    }
    return tally;
}

TEST(QuestionDrawer, FavoursTheLowBoxesInProportionToTheirWeights) {
    // Letter i in box i % 5 + 1: each box holds four or five letters.
    TLetterBoxes boxes;
    for (int i = 0; i < alphabet::LetterCount; ++i) boxes.SetBox(i, i % TopBox + 1);
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const TTally tally = DrawMany(boxes, seed);
        EXPECT_FALSE(tally.repeated);
        std::array<double, TopBox + 1> perLetter{};
        std::array<int, TopBox + 1> letters{};
        for (int i = 0; i < alphabet::LetterCount; ++i) {
            perLetter[boxes.Box(i)] += tally.count[i];
            ++letters[boxes.Box(i)];
        }
        for (int box = FirstBox; box <= TopBox; ++box) perLetter[box] /= letters[box];
        // Each box is asked about twice as often per letter as the one above
        // it; the bounds leave room for chance (and for the letter just asked
        // sitting out), not for another rule.
        for (int box = FirstBox; box < TopBox; ++box) {
            const double ratio = perLetter[box] / perLetter[box + 1];
            EXPECT_GT(ratio, 1.6) << "box " << box;
            EXPECT_LT(ratio, 2.5) << "box " << box;
        }
    }
}

TEST(QuestionDrawer, NeverTheSameLetterTwiceInARowAndAMixWhenAllAreInTheTopBox) {
    TLetterBoxes boxes;
    for (int i = 0; i < alphabet::LetterCount; ++i) boxes.SetBox(i, TopBox);
    const TTally tally = DrawMany(boxes, 7);
    EXPECT_FALSE(tally.repeated);
    // 1000 each on average; every letter well represented.
    for (int i = 0; i < alphabet::LetterCount; ++i) {
        EXPECT_GT(tally.count[i], 800) << i;
        EXPECT_LT(tally.count[i], 1200) << i;
    }
}

TEST(QuestionDrawer, OneWeakLetterComesOftenButNeverTwiceInARow) {
    TLetterBoxes boxes;
    for (int i = 0; i < alphabet::LetterCount; ++i) boxes.SetBox(i, TopBox);
    boxes.SetBox(5, FirstBox);
    const TTally tally = DrawMany(boxes, 11);
    EXPECT_FALSE(tally.repeated);
    // 16 against the other 22's 1 whenever it may come (not right after
    // itself): f = 16/38 (1 - f), about 30% of the draws.
    EXPECT_GT(tally.count[5], kDraws * 27 / 100);
    EXPECT_LT(tally.count[5], kDraws * 33 / 100);
}

TEST(QuestionDrawer, TheSameSeedDrawsTheSameQuestions) {
    TLetterBoxes boxes;
    TQuestionDrawer a(42), b(42), c(43);
    bool differs = false;
    int pa = -1, pc = -1;
    for (int n = 0; n < 50; ++n) {
        const int x = a.Draw(boxes, pa);
        EXPECT_EQ(b.Draw(boxes, pa), x);
        const int y = c.Draw(boxes, pc);
        differs = differs || x != y;
        pa = x;
        pc = y;
    }
    EXPECT_TRUE(differs);
}

}  // namespace
