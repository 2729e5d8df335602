// Reading rounds over the program's own tables: ten questions of each kind,
// their choices and items; two tries at a choice, one at a typed word, and
// the grade each gives; the weakest items asked first. Through the session,
// every answer lands in the review log as a review of its item, a Greek
// word's id whole in the log and in its CSV.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "practice/GreekSpelling.h"
#include "practice/Items.h"
#include "practice/ReadingDistractors.h"
#include "practice/ReadingRound.h"
#include "practice/ReviewStore.h"
#include "practice/Session.h"
#include "practice/UtcTime.h"
#include "tests/practice/TempFolder.h"

using namespace practice;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// The tables come from the assets folder under the source directory the macro names, so every test
// here runs on the shipped units.tsv and words.tsv.
const std::string kTables = std::string(LIRVANE_SOURCE_DIR) + "/assets/reading/";
// Every virtual clock in this file starts here. The optional is dereferenced unchecked, so this
// text must parse. The log line expected at 270 carries this exact time.
const TInstant kStart = *ParseUtc("2025-03-14T09:00:00Z");
// The four reading kinds, looped over by the tests that must hold for each.
constexpr TReadingKind kKinds[] = {TReadingKind::rkHear, TReadingKind::rkRead, TReadingKind::rkStress,
                                   TReadingKind::rkType};

// The function-local static loads the tables on the first call only and shares them across the
// tests below.
const TReadingContent& Tables() {
    static const TReadingContent content = TReadingContent::Load(kTables + "units.tsv", kTables + "words.tsv");
    return content;
}

// The first choice that is not the right one.
int Wrong(const TReadingQuestion& q) { return q.Right == 0 ? 1 : 0; }

// A learner who does not read Russian chooses among readings in the IPA:
// the word's own, and wrong ones made by the same misreadings.
TEST(ReadingRound, AReadRoundInTheIpaOffersTheWordsIpaAmongWrongOnes) {
    // A seed of 11, no recall function and the real wall clock, with readings shown in the IPA
    // instead of the default script.
    TReadingRound round(TReadingKind::rkRead, Tables(), 11, nullptr, WallClock(), TReadingScript::rsIpa);
    ASSERT_EQ(round.QuestionCount(), TReadingRound::MostQuestions);
    const TReadingQuestion& q = *round.Question();
    ASSERT_EQ(q.Choices.size(), 4u);
    // The right choice is the word's stored IPA passed through IpaSounds and back through IpaText,
    // so the comparison is with its written-out form. The stored IPA must parse, since the
    // optional is dereferenced.
    EXPECT_EQ(q.Choices[q.Right], IpaText(*IpaSounds(q.Word->Ipa)));
    // The Russian-script wrong readings for the same word and unit, asking for three. Only their
    // count is used, at 63.
    const std::vector<std::string> russian = WrongReadings(*q.Word, q.Unit, 3);
    for (std::size_t k = 0; k < q.Choices.size(); ++k) {
        SCOPED_TRACE(q.Choices[k]);
        // Right and wrong choices alike must parse back as IPA sounds.
        EXPECT_TRUE(IpaSounds(q.Choices[k]).has_value()) << "every choice reads as IPA";
        // No Cyrillic: its letters' UTF-8 all start with byte D0 or D1.
        EXPECT_EQ(q.Choices[k].find_first_of("\xD0\xD1"), std::string::npos);
        // Each wrong choice must differ from the right one. The right one is skipped, as it would
        // be compared with itself.
        if (static_cast<int>(k) != q.Right) {
            EXPECT_NE(q.Choices[k], q.Choices[q.Right]);
        }
    }
    // The IPA script gives as many wrong readings as the default script does for the same word and
    // unit.
    EXPECT_EQ(WrongReadings(*q.Word, q.Unit, 3, TReadingScript::rsIpa).size(), russian.size());
}

