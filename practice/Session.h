// The learner's practice apart from any window: the boxes, the progress file
// they last in, the drawing of questions, the round running and what a
// written letter's judgement does to its box; the reading tables, the reading
// round running and the review log its answers go to (RecordReview). A
// window forwards what the learner does (a round started, a letter answered,
// a letter written, a word chosen or typed) and draws what the session
// reports back.
//
// Every change to the boxes goes through here, and the progress file is
// written when, and only when, an answer or a judgement changed them: a miss
// on a letter already in the first box, or a right answer on one already at
// the top, leaves the file as it was.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/Boxes.h"
#include "practice/ProgressStore.h"
#include "practice/QuestionDrawer.h"
#include "practice/ReadingContent.h"
#include "practice/ReadingRound.h"
#include "practice/ReviewStore.h"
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
};

// A reading round as it ended.
struct TReadingSummary {
    TReadingKind Kind = TReadingKind::rkHear;
    int Score = 0;
    int Questions = 0;
    bool Completed = false;
};

// What a written letter's judgement did.
struct TWritingReport {
    TJudgement Judgement;
    bool BoxesChanged = false;  // and so saved
};

class TPracticeSession {
public:
    // Reads the progress saved in folder (see TProgressStore: an empty
    // folder keeps it in memory; notice takes its lines for standard error).
    // The same seed asks the same questions.
    TPracticeSession(std::filesystem::path folder, std::uint32_t seed,
                     std::function<void(const std::string&)> notice = nullptr);
    // The user's own progress ($XDG_DATA_HOME/lirvane), questions seeded
    // from the clock.
    static std::unique_ptr<TPracticeSession> ForThisUser();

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

    // --- reading (SessionReading.cpp)
    // The one place an answer's review reaches the review log (ReviewStore.h),
    // opened at its first use in the progress folder.
    void RecordReview(std::string_view item, TGrade grade, std::chrono::milliseconds took);
    // The reading tables, read at their first use (ReadingContent.h); their
    // damaged rows go to the notice. A test may give its own first.
    const TReadingContent& ReadingContent();
    void SetReadingContent(TReadingContent content);
    // Ends the reading round running and starts one of the kind, its words
    // drawn by their items' recall; false, and no round, when the tables make
    // no question of that kind.
    bool StartReadingRound(TReadingKind kind);
    const TReadingRound* ReadingRound() const { return reading_.get(); }
    // The learner's choice, or typed word, for the question asked; the review
    // of a done question is recorded.
    TReadingAnswer ChooseReading(int choice);
    TReadingAnswer TypeReading(std::string_view typed);
    // After a done question: asks the next; false after the last.
    bool NextReadingQuestion();
    std::optional<TReadingSummary> EndReadingRound();

private:
    // Saves the boxes when they differ from before; whether they did.
    bool SaveIfChanged(const TLetterBoxes& before);

    TProgressStore store_;
    TLetterBoxes boxes_;
    TQuestionDrawer drawer_;
    // Refers to boxes_ and drawer_, so it is made and dropped here only.
    std::unique_ptr<TRound> round_;

    TReviewStore& Reviews();
    TReadingAnswer Reviewed(TReadingAnswer answer);
    std::function<void(const std::string&)> notice_;
    std::uint32_t readingSeed_ = 0;
    std::unique_ptr<TReviewStore> reviews_;
    std::unique_ptr<TReadingContent> content_;
    // Refers to content_.
    std::unique_ptr<TReadingRound> reading_;
};

}  // namespace practice
