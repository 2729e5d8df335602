#include "practice/ProgressFigures.h"

#include "practice/LetterRecall.h"

namespace practice {

namespace chr = std::chrono;

TProgressFigures ProgressFigures(const TMemoryStates& states, const TFsrs& fsrs, const std::vector<TReview>& log,
                                 TInstant now) {
    TProgressFigures figures;
    figures.today = chr::floor<chr::days>(now);
    for (int letter = 0; letter < alphabet::LetterCount; ++letter)
        for (int skill = 0; skill < SkillCount; ++skill) {
            const TMemoryState state = states.Find(LetterItem(letter, static_cast<TSkill>(skill)));
            figures.letters[letter][skill] = {TodaysRecall(fsrs, state, now), state.state != TCardState::csNew};
        }
    const auto dayOf = [&](TInstant time) { return chr::floor<chr::days>(time - figures.today).count(); };
    for (const auto& [item, state] : states.All()) {
        if (state.state == TCardState::csNew) continue;
        const auto day = std::max<long>(0, dayOf(state.due));
        if (day < ComingDays) ++figures.due[day];
    }
    for (const TReview& review : log) {
        const auto back = -dayOf(review.time);
        if (review.startBox || back < 0 || back >= PastDays) continue;
        TProgressFigures::TDay& day = figures.past[PastDays - 1 - back];
        ++day.answers;
        if (review.grade >= static_cast<int>(TGrade::grGood)) ++day.firstTry;
    }
    return figures;
}

}  // namespace practice
