// The practice session on a real review log, in virtual time: every answer
// that ends a question is a review of its item, with its grade (first try
// Good, second try Hard, missed Again; a written mark 5 Good, 4 Hard, less
// Again) and the milliseconds from the question to the answer on the one
// clock; a wrong first try or an answer not taken writes nothing. A review
// asks what is due, each item by its skill, and new items at most ten a day.
// A version-1 file of boxes is moved on at the first start and kept.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "practice/ProgressFormat.h"
#include "practice/Session.h"
#include "practice/UtcTime.h"
#include "tests/practice/TempFolder.h"

using namespace practice;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

constexpr int kZeta = 5, kKappa = 9;
const TInstant kStart = *ParseUtc("2025-03-14T09:00:00Z");

// "item grade milliseconds", as a line of the log holds them.
std::string Entry(const std::string& item, int grade, int ms) {
    return item + " " + std::to_string(grade) + " " + std::to_string(ms);
}

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        SetWallClock(&clock);
    }
    void TearDown() override {
        SetWallClock(nullptr);
    }
    std::unique_ptr<TPracticeSession> Open(std::uint32_t seed = 7) {
        const auto notice = [this](const std::string& line) { notices.push_back(line); };
        return std::make_unique<TPracticeSession>(folder, seed, notice);
    }
    std::string Text(const std::string& name = "progress.txt") const {
        std::ifstream in(folder / name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The answers saved in the log, as Entry gives them, with their times.
    std::vector<std::string> Saved() const {
        std::vector<std::string> entries;
        const auto log = ParseLog(Text());
        if (!log) return entries;
        for (const TReview& r : log->reviews)
            if (!r.startBox) entries.push_back(Entry(r.item, r.grade, r.durationMs));
        return entries;
    }
    std::vector<TInstant> SavedTimes() const {
        std::vector<TInstant> times;
        for (const TReview& r : ParseLog(Text()).value_or(TLogText{}).reviews) times.push_back(r.time);
        return times;
    }
    // Waits, then answers.
    TAnswerReport AnswerAfter(TPracticeSession& session, int ms, int letter) {
        clock.Advance(milliseconds(ms));
        return session.Answer(letter);
    }
    static int Other(int letter) { return (letter + 1) % alphabet::LetterCount; }

    TTempFolder scratch{"lirvane-session"};
    const fs::path folder = scratch.Path();
    TVirtualWallClock clock{kStart};
    std::vector<std::string> notices;
};

TEST_F(Session, ARoundStoppedEarlyOrWithNothingToAskEnds) {
    auto session = Open();
    ASSERT_TRUE(session->StartRound(TRoundKind::rkListen));
    session->Answer(session->Round()->Question());
    // Starting another ends the first.
    ASSERT_TRUE(session->StartRound(TRoundKind::rkWatch));
    EXPECT_EQ(session->Round()->Kind(), TRoundKind::rkWatch);
    EXPECT_EQ(session->Round()->Answered(), 0);
    const auto summary = session->EndRound();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->Kind, TRoundKind::rkWatch);
    EXPECT_FALSE(summary->Completed);
    EXPECT_FALSE(session->NextQuestion());

    EXPECT_FALSE(session->StartRound(TRoundKind::rkWatch, TQuestionDrawer::TLetterSet()));
    EXPECT_FALSE(session->StartReview(TSkillLetters{}));
    EXPECT_EQ(session->Round(), nullptr);
    EXPECT_EQ(Saved().size(), 1u);
}

