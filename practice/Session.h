// The learner's practice apart from any window: the review log the answers
// last in (ReviewStore.h), the rounds (drawn, or a review of what is due),
// and what a written letter's judgement counts for; the reading tables and
// the reading round running, whose answers go to the same log (RecordReview).
// A window forwards what the learner does (a round started, a letter
// answered, a letter written, a word chosen or typed) and draws what the
// session reports back.
//
// Every answer that ends a question is a review of its item: a letter found
// in "listen and find" of letter:NAME:listen, in "watch and find" of
// letter:NAME:watch, a written letter of letter:NAME:write; a review asks each
// item by its own skill. Its grade: right at the first try Good, at the
// second Hard, missed Again; a written letter's mark 5 Good, 4 Hard, 3 or
// less Again. Its time runs on the one clock (Clock.h) from the question (or
// the sheet opened, or the last judgement on it) to the answer. A wrong first
// try, or an answer not taken, logs and saves nothing.
//
// The boxes "listen and find" and "watch and find" draw their questions by
// are the letters' recall in the round's skill (LetterRecall.h), worked out
// anew after every answer; nothing of them is stored.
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
#include "practice/ProgressFigures.h"
#include "practice/QuestionDrawer.h"
#include "practice/ReadingContent.h"
#include "practice/ReadingRound.h"
#include "practice/ReviewQueue.h"
#include "practice/ReviewStore.h"
#include "practice/Round.h"
#include "practice/StrokeJudge.h"

namespace practice {

// What one answer in a round did.
struct TAnswerReport {
    // False when no question waits for an answer (no round, the pause after
    // the last answer, or a question to write): then nothing else holds and
    // nothing changed.
    bool Taken = false;
    TAnswerResult Result = TAnswerResult::arTryAgain;
    int Question = -1;  // the letter asked
    int Chosen = -1;    // the letter answered
    bool Reviewed = false;  // logged as a review of the question's item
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
    bool Reviewed = false;  // logged as a review of the letter's write item
    // When it answered a review's question to write: that answer.
    std::optional<TAnswerReport> RoundAnswer;
};

// The grade of a written letter's mark.
TGrade GradeOfMark(int mark);

class TPracticeSession {
public:
    // What the progress's keeping has to say (a damaged file set aside,
    // progress that cannot be saved), one line each, said once.
    using TNotice = std::function<void(const std::string&)>;

    // Reads the review log kept in folder (see TReviewStore: an empty folder
    // keeps it in memory; notice takes its lines for standard error), on the
    // clock in force. The same seed asks the same questions.
    // inform takes what went well (a file moved on); none: notice takes it too.
    TPracticeSession(std::filesystem::path folder, std::uint32_t seed, TNotice notice = nullptr,
                     TNotice inform = nullptr);
    // The user's own progress ($XDG_DATA_HOME/lirvane), questions seeded
    // from the clock. Every notice goes to standard error, then to told (a
    // window shows it to the learner); what went well to standard error alone.
    static std::unique_ptr<TPracticeSession> ForThisUser(TNotice told = nullptr);

    // The boxes of the round's skill (of listening when no round runs).
    const TLetterBoxes& Boxes() const { return boxes_; }

    // Ends the round running and starts one of the kind over the letters
    // allowed; false, and no round, when none of them can be asked.
    bool StartRound(TRoundKind kind, TQuestionDrawer::TLetterSet allowed = TQuestionDrawer::TLetterSet().set());
    // Ends the round running and starts a review of what is due now
    // (ReviewQueue.h); false, and no round, when nothing is.
    bool StartReview(const TSkillLetters& askable);
    // The round running (asking, or waiting for NextQuestion), or null.
    const TRound* Round() const { return round_.get(); }
    // The learner chose a letter as the answer to the question asked.
    TAnswerReport Answer(int letter);
    // After an answer that ended a question: asks the next one; false when
    // the round has had its last question (it runs until EndRound).
    bool NextQuestion();
    // Ends the round running; nothing when none runs.
    std::optional<TRoundSummary> EndRound();

    // The sheet is open for a letter: what is written on it is timed from now.
    void StartWriting();
    // Judges the strokes written for the letter and logs the mark as a
    // review; when a review asks to write this letter, it is the answer.
    TWritingReport JudgeWriting(const TLetterModel& letter, const std::vector<TStroke>& strokes);

    // Today's recall of a letter in a skill (LetterRecall.h).
    double Recall(int letter, TSkill skill) const;
    // The questions a review started now would ask.
    int DueCount(const TSkillLetters& askable) const;
    // When that count next grows by itself (ReviewQueue.h), from now.
    std::chrono::milliseconds UntilDueChange(const TSkillLetters& askable) const;
    // The progress window's numbers, now, the reading units' among them (the
    // reading tables read for them, if not before).
    TProgressFigures Figures();
    // Takes in what other programs saved meanwhile; saves what waits.
    void Refresh();

    // --- reading (SessionReading.cpp)
    // The one place an answer's review reaches the review log.
    void RecordReview(std::string_view item, TGrade grade, std::chrono::milliseconds took);
    // The reading tables, read at their first use (ReadingContent.h); their
    // damaged rows go to standard error. A test may give its own first.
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
    // Logs the round's answer to its question as a review, timed from the question.
    void Review(TAnswerReport& report, TSkill skill, TGrade grade);
    void DeriveBoxes(TSkill skill);

    const TWallClock& clock_;
    TReviewStore store_;
    TLetterBoxes boxes_;
    TQuestionDrawer drawer_;
    // Refers to boxes_ and drawer_, so it is made and dropped here only.
    std::unique_ptr<TRound> round_;
    TInstant asked_{};  // when the question asked now was asked
    std::optional<TInstant> writingStarted_;

    TReadingAnswer Reviewed(TReadingAnswer answer);
    std::uint32_t readingSeed_ = 0;
    std::unique_ptr<TReadingContent> content_;
    // Refers to content_.
    std::unique_ptr<TReadingRound> reading_;
};

}  // namespace practice
