#include "practice/QuestionDrawer.h"

namespace practice {

int TQuestionDrawer::Draw(const TLetterBoxes& boxes, int previous) {
    int total = 0;
    for (int i = 0; i < alphabet::LetterCount; ++i)
        if (i != previous) total += Weight(boxes.Box(i));
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random_);
    for (int i = 0; i < alphabet::LetterCount; ++i) {
        if (i == previous) continue;
        pick -= Weight(boxes.Box(i));
        if (pick < 0) return i;
    }
    return previous == 0 ? 1 : 0;  // not reached: the weights add up to total
}

}  // namespace practice