TEST(ReadingRound, EachKindAsksTenWordsEachOnceWithChoicesOfItsKind) {
    for (TReadingKind kind : kKinds) {
        SCOPED_TRACE(std::string(ReadingSkillName(kind)));
        TReadingRound round(kind, Tables(), 11);
        ASSERT_EQ(round.QuestionCount(), TReadingRound::MostQuestions);
        // The words of a round are distinct: the set built from them is as long as the list.
        const std::vector<std::string> words = round.Words();
        EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size());
        const TReadingQuestion& q = *round.Question();
        EXPECT_TRUE(IsKnownItem(q.Item)) << q.Item;
        switch (kind) {
        case TReadingKind::rkHear:
            // Hear, stress and type items are per word, while read items are per unit (82).
            EXPECT_EQ(q.Item, "word:" + q.Word->Word + ":hear");
            ASSERT_EQ(q.Choices.size(), 4u);
            EXPECT_EQ(q.Choices[q.Right], q.Word->Word);
            break;
        case TReadingKind::rkRead:
            EXPECT_EQ(q.Item, "unit:" + q.Unit + ":read");
            EXPECT_EQ(q.Shown, q.Word->Word);
            ASSERT_EQ(q.Choices.size(), 4u);
            // With no script passed at 69, a read question's right choice is the word's Russian
            // transcription.
            EXPECT_EQ(q.Choices[q.Right], q.Word->TranscriptionRu);
            break;
        case TReadingKind::rkStress: {
            EXPECT_EQ(q.Item, "word:" + q.Word->Word + ":stress");
            ASSERT_GE(q.Choices.size(), 2u);
            // The syllables make the word without its mark; the right one had it.
            std::string joined;
            // The stress choices are the syllables in order, so joining them rebuilds the shown
            // form.
            for (const std::string& s : q.Choices) joined += s;
            EXPECT_EQ(joined, q.Shown);
            const TGreekWord word = SplitGreek(q.Word->Word);
            // Stress index -1 marks no nucleus, so Shown is the word with its mark removed.
            EXPECT_EQ(SplitGreek(q.Shown), WithStressOn(word, Nuclei(word), -1));
            // Right is the index of the nucleus that the IPA says is stressed, counted in the same
            // order as the syllable choices.
            EXPECT_EQ(StressedNucleus(word, SpokenNuclei(word, q.Word->Ipa)), q.Right);
            break;
        }
        case TReadingKind::rkType:
            EXPECT_EQ(q.Item, "word:" + q.Word->Word + ":type");
            EXPECT_TRUE(q.Choices.empty());
            break;
        }
        // Stress choices are left out of this check, since two syllables may be spelled alike.
        if (kind != TReadingKind::rkStress) {
            EXPECT_EQ(std::set<std::string>(q.Choices.begin(), q.Choices.end()).size(), q.Choices.size());
        }
        // The same seed, the same round.
        EXPECT_EQ(TReadingRound(kind, Tables(), 11).Words(), words);
    }
}

TEST(ReadingRound, AChoiceIsGoodAtTheFirstTryHardAtTheSecondAndAMissAfterTwoWrong) {
    // The clock moves only when told, so Took is exactly the advances made since the question was
    // shown.
    TVirtualWallClock clock(kStart);
    TReadingRound round(TReadingKind::rkHear, Tables(), 5, nullptr, clock);
    // The lambda re-reads the current question on each call, because Next replaces it.
    const auto question = [&] { return *round.Question(); };

    clock.Advance(1200ms);
    // Right at the first try after 1200 ms gives Taken, arRight, grGood and Took of 1200 ms.
    TReadingAnswer answer = round.Choose(question().Right);
    EXPECT_TRUE(answer.Taken);
    EXPECT_EQ(answer.Result, TAnswerResult::arRight);
    EXPECT_EQ(answer.Grade, TGrade::grGood);
    EXPECT_EQ(answer.Took, 1200ms);
    // Waiting for the next question: no answer is taken.
    EXPECT_FALSE(round.Choose(question().Right).Taken);
    round.Next();

    // Number counts from 1, so after one Next it is 2.
    EXPECT_EQ(round.Number(), 2);
    // A first wrong choice gives no grade yet and opens a second try.
    answer = round.Choose(Wrong(question()));
    EXPECT_EQ(answer.Result, TAnswerResult::arTryAgain);
    EXPECT_FALSE(answer.Grade.has_value());
    EXPECT_TRUE(round.SecondTry());
    // No time passed before the wrong choice, so the 3 s advance makes Took 3000 ms, measured from
    // the question being shown, across both tries.
    clock.Advance(3s);
    answer = round.Choose(question().Right);
    EXPECT_EQ(answer.Grade, TGrade::grHard);
    EXPECT_EQ(answer.Took, 3000ms);
    round.Next();

    // Two wrong choices make a miss, graded grAgain.
    round.Choose(Wrong(question()));
    answer = round.Choose(Wrong(question()));
    EXPECT_EQ(answer.Result, TAnswerResult::arMissed);
    EXPECT_EQ(answer.Grade, TGrade::grAgain);
    // After a miss the question takes no more answers, whether an out-of-range index or typed
    // text, until Next.
    EXPECT_FALSE(round.Choose(99).Taken);
    EXPECT_FALSE(round.Type("λέξη").Taken);
    round.Next();

    // The seven remaining questions are answered right at once.
    while (!round.Finished()) {
        round.Choose(question().Right);
        round.Next();
    }
    // The score counts only first-try rights. Question 1 plus questions 4 to 10 make 8, which is
    // 10 - 2; the second-try right on question 2 does not count.
    EXPECT_EQ(round.Score(), TReadingRound::MostQuestions - 2);
    // A finished round has no question and takes no choice.
    EXPECT_EQ(round.Question(), nullptr);
    EXPECT_FALSE(round.Choose(0).Taken);
}

