// One round of practice. "Listen and find" and "watch and find" ask ten
// questions, each a letter to find, drawn by the boxes. A review asks the
// items it was given, in their order, each by its skill: a letter to find by
// its recording or its handwriting, or a letter to write on the sheet.
//
// A question to find: a right answer at the first try scores; a wrong answer
// asks again; a right answer at the second try does not score; a second wrong
// answer is a miss. In a drawn round the boxes follow: a first-try answer
// moves the letter up a box, a second try or a miss sends it back to the
// first. A question to write is answered by the mark of what was written: 5
// scores, 4 is right without scoring (as a second try is), 3 or less a miss.
#pragma once

#include <vector>

#include "practice/Boxes.h"
#include "practice/Items.h"
#include "practice/QuestionDrawer.h"

namespace practice {

// rkListen: the question is the letter's recording; rkWatch: its handwriting;
// rkReview: the items due, each asked by its skill.
enum class TRoundKind { rkListen, rkWatch, rkReview };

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
    // A review of the items, first to last; ended at once when there are none.
    explicit TRound(std::vector<TLetterItem> items);

    TRoundKind Kind() const { return kind_; }
    // The letter asked now; -1 once the round has ended.
    int Question() const { return finished_ ? -1 : question_; }
    // How the question asked now (or last) is asked.
    TSkill Skill() const;
    // The round's number of questions.
    int Questions() const { return items_.empty() ? QuestionCount : static_cast<int>(items_.size()); }
    // 1 to Questions(): the number of the question asked now.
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
    // Whether a letter written on the sheet answers the question asked now.
    bool AsksWriting() const { return !finished_ && !waiting_ && Skill() == TSkill::skWrite; }
    // The letters asked that did not score, in the order asked.
    const std::vector<int>& Missed() const { return missed_; }

    // The learner chose a letter; the boxes follow the rule above. Answers
    // while the round waits or has ended, or to a question to write, are not
    // taken (arTryAgain, nothing changes).
    TAnswerResult Answer(int letter);
    // The mark (1 to 5) of the letter written for a question to write;
    // arTryAgain, and nothing changes, when no such question waits.
    TAnswerResult AnswerWriting(int mark);
    // After a right or missed answer: asks the next question, or ends the
    // round after the last.
    void Next();

private:
    void Done(bool scores);

    TRoundKind kind_;
    TLetterBoxes* boxes_ = nullptr;
    TQuestionDrawer* drawer_ = nullptr;
    TQuestionDrawer::TLetterSet allowed_;
    std::vector<TLetterItem> items_;
    int question_ = -1;
    int answered_ = 0;
    int score_ = 0;
    int wrongs_ = 0;
    bool waiting_ = false;
    bool finished_ = false;
    std::vector<int> missed_;
};

}  // namespace practice
