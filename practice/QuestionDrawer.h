// Which letter a round asks next: mostly from the lower boxes, never the one
// asked just before, and still a mix when every letter is in the top box.
#pragma once

#include <cstdint>
#include <random>

#include "practice/Boxes.h"

namespace practice {

class TQuestionDrawer {
public:
    // The same seed draws the same questions, so tests are repeatable; the
    // program seeds it from the clock.
    explicit TQuestionDrawer(std::uint32_t seed) : random_(seed) {}
    // A letter other than previous (-1: none) with the chance of its box's
    // weight against all others'.
    int Draw(const TLetterBoxes& boxes, int previous);
    // A letter in the first box weighs twice one in the second, and so on
    // up to the top box, which weighs 1.
    static int Weight(int box) { return 1 << (TopBox - box); }

private:
    std::mt19937 random_;
};

}  // namespace practice
