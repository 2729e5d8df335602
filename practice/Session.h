// The learner's practice apart from any window: the boxes, the progress file
// they last in, the drawing of questions, the round running and what a
// written letter's judgement does to its box. A window forwards what the
// learner does (a round started, a letter answered, a letter written) and
// draws what the session reports back.
//
// Every change to the boxes goes through here, and the progress file is
// written when, and only when, an answer or a judgement changed them: a miss
// on a letter already in the first box, or a right answer on one already at
// the top, leaves the file as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "practice/Boxes.h"
#include "practice/ProgressStore.h"
#include "practice/QuestionDrawer.h"
#include "practice/Round.h"
#include "practice/StrokeJudge.h"

namespace practice {

// What one answer in a round did.
struct TAnswerReport {
    // False when no question waits for an answer (no round, or the pause
    // after the last answer): then nothing else holds and nothing changed.
    bool Taken = false;
    TAnswerResult Result = TAnswerResult::arTryAgain;
    int Question = -1;  // the letter asked
    int Chosen = -1;    // the letter answered
    bool BoxesChanged = false;  // and so saved
};

// A round as it ended: played to its last question or stopped early.
struct TRoundSummary {
    TRoundKind Kind = TRoundKind::rkListen;
    int Score = 0;
    int Questions = TRound::QuestionCount;
    bool Completed = false;
    // The letters not found at the first try (TRound::Missed).
    std::vector<int> Missed;
};

// What a written letter's judgement did.
struct TWritingReport {
    TJudgement Judgement;
    bool BoxesChanged = false;  // and so saved
};

class TPracticeSession {
public:
    // What the progress's keeping has to say (a damaged file set aside,
    // progress that cannot be saved), one line each, said once.
    using TNotice = std::function<void(const std::string&)>;

    // Reads the progress saved in folder (see TProgressStore: an empty
    // folder keeps it in memory; notice takes its lines for standard error).
    // The same seed asks the same questions.
    TPracticeSession(std::filesystem::path folder, std::uint32_t seed, TNotice notice = nullptr);
    // The user's own progress ($XDG_DATA_HOME/lirvane), questions seeded
    // from the clock. Every notice goes to standard error, then to told (a
    // window shows it to the learner).
    static std::unique_ptr<TPracticeSession> ForThisUser(TNotice told = nullptr);

    const TLetterBoxes& Boxes() const { return boxes_; }

    // Ends the round running and starts one of the kind over the letters
    // allowed; false, and no round, when none of them can be asked.
    bool StartRound(TRoundKind kind, TQuestionDrawer::TLetterSet allowed = TQuestionDrawer::TLetterSet().set());
    // The round running (asking, or waiting for NextQuestion), or null.
    const TRound* Round() const { return round_.get(); }
    // The learner chose a letter as the answer to the question asked.
    TAnswerReport Answer(int letter);
    // After an answer that ended a question: asks the next one; false when
    // the round has had its last question (it runs until EndRound).
    bool NextQuestion();
    // Ends the round running; nothing when none runs.
    std::optional<TRoundSummary> EndRound();

    // Judges the strokes written for the letter; a right mark moves its box
    // up, a wrong one sends it back, as an answer in a round does.
    TWritingReport JudgeWriting(const TLetterModel& letter, const std::vector<TStroke>& strokes);

private:
    // Saves the boxes when they differ from before; whether they did.
    bool SaveIfChanged(const TLetterBoxes& before);

    TProgressStore store_;
    TLetterBoxes boxes_;
    TQuestionDrawer drawer_;
    // Refers to boxes_ and drawer_, so it is made and dropped here only.
    std::unique_ptr<TRound> round_;
};

}  // namespace practice
