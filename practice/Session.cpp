/*
 * Runs the learner's letter practice: it owns the review store, the letter boxes worked out from
 * stored recall, and the round that draws its questions from those boxes. Starting a round or a
 * review rebuilds the boxes for the round's skill. Each answer that ends a question is recorded in
 * the store, with a grade and the time since asked_, and then the boxes are worked out again. A
 * written letter is judged by JudgeLetter; it either answers a review's writing question or is
 * logged on its own.
 */
#include "practice/Session.h"

#include <cstdio>
#include <ctime>

#include "platform/core/TimeSource.h"
#include "practice/LetterRecall.h"

namespace practice {

namespace chr = std::chrono;

// Marks of 5 and above are Good and 4 is Hard; anything lower, such as 3 or 0, is Again.
TGrade GradeOfMark(int mark) { return mark >= 5 ? TGrade::grGood : mark == 4 ? TGrade::grHard : TGrade::grAgain; }

// store_ is built from clock_, so clock_ must stay declared before store_. The one seed feeds both
// the letter drawer and the first reading round.
TPracticeSession::TPracticeSession(std::filesystem::path folder, std::uint32_t seed, TNotice notice,
                                   TNotice inform)
    : clock_(WallClock()), store_(std::move(folder), clock_, std::move(notice), std::move(inform)), drawer_(seed),
      readingSeed_(seed) {
    // Gives Boxes() the listening boxes before any round has started.
    DeriveBoxes(TSkill::skListen);
}

std::unique_ptr<TPracticeSession> TPracticeSession::ForThisUser(TNotice told) {
    // XORs the seconds since the epoch with TimeSource's milliseconds, so two sessions started in
    // the same second still differ.
    const auto seed = static_cast<std::uint32_t>(std::time(nullptr)) ^ platform::TimeSource().Milliseconds();
    auto notice = [told = std::move(told)](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        if (told) told(line);
    };
    const auto inform = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    return std::make_unique<TPracticeSession>(TReviewStore::DefaultFolder(), seed, notice, inform);
}

void TPracticeSession::DeriveBoxes(TSkill skill) {
    boxes_ = RecallBoxes(store_.States(), store_.Scheduler(), skill, clock_.Now());
}

bool TPracticeSession::StartRound(TRoundKind kind, TQuestionDrawer::TLetterSet allowed) {
    round_.reset();
    // A review kind is refused here, and the old round is already gone.
    if (kind == TRoundKind::rkReview) return false;  // a review asks what is due: StartReview
    // The boxes are rebuilt before the round is made, because the round refers to boxes_.
    DeriveBoxes(kind == TRoundKind::rkListen ? TSkill::skListen : TSkill::skWatch);
    round_ = std::make_unique<TRound>(kind, boxes_, drawer_, allowed);
    // A round that is finished from the start (nothing askable) is dropped, so the caller gets
    // false.
    if (round_->Finished()) round_.reset();
    asked_ = clock_.Now();
    return round_ != nullptr;
}

bool TPracticeSession::StartReview(const TSkillLetters& askable) {
    round_.reset();
    round_ = std::make_unique<TRound>(ReviewQueue(store_.States(), clock_.Now(), askable));
    if (round_->Finished()) round_.reset();
    else DeriveBoxes(round_->Skill());
    asked_ = clock_.Now();
    return round_ != nullptr;
}

void TPracticeSession::Review(TAnswerReport& report, TSkill skill, TGrade grade) {
    const TInstant now = clock_.Now();
    // The time taken is truncated to whole milliseconds, counted from asked_.
    store_.Record(LetterItem(report.Question, skill), grade, chr::duration_cast<chr::milliseconds>(now - asked_));
    report.Reviewed = true;
    DeriveBoxes(skill);
}

TAnswerReport TPracticeSession::Answer(int letter) {
    TAnswerReport report;
    report.Chosen = letter;
    if (!round_ || round_->Waiting() || round_->Finished() || round_->AsksWriting()) return report;
    report.Taken = true;
    report.Question = round_->Question();
    // SecondTry is read before Answer changes the round, so a right second try grades Hard rather
    // than Good.
    const bool secondTry = round_->SecondTry();
    report.Result = round_->Answer(letter);
    // A result of arTryAgain logs nothing and leaves Reviewed false.
    if (report.Result == TAnswerResult::arRight)
        Review(report, round_->Skill(), secondTry ? TGrade::grHard : TGrade::grGood);
    else if (report.Result == TAnswerResult::arMissed)
        Review(report, round_->Skill(), TGrade::grAgain);
    return report;
}

bool TPracticeSession::NextQuestion() {
    if (!round_) return false;
    round_->Next();
    asked_ = clock_.Now();
    if (round_->Finished()) return false;
    // A review can change skill from one question to the next, so the boxes follow its skill.
    if (round_->Kind() == TRoundKind::rkReview) DeriveBoxes(round_->Skill());
    return true;
}

std::optional<TRoundSummary> TPracticeSession::EndRound() {
    if (!round_) return std::nullopt;
    // The summary is copied out before reset destroys the round.
    const TRoundSummary summary{round_->Kind(), round_->Score(), round_->Questions(), round_->Finished(),
                                round_->Missed()};
    round_.reset();
    return summary;
}

void TPracticeSession::StartWriting() { writingStarted_ = clock_.Now(); }

TWritingReport TPracticeSession::JudgeWriting(const TLetterModel& letter, const std::vector<TStroke>& strokes) {
    TWritingReport report;
    report.Judgement = JudgeLetter(letter, strokes);
    const int mark = report.Judgement.Mark;
    const TInstant now = clock_.Now();
    // The writing counts as the round's answer only when the round asks for writing and its
    // question is this letter's index.
    if (round_ && round_->AsksWriting() && round_->Question() == letter.Index) {
        TAnswerReport& answer = report.RoundAnswer.emplace();
        answer.Taken = true;
        answer.Question = answer.Chosen = letter.Index;
        answer.Result = round_->AnswerWriting(mark);
        Review(answer, TSkill::skWrite, GradeOfMark(mark));
    } else {
        // Without a StartWriting call, value_or(now) makes the time taken zero.
        const auto took = now - writingStarted_.value_or(now);
        store_.Record(LetterItem(letter.Index, TSkill::skWrite), GradeOfMark(mark),
                      chr::duration_cast<chr::milliseconds>(took));
    }
    report.Reviewed = true;
    // Written again after a stroke taken back: the next mark is timed from this one.
    writingStarted_ = now;
    return report;
}

double TPracticeSession::Recall(int letter, TSkill skill) const {
    return TodaysRecall(store_.Scheduler(), store_.States().Find(LetterItem(letter, skill)), clock_.Now());
}

int TPracticeSession::DueCount(const TSkillLetters& askable) const {
    return static_cast<int>(ReviewQueue(store_.States(), clock_.Now(), askable).size());
}

chr::milliseconds TPracticeSession::UntilDueChange(const TSkillLetters& askable) const {
    const TInstant now = clock_.Now();
    // Gives the milliseconds from now until the next instant at which the queue changes.
    return NextQueueChange(store_.States(), now, askable) - now;
}

TProgressFigures TPracticeSession::Figures() {
    return ProgressFigures(store_.States(), store_.Scheduler(), store_.Log(), clock_.Now(), &ReadingContent());
}

void TPracticeSession::Refresh() { store_.Refresh(); }

}  // namespace practice
