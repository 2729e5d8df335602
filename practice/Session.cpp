#include "practice/Session.h"

#include <ctime>

#include "platform/core/TimeSource.h"

namespace practice {

TPracticeSession::TPracticeSession(std::filesystem::path folder, std::uint32_t seed,
                                   std::function<void(const std::string&)> notice)
    : store_(std::move(folder), notice), boxes_(store_.Load()), drawer_(seed) {
    notice_ = std::move(notice);
    readingSeed_ = seed;
}

std::unique_ptr<TPracticeSession> TPracticeSession::ForThisUser() {
    const auto seed = static_cast<std::uint32_t>(std::time(nullptr)) ^ platform::TimeSource().Milliseconds();
    return std::make_unique<TPracticeSession>(TProgressStore::DefaultFolder(), seed);
}

bool TPracticeSession::StartRound(TRoundKind kind, TQuestionDrawer::TLetterSet allowed) {
    round_.reset();
    round_ = std::make_unique<TRound>(kind, boxes_, drawer_, allowed);
    if (round_->Finished()) round_.reset();
    return round_ != nullptr;
}

TAnswerReport TPracticeSession::Answer(int letter) {
    TAnswerReport report;
    report.Chosen = letter;
    if (!round_ || round_->Waiting() || round_->Finished()) return report;
    report.Taken = true;
    report.Question = round_->Question();
    const TLetterBoxes before = boxes_;
    report.Result = round_->Answer(letter);
    report.BoxesChanged = SaveIfChanged(before);
    return report;
}

bool TPracticeSession::NextQuestion() {
    if (!round_) return false;
    round_->Next();
    return !round_->Finished();
}

std::optional<TRoundSummary> TPracticeSession::EndRound() {
    if (!round_) return std::nullopt;
    const TRoundSummary summary{round_->Kind(), round_->Score(), TRound::QuestionCount, round_->Finished()};
    round_.reset();
    return summary;
}

TWritingReport TPracticeSession::JudgeWriting(const TLetterModel& letter, const std::vector<TStroke>& strokes) {
    TWritingReport report{JudgeLetter(letter, strokes)};
    const TLetterBoxes before = boxes_;
    if (report.Judgement.Right()) boxes_.Promote(letter.Index);
    else boxes_.SendBack(letter.Index);
    report.BoxesChanged = SaveIfChanged(before);
    return report;
}

bool TPracticeSession::SaveIfChanged(const TLetterBoxes& before) {
    if (boxes_ == before) return false;
    store_.Save(boxes_);
    return true;
}

}  // namespace practice
