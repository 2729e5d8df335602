// The session's reading practice: the tables, the reading round, and the
// review of every answer of it in the log.
#include "practice/Session.h"

#include <cstdio>

#include "platform/core/Translation.h"

namespace practice {

void TPracticeSession::RecordReview(std::string_view item, TGrade grade, std::chrono::milliseconds took) {
    store_.Record(item, grade, took);
}

const TReadingContent& TPracticeSession::ReadingContent() {
    if (!content_) {
        content_ = std::make_unique<TReadingContent>(TReadingContent::Load());
        // Not the progress's notices: the reading window tells them itself.
        for (const std::string& problem : content_->Problems()) std::fprintf(stderr, "lirvane: %s\n", problem.c_str());
    }
    return *content_;
}

void TPracticeSession::SetReadingContent(TReadingContent content) {
    reading_.reset();
    content_ = std::make_unique<TReadingContent>(std::move(content));
}

bool TPracticeSession::StartReadingRound(TReadingKind kind) {
    reading_.reset();
    const TReadingContent& content = ReadingContent();
    const TInstant now = clock_.Now();
    const auto recall = [this, now](const std::string& item) {
        return store_.Scheduler().Retrievability(store_.States().Find(item), now);
    };
    // Each round draws anew, the same way for the same seed.
    // A learner who does not read Russian reads the IPA.
    const TReadingScript script = platform::SourceLanguage() ? TReadingScript::rsRussian : TReadingScript::rsIpa;
    reading_ = std::make_unique<TReadingRound>(kind, content, readingSeed_++, recall, WallClock(), script);
    if (reading_->Finished()) reading_.reset();
    return reading_ != nullptr;
}

TReadingAnswer TPracticeSession::Reviewed(TReadingAnswer answer) {
    if (answer.Grade) RecordReview(reading_->Question()->Item, *answer.Grade, answer.Took);
    return answer;
}

TReadingAnswer TPracticeSession::ChooseReading(int choice) {
    if (!reading_) return {};
    return Reviewed(reading_->Choose(choice));
}

TReadingAnswer TPracticeSession::TypeReading(std::string_view typed) {
    if (!reading_) return {};
    return Reviewed(reading_->Type(typed));
}

bool TPracticeSession::NextReadingQuestion() {
    if (!reading_) return false;
    reading_->Next();
    return !reading_->Finished();
}

std::optional<TReadingSummary> TPracticeSession::EndReadingRound() {
    if (!reading_) return std::nullopt;
    const TReadingSummary summary{reading_->Kind(), reading_->Score(), reading_->QuestionCount(),
                                  reading_->Finished()};
    reading_.reset();
    return summary;
}

}  // namespace practice
