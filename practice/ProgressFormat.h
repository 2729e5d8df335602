// The progress file's text. A small line-based format a person can read and
// mend (UTF-8 free: plain ASCII):
//
//   # Lirvane: the box (1 to 5) of every Greek letter.
//   lirvane-progress 1
//   alpha 1
//   beta 3
//   ...
//   omega 5
//
// Lines starting with "#" and blank lines are ignored. The first other line
// names the format and its version; then every letter of the alphabet appears
// exactly once, by its Latin name (alpha, beta, gamma, delta, epsilon, zeta,
// eta, theta, iota, kappa, lambda, mu, nu, xi, omicron, pi, rho, sigma, tau,
// upsilon, phi, chi, psi, omega), in any order, with its box. Anything else
// makes the file damaged; a damaged file's letters on lines that read right
// keep their boxes all the same (the first line of a letter named twice),
// unless its header names another version, whose lines mean other things.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "practice/Boxes.h"

namespace practice {

std::string FormatProgress(const TLetterBoxes& boxes);
// The boxes the text holds, or nothing when it is damaged.
std::optional<TLetterBoxes> ParseProgress(std::string_view text);

// What can be read of a text, damaged or not: the boxes of the letters on
// good lines (the others in the first box), how many letters they are, and
// whether anything else was there or anything missing.
struct TProgressReading {
    TLetterBoxes Boxes;
    int LettersRead = 0;
    bool Damaged = false;
};
TProgressReading ReadProgress(std::string_view text);

}  // namespace practice
