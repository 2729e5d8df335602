/*
 * Boxes are clamped to 1..5, so Promote at box 5 stays at 5.
 */
#include "practice/Boxes.h"

#include <algorithm>

namespace practice {

void TLetterBoxes::SetBox(int letter, int box) { boxes_.at(letter) = std::clamp(box, FirstBox, TopBox); }

void TLetterBoxes::Promote(int letter) { SetBox(letter, Box(letter) + 1); }

}  // namespace practice