TEST(ReadingRound, ATypedWordHasOneTryGradedByItsLettersAndItsMark) {
    TReadingRound round(TReadingKind::rkType, Tables(), 3);
    const auto word = [&] { return round.Question()->Word->Word; };
    // A typing round refuses choices.
    EXPECT_FALSE(round.Choose(0).Taken);

    // Typing the exact spelling is graded good, and Typed reports the letters as right.
    TReadingAnswer answer = round.Type(word());
    EXPECT_EQ(answer.Grade, TGrade::grGood);
    ASSERT_TRUE(answer.Typed.has_value());
    EXPECT_TRUE(answer.Typed->LettersRight());
    round.Next();

    // The letters without the mark.
    const TGreekWord unmarked = WithStressOn(SplitGreek(word()), Nuclei(SplitGreek(word())), -1);
    // The right letters without the stress mark still count as right. They are graded hard, unless
    // the word carries no mark, in which case the unmarked form equals it and is good.
    answer = round.Type(JoinGreek(unmarked));
    EXPECT_EQ(answer.Result, TAnswerResult::arRight);
    EXPECT_EQ(answer.Grade, SplitGreek(word()) == unmarked ? TGrade::grGood : TGrade::grHard);
    round.Next();

    // A wrong typed word is missed at once: typing gets no second try.
    answer = round.Type("χχ");
    EXPECT_EQ(answer.Result, TAnswerResult::arMissed);
    EXPECT_EQ(answer.Grade, TGrade::grAgain);
    EXPECT_EQ(round.Score(), 1 + (answer.Grade == TGrade::grGood));
}

TEST(ReadingRound, ItemsLessLikelyToBeRecalledAreAskedFirst) {
    // Every item sure to be recalled but those of twelve words never answered.
    std::set<std::string> weak;
    // The typed items of the first twelve words that have more than four parts after SplitGreek
    // and contain "ου" are made weak.
    for (const TReadingWord& word : Tables().Words())
        if (weak.size() < 12 && SplitGreek(word.Word).size() > 4 && word.Word.find("ου") != std::string::npos)
            weak.insert(WordItem(word.Word, TReadingKind::rkType));
    // The tables must hold at least twelve such words.
    ASSERT_EQ(weak.size(), 12u);
    // The recall function takes an item id. It gives 0 for the weak items and 1 for all others.
    const auto recall = [&](const std::string& item) { return weak.count(item) ? 0.0 : 1.0; };
    // For each of three seeds, at least 8 of the 10 words asked must be among the 12 weak ones.
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        TReadingRound round(TReadingKind::rkType, Tables(), seed, recall);
        int asked = 0;
        for (const std::string& word : round.Words()) asked += weak.count(WordItem(word, TReadingKind::rkType));
        EXPECT_GE(asked, 8) << "seed " << seed;
    }
}

TEST(ReadingRound, TablesThatMakeNoQuestionEndTheRoundAtOnce) {
    // Header lines only, so both tables parse with no units and no words. The second and fourth
    // arguments are the file names.
    const TReadingContent empty = TReadingContent::Parse("id\tspelling\tipa\tsound_ru\trule_ru\texamples\n", "u.tsv",
                                                         "word\tipa\ttranscription_ru\tmeaning_ru\tunits\tpair\tspeech\n",
                                                         "w.tsv");
    // With nothing to ask, every kind is finished from the start and has no question.
    for (TReadingKind kind : kKinds) {
        TReadingRound round(kind, empty, 1);
        EXPECT_TRUE(round.Finished());
        EXPECT_EQ(round.Question(), nullptr);
    }
}