// The user's own session tells what its keeping says both on standard error
// and to whoever asked (the window), once each: here a damaged version-1
// file set aside, its good line moved on.
TEST_F(Session, TheUsersSessionTellsItsNoticesOnStandardErrorAndToTheWindow) {
    fs::create_directories(folder / "lirvane");
    std::ofstream(folder / "lirvane" / "progress.txt") << "lirvane-progress 1\nalpha 4\nbeta 9\n";
    const char* data = getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved = data ? std::optional<std::string>(data) : std::nullopt;
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    std::vector<std::string> told;
    testing::internal::CaptureStderr();
    const auto session = TPracticeSession::ForThisUser([&](const std::string& line) { told.push_back(line); });
    const std::string stderrText = testing::internal::GetCapturedStderr();
    if (saved) setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    ASSERT_FALSE(told.empty());
    EXPECT_NE(told[0].find("progress.txt.damaged-"), std::string::npos) << told[0];
    for (const std::string& line : told) {
        EXPECT_NE(stderrText.find(line + "\n"), std::string::npos) << line;
        EXPECT_EQ(line.find("now keeps every answer"), std::string::npos) << "a move that went well needs no box";
    }
    EXPECT_NE(stderrText.find("now keeps every answer"), std::string::npos) << stderrText;
    EXPECT_GT(session->Recall(0, TSkill::skListen), session->Recall(1, TSkill::skListen));
}

const TLetterModel& Letter(int letter) {
    const TStrokeModel* model = TStrokeModel::Embedded();
    if (model == nullptr) throw std::runtime_error("no stroke model among the resources");
    return model->Letter(letter);
}

// The model's own strokes, the last `leftOut` of them left out.
std::vector<TStroke> ModelStrokes(int letter, int leftOut = 0) {
    std::vector<TStroke> all;
    for (const TLetterForm& form : Letter(letter).Forms)
        for (const TStroke& s : form.Strokes) all.push_back(s);
    all.resize(all.size() - leftOut);
    return all;
}

TEST_F(Session, ARoundsAnswersAreReviewsOfItsSkillWithTheirGradesAndTimes) {
    auto session = Open();
    ASSERT_TRUE(session->StartRound(TRoundKind::rkListen));
    std::vector<std::string> expected;

    // Right at the first try, 1.5 s after the question: Good.
    const int first = session->Round()->Question();
    TAnswerReport report = AnswerAfter(*session, 1500, first);
    EXPECT_TRUE(report.Taken);
    EXPECT_EQ(report.Result, TAnswerResult::arRight);
    EXPECT_EQ(report.Question, first);
    EXPECT_TRUE(report.Reviewed);
    expected.push_back(Entry(LetterItem(first, TSkill::skListen), 3, 1500));
    EXPECT_EQ(Saved(), expected);
    EXPECT_EQ(SavedTimes().back(), kStart + milliseconds(1500));
    // In the pause an answer is not taken and logs nothing.
    report = session->Answer(Other(first));
    EXPECT_FALSE(report.Taken);
    EXPECT_FALSE(report.Reviewed);
    clock.Advance(milliseconds(1500));
    ASSERT_TRUE(session->NextQuestion());

    // Wrong (nothing logged), then right: Hard, timed from the question.
    const int second = session->Round()->Question();
    report = AnswerAfter(*session, 700, Other(second));
    EXPECT_EQ(report.Result, TAnswerResult::arTryAgain);
    EXPECT_FALSE(report.Reviewed);
    EXPECT_EQ(Saved(), expected);
    report = AnswerAfter(*session, 800, second);
    EXPECT_EQ(report.Result, TAnswerResult::arRight);
    expected.push_back(Entry(LetterItem(second, TSkill::skListen), 2, 1500));
    EXPECT_EQ(Saved(), expected);
    ASSERT_TRUE(session->NextQuestion());

    // Wrong twice: missed, Again.
    const int third = session->Round()->Question();
    AnswerAfter(*session, 400, Other(third));
    report = AnswerAfter(*session, 600, Other(third));
    EXPECT_EQ(report.Result, TAnswerResult::arMissed);
    expected.push_back(Entry(LetterItem(third, TSkill::skListen), 1, 1000));
    EXPECT_EQ(Saved(), expected);

    // The rest right, to the round's end and its summary.
    while (session->NextQuestion()) {
        const int q = session->Round()->Question();
        AnswerAfter(*session, 2000, q);
        expected.push_back(Entry(LetterItem(q, TSkill::skListen), 3, 2000));
    }
    EXPECT_EQ(Saved(), expected);
    const auto summary = session->EndRound();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->Score, 8);
    EXPECT_EQ(summary->Questions, TRound::QuestionCount);
    EXPECT_TRUE(summary->Completed);
    EXPECT_EQ(summary->Missed, (std::vector<int>{second, third}));

    // Watching logs the watch item; the next run knows both.
    ASSERT_TRUE(session->StartRound(TRoundKind::rkWatch));
    const int watched = session->Round()->Question();
    AnswerAfter(*session, 900, watched);
    EXPECT_EQ(Saved().back(), Entry(LetterItem(watched, TSkill::skWatch), 3, 900));
    auto again = Open();
    EXPECT_GT(again->Recall(first, TSkill::skListen), 0);
    EXPECT_GT(again->Recall(watched, TSkill::skWatch), 0);
    EXPECT_TRUE(notices.empty());
}

