// One round of practice: ten questions, each a letter to find. A right answer
// at the first try scores and moves the letter up a box; a wrong answer asks
// again; a right answer at the second try or a second wrong answer (a miss)
// sends the letter back to the first box.
#pragma once

#include <vector>

#include "practice/Boxes.h"
#include "practice/QuestionDrawer.h"

namespace practice {

// rkListen: the question is the letter's recording; rkWatch: its handwriting.
enum class TRoundKind { rkListen, rkWatch };

enum class TAnswerResult { arRight, arTryAgain, arMissed };

class TRound {
public:
    static constexpr int QuestionCount = 10;

    // Asks the first question at once, from the letters allowed (a round of
    // handwriting asks only letters that have an animation). The boxes and
    // the drawer belong to the caller and must outlive the round. A round
    // with no letter allowed has ended at once.
    TRound(TRoundKind kind, TLetterBoxes& boxes, TQuestionDrawer& drawer,
           TQuestionDrawer::TLetterSet allowed = TQuestionDrawer::TLetterSet().set());

    TRoundKind Kind() const { return kind_; }
    // The letter asked now; -1 once the round has ended.
    int Question() const { return finished_ ? -1 : question_; }
    // 1 to QuestionCount: the number of the question asked now.
    int Number() const { return answered_ + (finished_ ? 0 : 1); }
    // Questions answered right at the first try.
    int Score() const { return score_; }
    // Questions done (right or missed).
    int Answered() const { return answered_; }
    // Whether the question asked now has had a wrong answer already.
    bool SecondTry() const { return wrongs_ > 0; }
    bool Finished() const { return finished_; }
    // Whether the question is done and the round waits for Next.
    bool Waiting() const { return waiting_; }
    // The letters asked that were not found at the first try, in the order asked.
    const std::vector<int>& Missed() const { return missed_; }

    // The learner chose a letter; the boxes follow the rule above. Answers
    // while the round waits or has ended are not taken (arTryAgain, nothing
    // changes).
    TAnswerResult Answer(int letter);
    // After a right or missed answer: asks the next question, or ends the
    // round after the last.
    void Next();

private:
    TRoundKind kind_;
    TLetterBoxes& boxes_;
    TQuestionDrawer& drawer_;
    TQuestionDrawer::TLetterSet allowed_;
    int question_ = -1;
    int answered_ = 0;
    int score_ = 0;
    int wrongs_ = 0;
    bool waiting_ = false;
    bool finished_ = false;
    std::vector<int> missed_;
};

}  // namespace practice