class ReadingSession : public ::testing::Test {
protected:
    void SetUp() override {
        // The session code reads the global wall clock, so it is pointed at the fixture's virtual
        // clock. TearDown clears it so later tests don't see this clock.
        SetWallClock(&clock);
    }
    void TearDown() override {
        SetWallClock(nullptr);
    }
    std::unique_ptr<TPracticeSession> Open() {
        // Notices raised by the session are collected, and 265 expects none.
        auto session = std::make_unique<TPracticeSession>(folder, 9, [this](const std::string& l) { notices.push_back(l); });
        session->SetReadingContent(TReadingContent::Load(kTables + "units.tsv", kTables + "words.tsv"));
        return session;
    }
    std::string Log() const {
        // Reads the whole progress.txt as written so far.
        std::ifstream in(folder / "progress.txt");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Members are initialised in declaration order, so scratch must come before folder, which
    // takes its path.
    TTempFolder scratch{"lirvane-reading"};
    const fs::path folder = scratch.Path();
    TVirtualWallClock clock{kStart};
    std::vector<std::string> notices;
};

TEST_F(ReadingSession, EveryRoundsAnswersAreReviewsOfTheirItemsInTheLog) {
    auto session = Open();
    std::vector<std::string> expected;
    for (TReadingKind kind : kKinds) {
        ASSERT_TRUE(session->StartReadingRound(kind));
        for (int n = 0; n < TReadingRound::MostQuestions; ++n) {
            // The question is copied, since answering and moving on change what the round points
            // to.
            const TReadingQuestion q = *session->ReadingRound()->Question();
            // Each question takes 2 s, so every logged duration is 2000.
            clock.Advance(2s);
            // Odd questions right at once, even ones wrong first (a miss when typed).
            std::string grade = "3";
            // Typed: odd questions are exact (grade 3) and even ones are misses (grade 1). Chosen:
            // even questions are wrong first, then right (grade 2), and odd ones are right at once
            // (grade 3).
            if (kind == TReadingKind::rkType) {
                session->TypeReading(n % 2 ? q.Word->Word : "ξξ");
                if (n % 2 == 0) grade = "1";
            } else {
                if (n % 2 == 0) {
                    session->ChooseReading(Wrong(q));
                    grade = "2";
                }
                session->ChooseReading(q.Right);
            }
            // The log line holds the answer's time, the item, the grade and the duration in ms,
            // separated by single spaces.
            expected.push_back(FormatUtc(clock.Now()) + " " + q.Item + " " + grade + " 2000");
            // NextReadingQuestion is true while questions remain and false after the tenth.
            EXPECT_EQ(session->NextReadingQuestion(), n + 1 < TReadingRound::MostQuestions);
        }
        const auto summary = session->EndReadingRound();
        ASSERT_TRUE(summary.has_value());
        EXPECT_TRUE(summary->Completed);
        // Only the five odd questions are right at the first try, so every kind scores 5.
        EXPECT_EQ(summary->Score, 5);
    }
    std::vector<std::string> logged;
    std::istringstream lines(Log());
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("2025-")) logged.push_back(line);
    EXPECT_EQ(logged, expected);
    // The streamed front() is evaluated only when the check fails, that is, when notices is
    // non-empty.
    EXPECT_TRUE(notices.empty()) << notices.front();
}

TEST_F(ReadingSession, AGreekWordsItemRoundTripsThroughTheLogAndItsCsv) {
    // The review is logged at the clock's time, kStart, with grGood written as 3 and the duration
    // in ms. The Greek id appears whole in the line.
    Open()->RecordReview("word:μπαμπάς:hear", TGrade::grGood, 1500ms);
    EXPECT_NE(Log().find("2025-03-14T09:00:00Z word:μπαμπάς:hear 3 1500\n"), std::string::npos) << Log();

    // Read back by another store, exported, and imported into a fresh folder.
    TReviewStore store(folder, clock, [](const std::string&) {});
    ASSERT_EQ(store.Log().size(), 1u);
    EXPECT_EQ(store.Log()[0].item, "word:μπαμπάς:hear");
    // One review leaves the item's state with one repetition.
    EXPECT_EQ(store.States().Find("word:μπαμπάς:hear").reps, 1);
    store.Export(folder / "export.csv");
    TReviewStore fresh(folder / "fresh", clock, [](const std::string&) {});
    // A fresh store in a subfolder imports the exported CSV, adds its one review, and ends with
    // the same log.
    EXPECT_EQ(fresh.Import(folder / "export.csv").added, 1u);
    EXPECT_EQ(fresh.Log(), store.Log());
}

}  // namespace
