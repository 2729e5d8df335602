/*
 * Turns scheduler states into the numbers the window and the drawn rounds use. TodaysRecall picks
 * the moment at which to ask the scheduler, BoxOfRecall counts the recall floors passed, and
 * RecallBoxes applies both to every letter of one skill.
 */
#include "practice/LetterRecall.h"

namespace practice {

double TodaysRecall(const TFsrs& fsrs, const TMemoryState& state, TInstant now) {
    const bool sameDaySteps = state.state == TCardState::csLearning || state.state == TCardState::csRelearning;
    // The max measures the day from the last review, so a clock earlier than that review still
    // looks one whole day ahead of it.
    return fsrs.Retrievability(state, sameDaySteps ? std::max(now, state.lastReview) + std::chrono::days(1) : now);
}

int BoxOfRecall(double recall) {
    // Each floor reached adds one box. A recall of 0.93 passes 0.8 and 0.9, so it lands two boxes
    // above FirstBox.
    static constexpr double kFloors[] = {0.8, 0.9, 0.95, 0.99};
    int box = FirstBox;
    for (double floor : kFloors)
        if (recall >= floor) ++box;
    return box;
}

TLetterBoxes RecallBoxes(const TMemoryStates& states, const TFsrs& fsrs, TSkill skill, TInstant now) {
    TLetterBoxes boxes;
    for (int letter = 0; letter < alphabet::LetterCount; ++letter)
        boxes.SetBox(letter, BoxOfRecall(TodaysRecall(fsrs, states.Find(LetterItem(letter, skill)), now)));
    return boxes;
}

}  // namespace practice
