// A round of reading practice: up to ten questions of one kind, chosen when
// the round starts (so that their words can be decoded before they are
// asked), each a review of one item:
//
//   hear    a word is spoken; the learner chooses it among four written words
//           (LookAlikes)                                    word:μπαμπάς:hear
//   read    a word is shown; the learner chooses its reading among four, the
//           wrong ones the typical misreadings of one of its units
//           (WrongReadings)                                  unit:mp:read
//   stress  a word is spoken and shown without its mark; the learner chooses
//           the syllable that carries it                    word:μπαμπάς:stress
//   type    a word is spoken; the learner types it (JudgeTyped) word:μπαμπάς:type
//
// The items most at risk of being forgotten are asked most often: each
// candidate is drawn with a weight that grows as its recall falls, so a new
// item (recall 0) weighs most; no word is asked twice in a round.
//
// A choice question takes two tries: right at the first is Good, right at the
// second Hard, a second wrong answer a miss (Again), and the question is done.
// A typed word has one try, graded by its judgement.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "practice/Clock.h"
#include "practice/Fsrs.h"
#include "practice/ReadingContent.h"
#include "practice/Transcription.h"
#include "practice/Round.h"
#include "practice/TypedAnswer.h"

namespace practice {

enum class TReadingKind { rkHear, rkRead, rkStress, rkType };
inline constexpr int ReadingKindCount = 4;

// "hear", "read", "stress", "type": the skill part of the items.
std::string_view ReadingSkillName(TReadingKind kind);
// word:WORD:SKILL (hear, stress, type) and unit:UNIT:read.
std::string WordItem(std::string_view word, TReadingKind kind);
std::string UnitItem(std::string_view unit);

struct TReadingQuestion {
    TReadingKind Kind = TReadingKind::rkHear;
    const TReadingWord* Word = nullptr;  // the word asked (and spoken)
    std::string Unit;                    // read: the unit practised
    std::string Item;                    // what the answer reviews
    std::string Shown;                   // read: the word; stress: the word without its mark
    std::vector<std::string> Choices;    // hear: spellings; read: readings; stress: syllables
    int Right = -1;                      // the right choice
};

struct TReadingAnswer {
    // False when no question waits for an answer (the round waits for Next or
    // has ended, or the choice is none of the question's): nothing changed.
    bool Taken = false;
    TAnswerResult Result = TAnswerResult::arTryAgain;
    int Chosen = -1;
    // Once the question is done (right or missed): its review.
    std::optional<TGrade> Grade;
    std::chrono::milliseconds Took{0};
    // type: the judgement shown to the learner.
    std::optional<TTypedJudgement> Typed;
};

class TReadingRound {
public:
    static constexpr int MostQuestions = 10;
    // No question has more choices (a word of more syllables is not asked
    // where its stress is).
    static constexpr int MostChoices = 6;
    // An item's probability of recall now (0 for one never answered).
    using TRecall = std::function<double(const std::string& item)>;

    // Chooses the questions at once from the content, which must outlive the
    // round. A round with no question the content can make has ended at once.
    // The readings of a read round are written in script.
    TReadingRound(TReadingKind kind, const TReadingContent& content, std::uint32_t seed, TRecall recall = nullptr,
                  const TWallClock& clock = WallClock(), TReadingScript script = TReadingScript::rsRussian);

    TReadingKind Kind() const { return kind_; }
    int QuestionCount() const { return static_cast<int>(questions_.size()); }
    // The question asked now; null once the round has ended.
    const TReadingQuestion* Question() const { return Finished() ? nullptr : &questions_[answered_]; }
    // 1 to QuestionCount: the number of the question asked now.
    int Number() const { return answered_ + (Finished() ? 0 : 1); }
    int Score() const { return score_; }
    bool SecondTry() const { return wrongs_ > 0; }
    bool Waiting() const { return waiting_; }
    bool Finished() const { return answered_ >= QuestionCount(); }
    // The words the round speaks, in the order asked.
    std::vector<std::string> Words() const;

    // The learner chose one of the question's choices.
    TReadingAnswer Choose(int choice);
    // The learner typed the word (a type round's answer).
    TReadingAnswer Type(std::string_view typed);
    // After a done question: asks the next one, or ends the round after the last.
    void Next();

private:
    void Draw(const TReadingContent& content, std::mt19937& random, const TRecall& recall);
    TReadingAnswer Done(TReadingAnswer answer, TGrade grade);

    TReadingKind kind_;
    TReadingScript script_;
    const TWallClock& clock_;
    std::vector<TReadingQuestion> questions_;
    TInstant asked_{};
    int answered_ = 0;
    int score_ = 0;
    int wrongs_ = 0;
    bool waiting_ = false;
};

}  // namespace practice
