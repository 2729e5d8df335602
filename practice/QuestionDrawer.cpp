/*
 * Draws one letter at random from an allowed set, weighted by each letter's box through Weight.
 */
#include "practice/QuestionDrawer.h"

namespace practice {

int TQuestionDrawer::Draw(const TLetterBoxes& boxes, int previous, TLetterSet allowed) {
    if (allowed.none()) return -1;
    // The previous letter is excluded unless it is the only letter allowed, so the same question
    // does not come twice in a row.
    if (allowed.count() > 1 && previous >= 0) allowed.reset(previous);
    int total = 0;
    for (int i = 0; i < alphabet::LetterCount; ++i)
        if (allowed[i]) total += Weight(boxes.Box(i));
    // If the allowed weights were 3 and 1, pick runs 0..3: values 0 to 2 choose the first letter
    // and 3 chooses the second.
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random_);
    int last = -1;
    for (int i = 0; i < alphabet::LetterCount; ++i) {
        if (!allowed[i]) continue;
        last = i;
        pick -= Weight(boxes.Box(i));
        if (pick < 0) return i;
    }
    return last;  // not reached: the weights add up to total
}

}  // namespace practice