// A letter missed keeps its box low, one right goes up: the questions are
// drawn by today's recall of the round's skill.
TEST_F(Session, TheBoxesOfARoundFollowTheRecallOfItsSkill) {
    auto session = Open();
    ASSERT_TRUE(session->StartRound(TRoundKind::rkWatch));
    for (int i = 0; i < alphabet::LetterCount; ++i) EXPECT_EQ(session->Boxes().Box(i), FirstBox);
    const int right = session->Round()->Question();
    session->Answer(right);
    ASSERT_TRUE(session->NextQuestion());
    const int missed = session->Round()->Question();
    session->Answer(Other(missed));
    session->Answer(Other(missed));
    EXPECT_GT(session->Boxes().Box(right), FirstBox);
    EXPECT_EQ(session->Boxes().Box(missed), FirstBox);
    EXPECT_GT(session->Recall(right, TSkill::skWatch), session->Recall(missed, TSkill::skWatch));
    EXPECT_EQ(session->Recall(right, TSkill::skListen), 0);
}

TEST_F(Session, AWrittenLettersMarkIsAReviewOfItsWriteItem) {
    const struct {
        const char* what;
        int letter, leftOut, mark, grade;
    } cases[] = {
        {"the model", kZeta, 0, 5, 3},
        {"a stroke left out", kKappa, 1, 2, 1},
    };
    auto session = Open();
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session->StartWriting();
        clock.Advance(milliseconds(4200));
        const TWritingReport report = session->JudgeWriting(Letter(c.letter), ModelStrokes(c.letter, c.leftOut));
        EXPECT_EQ(report.Judgement.Mark, c.mark);
        EXPECT_TRUE(report.Reviewed);
        EXPECT_FALSE(report.RoundAnswer);
        expected.push_back(Entry(LetterItem(c.letter, TSkill::skWrite), c.grade, 4200));
        EXPECT_EQ(Saved(), expected);
    }
    // Judged again on the same sheet: timed from the judgement before.
    clock.Advance(milliseconds(3000));
    session->JudgeWriting(Letter(kKappa), ModelStrokes(kKappa));
    EXPECT_EQ(Saved().back(), Entry(LetterItem(kKappa, TSkill::skWrite), 3, 3000));
}

TEST_F(Session, AWrittenMarksGrade) {
    const TGrade grades[] = {TGrade::grAgain, TGrade::grAgain, TGrade::grAgain, TGrade::grHard, TGrade::grGood};
    for (int mark = 1; mark <= 5; ++mark) EXPECT_EQ(GradeOfMark(mark), grades[mark - 1]) << mark;
}

