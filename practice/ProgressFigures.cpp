/*
 * Gathers every figure the progress window draws, at one moment. Letter cells ask TodaysRecall for
 * each letter and skill. The due histogram buckets each non-new state by its due day, counted from
 * the start of today. The past histogram buckets log answers by how many days back they fell.
 * Reading columns come from UnitColumn, and only when tables are given.
 */
#include "practice/ProgressFigures.h"

#include "practice/LetterRecall.h"

namespace practice {

namespace chr = std::chrono;

namespace {

TProgressFigures::TUnitColumn UnitColumn(const TReadingContent& reading, const TReadingUnit& unit,
                                         const TMemoryStates& states, const TFsrs& fsrs, TInstant now) {
    // The heading is the spelling up to its first space. With no space, find gives npos and substr
    // keeps the whole spelling.
    TProgressFigures::TUnitColumn column{unit.Id, unit.Spelling.substr(0, unit.Spelling.find(' '))};
    const std::vector<const TReadingWord*> words = reading.WordsShowing(unit.Id);
    for (int k = 0; k < ReadingKindCount; ++k) {
        const auto kind = static_cast<TReadingKind>(k);
        TProgressFigures::TCell& cell = column.kinds[k];
        // The read kind has an item of its own for the unit. Every other kind averages the unit's
        // words in that kind.
        if (kind == TReadingKind::rkRead) {
            const TMemoryState state = states.Find(UnitItem(unit.Id));
            cell = {TodaysRecall(fsrs, state, now), state.state != TCardState::csNew};
            continue;
        }
        int asked = 0;
        for (const TReadingWord* word : words) {
            const TMemoryState state = states.Find(WordItem(word->Word, kind));
            // Words never answered are left out of the mean, rather than counted as 0.
            if (state.state == TCardState::csNew) continue;
            cell.recall += TodaysRecall(fsrs, state, now);
            ++asked;
        }
        // With no word asked, the cell keeps recall 0 and asked false.
        cell.asked = asked > 0;
        if (cell.asked) cell.recall /= asked;
    }
    return column;
}

}  // namespace

TProgressFigures ProgressFigures(const TMemoryStates& states, const TFsrs& fsrs, const std::vector<TReview>& log,
                                 TInstant now, const TReadingContent* reading) {
    TProgressFigures figures;
    figures.today = chr::floor<chr::days>(now);
    for (int letter = 0; letter < alphabet::LetterCount; ++letter)
        for (int skill = 0; skill < SkillCount; ++skill) {
            const TMemoryState state = states.Find(LetterItem(letter, static_cast<TSkill>(skill)));
            figures.letters[letter][skill] = {TodaysRecall(fsrs, state, now), state.state != TCardState::csNew};
        }
    // Whole days from today's start, floored. A time 3 hours before midnight gives -1, not 0.
    const auto dayOf = [&](TInstant time) { return chr::floor<chr::days>(time - figures.today).count(); };
    for (const auto& [item, state] : states.All()) {
        if (state.state == TCardState::csNew) continue;
        // Overdue items have a negative day and are clamped into today's count.
        const auto day = std::max<long>(0, dayOf(state.due));
        if (day < ComingDays) ++figures.due[day];
    }
    for (const TReview& review : log) {
        // Days back: today is 0 and yesterday is 1. A future time gives a negative value and is
        // skipped below.
        const auto back = -dayOf(review.time);
        if (review.startBox || back < 0 || back >= PastDays) continue;
        // A back of 0 maps to the last slot, past[PastDays-1], and a back of 29 maps to past[0].
        TProgressFigures::TDay& day = figures.past[PastDays - 1 - back];
        ++day.answers;
        // Grades compare as ints, so Good and every higher grade count as a first try.
        if (review.grade >= static_cast<int>(TGrade::grGood)) ++day.firstTry;
    }
    if (reading != nullptr)
        for (const TReadingUnit& unit : reading->Units())
            figures.units.push_back(UnitColumn(*reading, unit, states, fsrs, now));
    return figures;
}

}  // namespace practice
