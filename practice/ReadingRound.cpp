/*
 * Builds every question one kind can make from the content, weights each by how little its item is
 * recalled, and draws up to MostQuestions of them without putting any back. After each draw, every
 * other question of the drawn word is dropped, and questions on the same unit weigh less. Hear and
 * read choices are built only for drawn questions, with the right one put at a random place.
 * Choose or Type end a question through Done, which sets waiting_, and Next must come before the
 * next answer is taken.
 */
#include "practice/ReadingRound.h"

#include <algorithm>
#include <cmath>

#include "practice/GreekSpelling.h"
#include "practice/ReadingDistractors.h"

namespace practice {

namespace {

// Three wrong choices and the right one make the four of a hear or read question, so a word or
// unit is a candidate only where all three can be made.
constexpr std::size_t kWrongChoices = 3;
// A drawn unit weighs a quarter for the rest of the round, so a round of
// reading goes over several units.
constexpr std::uint64_t kDrawnUnitDivisor = 4;

// A question not yet drawn; Draw sets its weight from recall before the first draw.
struct TCandidate {
    TReadingQuestion question;
    std::uint64_t weight = 1;
};

// Weights 1 to 1001: an item never answered (recall 0) a thousand times one
// that is sure to be recalled, so that a few weak items among hundreds of
// known ones make most of a round.
std::uint64_t WeightOf(const TReadingRound::TRecall& recall, const std::string& item) {
    // Without a recall function every item weighs 1001, so the draw is even; recall 0.75 gives 1 +
    // 250 = 251.
    const double r = recall ? std::clamp(recall(item), 0.0, 1.0) : 0.0;
    return 1 + static_cast<std::uint64_t>(std::lround(1000 * (1 - r)));
}

bool HasCapital(const TGreekWord& word) {
    return std::any_of(word.begin(), word.end(), [](const TGreekLetter& l) { return l.Capital; });
}

// The right answer among the wrong ones, at a place the random draw gives.
void PlaceChoices(TReadingQuestion& q, const std::string& right, std::vector<std::string> wrong, std::mt19937& random) {
    // The index is drawn from 0 to wrong.size(), so with three wrong choices the right one lands
    // at any of four places, and inserting it there keeps Right pointing at it.
    q.Right = static_cast<int>(random() % (wrong.size() + 1));
    wrong.insert(wrong.begin() + q.Right, right);
    q.Choices = std::move(wrong);
}

std::vector<TCandidate> Candidates(TReadingKind kind, const TReadingContent& content) {
    std::vector<TCandidate> candidates;
    for (const TReadingWord& word : content.Words()) {
        const TGreekWord spelling = SplitGreek(word.Word);
        TReadingQuestion q;
        q.Kind = kind;
        q.Word = &word;
        switch (kind) {
        case TReadingKind::rkHear:
            if (CapitalsOnly(spelling) || LookAlikes(word, kWrongChoices).size() < kWrongChoices) continue;
            break;
        case TReadingKind::rkRead:
            q.Shown = word.Word;
            // A read word gives one candidate per unit that has three wrong readings, each
            // reviewing the unit's item; the continue below skips the word item.
            for (const std::string& unit : word.Units) {
                if (WrongReadings(word, unit, kWrongChoices).size() < kWrongChoices) continue;
                q.Unit = unit;
                q.Item = UnitItem(unit);
                candidates.push_back({q});
            }
            continue;
        case TReadingKind::rkStress: {
            const std::vector<TNucleus> nuclei = SpokenNuclei(spelling, word.Ipa);
            q.Right = StressedNucleus(spelling, nuclei);
            // Right indexes the nuclei, and so also the syllable choices made from them; words of
            // one syllable or more than MostChoices are left out.
            if (CapitalsOnly(spelling) || nuclei.size() < 2 || q.Right < 0 ||
                nuclei.size() > static_cast<std::size_t>(TReadingRound::MostChoices))
                continue;
            // Stress on nucleus -1 puts the mark on no syllable, so neither the shown word nor the
            // choices give the answer away.
            const TGreekWord unmarked = WithStressOn(spelling, nuclei, -1);
            q.Shown = JoinGreek(unmarked);
            q.Choices = Syllables(unmarked, nuclei);
            break;
        }
        case TReadingKind::rkType:
            if (HasCapital(spelling)) continue;
            break;
        }
        q.Item = WordItem(word.Word, kind);
        candidates.push_back({q});
    }
    return candidates;
}

}  // namespace

std::string_view ReadingSkillName(TReadingKind kind) {
    // The kind's value indexes this array, so its order must follow the enum.
    static constexpr std::string_view names[ReadingKindCount] = {"hear", "read", "stress", "type"};
    return names[static_cast<int>(kind)];
}

std::string WordItem(std::string_view word, TReadingKind kind) {
    return "word:" + std::string(word) + ":" + std::string(ReadingSkillName(kind));
}

std::string UnitItem(std::string_view unit) { return "unit:" + std::string(unit) + ":read"; }

TReadingRound::TReadingRound(TReadingKind kind, const TReadingContent& content, std::uint32_t seed, TRecall recall,
                             const TWallClock& clock, TReadingScript script)
    : kind_(kind), script_(script), clock_(clock), asked_(clock.Now()) {
    // The generator is local to the round: the same seed, content and recall give the same
    // questions in the same order.
    std::mt19937 random(seed);
    Draw(content, random, recall);
}

void TReadingRound::Draw(const TReadingContent& content, std::mt19937& random, const TRecall& recall) {
    std::vector<TCandidate> candidates = Candidates(kind_, content);
    for (TCandidate& c : candidates) c.weight = WeightOf(recall, c.question.Item);
    while (questions_.size() < static_cast<std::size_t>(MostQuestions) && !candidates.empty()) {
        std::uint64_t total = 0;
        for (const TCandidate& c : candidates) total += c.weight;
        // The draw walks the list, taking away each weight until what is left falls inside one.
        // With weights 3, 5, 2 and at 7, the first is passed (7 becomes 4), and 4 < 5 picks the
        // second. Each weight is at least 1, so total is never zero.
        std::uint64_t at = random() % total;
        auto drawn = candidates.begin();
        while (at >= drawn->weight) at -= (drawn++)->weight;
        TReadingQuestion q = std::move(drawn->question);
        switch (kind_) {
        case TReadingKind::rkHear: PlaceChoices(q, q.Word->Word, LookAlikes(*q.Word, kWrongChoices), random); break;
        case TReadingKind::rkRead:
            PlaceChoices(q, RightReading(*q.Word, script_), WrongReadings(*q.Word, q.Unit, kWrongChoices, script_), random);
            break;
        case TReadingKind::rkStress:
        case TReadingKind::rkType: break;
        }
        // Dropping every candidate of the drawn word keeps any word from being asked twice, and
        // for read it drops the word's other units too.
        std::erase_if(candidates, [&](const TCandidate& c) { return c.question.Word == q.Word; });
        for (TCandidate& c : candidates)
            if (!q.Unit.empty() && c.question.Unit == q.Unit) c.weight = std::max<std::uint64_t>(1, c.weight / kDrawnUnitDivisor);
        questions_.push_back(std::move(q));
    }
}

std::vector<std::string> TReadingRound::Words() const {
    std::vector<std::string> words;
    for (const TReadingQuestion& q : questions_) words.push_back(q.Word->Word);
    return words;
}

TReadingAnswer TReadingRound::Done(TReadingAnswer answer, TGrade grade) {
    answer.Grade = grade;
    // asked_ is reset by Next, so Took covers only the current question.
    answer.Took = std::chrono::duration_cast<std::chrono::milliseconds>(clock_.Now() - asked_);
    if (grade == TGrade::grGood) ++score_;
    waiting_ = true;
    return answer;
}

TReadingAnswer TReadingRound::Choose(int choice) {
    TReadingAnswer answer;
    answer.Chosen = choice;
    const TReadingQuestion* q = Question();
    // A refused answer comes back with Taken false and changes nothing; a type round takes answers
    // only through Type.
    if (!q || waiting_ || kind_ == TReadingKind::rkType || choice < 0 ||
        choice >= static_cast<int>(q->Choices.size()))
        return answer;
    answer.Taken = true;
    if (choice == q->Right) {
        answer.Result = TAnswerResult::arRight;
        return Done(answer, wrongs_ > 0 ? TGrade::grHard : TGrade::grGood);
    }
    // The first wrong answer comes back as try-again with no grade; the second ends the question
    // as missed.
    if (++wrongs_ < 2) return answer;
    answer.Result = TAnswerResult::arMissed;
    return Done(answer, TGrade::grAgain);
}

TReadingAnswer TReadingRound::Type(std::string_view typed) {
    TReadingAnswer answer;
    const TReadingQuestion* q = Question();
    if (!q || waiting_ || kind_ != TReadingKind::rkType) return answer;
    answer.Taken = true;
    answer.Typed = JudgeTyped(typed, q->Word->Word);
    // The result follows the letters alone, while the grade is the judgement's own.
    answer.Result = answer.Typed->LettersRight() ? TAnswerResult::arRight : TAnswerResult::arMissed;
    return Done(answer, answer.Typed->Grade());
}

void TReadingRound::Next() {
    // Next does nothing until a question is done; moving answered_ on ends the round after the
    // last question.
    if (!waiting_) return;
    waiting_ = false;
    wrongs_ = 0;
    ++answered_;
    asked_ = clock_.Now();
}

}  // namespace practice
