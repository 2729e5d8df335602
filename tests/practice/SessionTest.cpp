// The practice session on a real progress file: a round's answers as it
// reports them (right, once wrong, missed, and answers it does not take),
// the boxes they move and the file they leave; a written letter's mark and
// its box; and the rule that the file is written when, and only when, the
// boxes changed. A file mended by hand (with a comment line, which a save
// never writes) shows whether it was written again.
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

using namespace practice;
namespace fs = std::filesystem;

namespace {

constexpr int kZeta = 5, kKappa = 9;
const std::string kMended = "# mended by hand\n";

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lirvane-session-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::unique_ptr<TPracticeSession> Open(std::uint32_t seed = 7) {
        const auto notice = [this](const std::string& line) { notices.push_back(line); };
        return std::make_unique<TPracticeSession>(folder, seed, notice);
    }
    // A progress file mended by hand: every letter in the box given.
    void MendAllInBox(int box) {
        TLetterBoxes boxes;
        for (int i = 0; i < alphabet::LetterCount; ++i) boxes.SetBox(i, box);
        std::ofstream(folder / "progress.txt") << kMended << FormatProgress(boxes);
    }
    std::string Text() const {
        std::ifstream in(folder / "progress.txt");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Rewritten() const { return fs::exists(folder / "progress.txt") && Text().find(kMended) == std::string::npos; }
    TLetterBoxes Saved() const { return ParseProgress(Text()).value_or(TLetterBoxes()); }
    static int Other(int letter) { return (letter + 1) % alphabet::LetterCount; }

    fs::path folder;
    std::vector<std::string> notices;
};

TEST_F(Session, ARoundReportsEachAnswerAndSavesTheBoxesItMoves) {
    MendAllInBox(3);
    auto session = Open();
    ASSERT_TRUE(session->StartRound(TRoundKind::rkListen));
    TLetterBoxes expected = session->Boxes();

    // Right at the first try.
    const int first = session->Round()->Question();
    TAnswerReport report = session->Answer(first);
    EXPECT_TRUE(report.Taken);
    EXPECT_EQ(report.Result, TAnswerResult::arRight);
    EXPECT_EQ(report.Question, first);
    EXPECT_EQ(report.Chosen, first);
    EXPECT_TRUE(report.BoxesChanged);
    expected.Promote(first);
    EXPECT_EQ(session->Boxes(), expected);
    EXPECT_TRUE(Rewritten());
    EXPECT_EQ(Saved(), expected);
    // In the pause an answer is not taken and changes nothing.
    report = session->Answer(Other(first));
    EXPECT_FALSE(report.Taken);
    EXPECT_EQ(report.Chosen, Other(first));
    EXPECT_FALSE(report.BoxesChanged);
    ASSERT_TRUE(session->NextQuestion());

    // Wrong, then right: the wrong letter is named, the asked one goes back.
    const int second = session->Round()->Question();
    report = session->Answer(Other(second));
    EXPECT_EQ(report.Result, TAnswerResult::arTryAgain);
    EXPECT_EQ(report.Question, second);
    EXPECT_EQ(report.Chosen, Other(second));
    EXPECT_FALSE(report.BoxesChanged);
    report = session->Answer(second);
    EXPECT_EQ(report.Result, TAnswerResult::arRight);
    EXPECT_TRUE(report.BoxesChanged);
    expected.SendBack(second);
    EXPECT_EQ(Saved(), expected);
    ASSERT_TRUE(session->NextQuestion());

    // Wrong twice: missed.
    const int third = session->Round()->Question();
    EXPECT_EQ(session->Answer(Other(third)).Result, TAnswerResult::arTryAgain);
    report = session->Answer(Other(third));
    EXPECT_EQ(report.Result, TAnswerResult::arMissed);
    EXPECT_EQ(report.Question, third);
    EXPECT_TRUE(report.BoxesChanged);
    expected.SendBack(third);
    EXPECT_EQ(Saved(), expected);

    // The rest right, then the round's end and its summary.
    while (session->NextQuestion()) {
        const int q = session->Round()->Question();
        session->Answer(q);
        expected.Promote(q);
    }
    EXPECT_TRUE(session->Round()->Finished());
    EXPECT_EQ(Saved(), expected);
    const auto summary = session->EndRound();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->Kind, TRoundKind::rkListen);
    EXPECT_EQ(summary->Score, 8);
    EXPECT_EQ(summary->Questions, TRound::QuestionCount);
    EXPECT_TRUE(summary->Completed);
    EXPECT_EQ(summary->Missed, (std::vector<int>{second, third}));
    EXPECT_EQ(session->Round(), nullptr);
    EXPECT_FALSE(session->Answer(0).Taken);
    EXPECT_FALSE(session->EndRound());
    // The next run starts where this one ended.
    EXPECT_EQ(Open()->Boxes(), expected);
    EXPECT_TRUE(notices.empty());
}

