/*
 * Runs one round. A drawn round asks the drawer for each letter and keeps the boxes up to date,
 * while a review round walks the items it was given. Answer and AnswerWriting each end a question
 * through Done, which makes the round wait; Next then draws or takes the next question, or ends
 * the round once Questions() are answered.
 */
#include "practice/Round.h"

#include <algorithm>

namespace practice {

TRound::TRound(TRoundKind kind, TLetterBoxes& boxes, TQuestionDrawer& drawer, TQuestionDrawer::TLetterSet allowed)
    : kind_(kind), boxes_(&boxes), drawer_(&drawer), allowed_(allowed) {
    // Passes -1 where later draws pass the letter just asked; a result below 0 ends the round at
    // once.
    question_ = drawer_->Draw(*boxes_, -1, allowed_);
    finished_ = question_ < 0;
}

TRound::TRound(std::vector<TLetterItem> items) : kind_(TRoundKind::rkReview), items_(std::move(items)) {
    finished_ = items_.empty();
    if (!finished_) question_ = items_.front().letter;
}

TSkill TRound::Skill() const {
    switch (kind_) {
    case TRoundKind::rkListen: return TSkill::skListen;
    case TRoundKind::rkWatch: return TSkill::skWatch;
    case TRoundKind::rkReview: break;
    }
    if (items_.empty()) return TSkill::skListen;
    // While waiting or finished, answered_ already counts the question just done, so the item one
    // back is the one asked; e.g. after the first answer answered_ is 1, and item 0 is still the
    // one shown.
    const int at = answered_ - (waiting_ || finished_ ? 1 : 0);
    return items_[std::max(at, 0)].skill;
}

void TRound::Done(bool scores) {
    if (scores) ++score_;
    else missed_.push_back(question_);
    waiting_ = true;
    ++answered_;
}

TAnswerResult TRound::Answer(int letter) {
    if (finished_ || waiting_ || Skill() == TSkill::skWrite) return TAnswerResult::arTryAgain;
    if (letter == question_) {
        // Only a first try scores and promotes the letter; a right answer at the second try sends
        // the letter back, as a miss does.
        const bool first = wrongs_ == 0;
        if (boxes_ && first) boxes_->Promote(question_);
        else if (boxes_) boxes_->SendBack(question_);
        Done(first);
        return TAnswerResult::arRight;
    }
    if (++wrongs_ < 2) return TAnswerResult::arTryAgain;
    if (boxes_) boxes_->SendBack(question_);
    Done(false);
    return TAnswerResult::arMissed;
}

TAnswerResult TRound::AnswerWriting(int mark) {
    if (!AsksWriting()) return TAnswerResult::arTryAgain;
    Done(mark >= 5);
    // A mark of 4 is right but does not score, so the letter goes into missed_.
    return mark >= 4 ? TAnswerResult::arRight : TAnswerResult::arMissed;
}

void TRound::Next() {
    if (!waiting_) return;
    waiting_ = false;
    wrongs_ = 0;
    if (answered_ >= Questions()) {
        finished_ = true;
        return;
    }
    // A drawn round draws again, passing the letter just asked; a review takes the next item in
    // order.
    question_ = drawer_ ? drawer_->Draw(*boxes_, question_, allowed_) : items_[answered_].letter;
}

}  // namespace practice