// A first review: ten new items in the alphabet's order, each letter heard,
// watched and written; answered, they come back in their same-day steps,
// and the next new ones wait for the next day.
TEST_F(Session, AReviewAsksWhatIsDueEachByItsSkillAndTenNewItemsADay) {
    TSkillLetters askable;
    for (auto& letters : askable) letters.set();
    askable[static_cast<int>(TSkill::skWatch)].reset(1);  // beta has no animation
    auto session = Open();
    EXPECT_EQ(session->DueCount(askable), NewItemsPerDay);
    ASSERT_TRUE(session->StartReview(askable));
    EXPECT_EQ(session->Round()->Kind(), TRoundKind::rkReview);
    EXPECT_EQ(session->Round()->Questions(), NewItemsPerDay);

    const std::vector<std::string> asked = {
        "letter:alpha:listen", "letter:alpha:watch", "letter:alpha:write", "letter:beta:listen",
        "letter:beta:write",   "letter:gamma:listen", "letter:gamma:watch", "letter:gamma:write",
        "letter:delta:listen", "letter:delta:watch"};
    std::vector<std::string> expected;
    TInstant missedAt{};
    for (std::size_t n = 0; n < asked.size(); ++n) {
        SCOPED_TRACE(asked[n]);
        const TRound& round = *session->Round();
        const auto item = ParseLetterItem(asked[n]);
        ASSERT_EQ(round.Question(), item->letter);
        ASSERT_EQ(round.Skill(), item->skill);
        clock.Advance(milliseconds(1000 + 100 * static_cast<int>(n)));
        if (item->skill == TSkill::skWrite) {
            EXPECT_FALSE(session->Answer(item->letter).Taken);  // written, not chosen
            const TWritingReport report = session->JudgeWriting(Letter(item->letter), ModelStrokes(item->letter));
            ASSERT_TRUE(report.RoundAnswer);
            EXPECT_EQ(report.RoundAnswer->Result, TAnswerResult::arRight);
            expected.push_back(Entry(asked[n], 3, 1000 + 100 * static_cast<int>(n)));
        } else if (n == 3) {
            session->Answer(Other(item->letter));
            session->Answer(Other(item->letter));
            missedAt = clock.Now();
            expected.push_back(Entry(asked[n], 1, 1000 + 100 * static_cast<int>(n)));
        } else {
            session->Answer(item->letter);
            expected.push_back(Entry(asked[n], 3, 1000 + 100 * static_cast<int>(n)));
        }
        EXPECT_EQ(Saved(), expected);
        session->NextQuestion();
    }
    EXPECT_TRUE(session->Round()->Finished());
    EXPECT_EQ(session->EndRound()->Score, 9);

    // Beta heard was missed: back in a minute; the rest in ten; no more new today.
    EXPECT_EQ(session->DueCount(askable), 0);
    EXPECT_EQ(session->UntilDueChange(askable), missedAt + minutes(1) - clock.Now());
    clock.Advance(minutes(10));
    EXPECT_EQ(session->DueCount(askable), NewItemsPerDay);
    ASSERT_TRUE(session->StartReview(askable));
    EXPECT_EQ(session->Round()->Question(), 1);  // the most overdue first
    EXPECT_EQ(session->Round()->Skill(), TSkill::skListen);
    clock.Set(kStart + days(1));
    EXPECT_EQ(session->DueCount(askable), 2 * NewItemsPerDay);
}

TEST_F(Session, AVersion1FileIsMovedOnAtTheFirstStartAndKept) {
    TLetterBoxes boxes;
    boxes.SetBox(kZeta, 3);
    const std::string old = "# mended by hand\n" + FormatProgress(boxes);
    std::ofstream(folder / "progress.txt") << old;
    auto session = Open();
    EXPECT_EQ(Text("progress.txt.v1"), old);
    EXPECT_EQ(ProgressVersion(Text()), 2);
    EXPECT_EQ(session->Recall(kZeta, TSkill::skListen), 1);
    EXPECT_EQ(session->Recall(kZeta, TSkill::skWatch), 1);
    EXPECT_EQ(session->Recall(kZeta, TSkill::skWrite), 0);
    EXPECT_EQ(session->Recall(kKappa, TSkill::skListen), 0);
    // Box 3 lasts eleven days.
    clock.Advance(days(11));
    EXPECT_LT(session->Recall(kZeta, TSkill::skListen), 0.91);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("progress.txt.v1"), std::string::npos);
}

}  // namespace
