#include "practice/Round.h"

namespace practice {

TRound::TRound(TRoundKind kind, TLetterBoxes& boxes, TQuestionDrawer& drawer, TQuestionDrawer::TLetterSet allowed)
    : kind_(kind), boxes_(boxes), drawer_(drawer), allowed_(allowed) {
    question_ = drawer_.Draw(boxes_, -1, allowed_);
    finished_ = question_ < 0;
}

TAnswerResult TRound::Answer(int letter) {
    if (finished_ || waiting_) return TAnswerResult::arTryAgain;
    if (letter == question_) {
        if (wrongs_ == 0) {
            ++score_;
            boxes_.Promote(question_);
        } else {
            boxes_.SendBack(question_);
            missed_.push_back(question_);
        }
        waiting_ = true;
        ++answered_;
        return TAnswerResult::arRight;
    }
    if (++wrongs_ < 2) return TAnswerResult::arTryAgain;
    boxes_.SendBack(question_);
    missed_.push_back(question_);
    waiting_ = true;
    ++answered_;
    return TAnswerResult::arMissed;
}

void TRound::Next() {
    if (!waiting_) return;
    waiting_ = false;
    wrongs_ = 0;
    if (answered_ >= QuestionCount) {
        finished_ = true;
        return;
    }
    question_ = drawer_.Draw(boxes_, question_, allowed_);
}

}  // namespace practice