// A first start: every letter in the first box, where a miss or a wrong
// second try leaves it. Such answers write no file; the first that moves a
// box writes it.
TEST_F(Session, AnAnswerThatMovesNoBoxWritesNothing) {
    auto session = Open();
    ASSERT_TRUE(session->StartRound(TRoundKind::rkWatch));
    int q = session->Round()->Question();
    session->Answer(Other(q));
    const TAnswerReport missed = session->Answer(Other(q));
    EXPECT_EQ(missed.Result, TAnswerResult::arMissed);
    EXPECT_FALSE(missed.BoxesChanged);
    EXPECT_FALSE(fs::exists(folder / "progress.txt"));

    ASSERT_TRUE(session->NextQuestion());
    q = session->Round()->Question();
    EXPECT_TRUE(session->Answer(q).BoxesChanged);
    EXPECT_EQ(Saved().Box(q), 2);
}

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
    EXPECT_EQ(summary->Score, 0);
    EXPECT_FALSE(summary->Completed);
    EXPECT_FALSE(session->NextQuestion());

    EXPECT_FALSE(session->StartRound(TRoundKind::rkWatch, TQuestionDrawer::TLetterSet()));
    EXPECT_EQ(session->Round(), nullptr);
}

// The user's own session tells what its keeping says both on standard error
// and to whoever asked (the window), once each.
TEST_F(Session, TheUsersSessionTellsItsNoticesOnStandardErrorAndToTheWindow) {
    fs::create_directories(folder / "lirvane");
    std::ofstream(folder / "lirvane" / "progress.txt") << "lirvane-progress 1\nalpha 2\nbeta 9\n";
    const char* data = getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved = data ? std::optional<std::string>(data) : std::nullopt;
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    std::vector<std::string> told;
    testing::internal::CaptureStderr();
    const auto session = TPracticeSession::ForThisUser([&](const std::string& line) { told.push_back(line); });
    const std::string stderrText = testing::internal::GetCapturedStderr();
    if (saved) setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("progress.txt.damaged-"), std::string::npos) << told[0];
    EXPECT_EQ(stderrText, told[0] + "\n");
    EXPECT_EQ(session->Boxes().Box(0), 2);
}

const TLetterModel& Letter(int letter) {
    const TStrokeModel* model = TStrokeModel::Embedded();
    if (model == nullptr) throw std::runtime_error("no stroke model among the resources");
    return model->Letter(letter);
}

// The model's own strokes, the last `leftOut` of them left out.
std::vector<TStroke> ModelStrokes(int letter, int leftOut) {
    std::vector<TStroke> all;
    for (const TLetterForm& form : Letter(letter).Forms)
        for (const TStroke& s : form.Strokes) all.push_back(s);
    all.resize(all.size() - leftOut);
    return all;
}

TEST_F(Session, AWrittenLettersMarkMovesItsBoxLikeAnAnswer) {
    const struct {
        const char* what;
        int letter, leftOut, boxBefore, mark, boxAfter;
        bool saved;
    } cases[] = {
        {"the model, from the first box", kZeta, 0, 1, 5, 2, true},
        {"the model, at the top", kZeta, 0, 5, 5, 5, false},
        {"a stroke left out", kKappa, 1, 3, 2, 1, true},
        {"a stroke left out, in the first box already", kKappa, 1, 1, 2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MendAllInBox(c.boxBefore);
        auto session = Open();
        const TWritingReport report = session->JudgeWriting(Letter(c.letter), ModelStrokes(c.letter, c.leftOut));
        EXPECT_EQ(report.Judgement.Mark, c.mark);
        EXPECT_EQ(session->Boxes().Box(c.letter), c.boxAfter);
        EXPECT_EQ(report.BoxesChanged, c.saved);
        EXPECT_EQ(Rewritten(), c.saved);
        EXPECT_EQ(Saved().Box(c.letter), c.boxAfter);
        EXPECT_EQ(Saved().Box(c.letter == kZeta ? kKappa : kZeta), c.boxBefore);
    }
}

}  // namespace
