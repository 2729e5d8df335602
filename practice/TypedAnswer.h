// A word typed from hearing it, judged letter by letter against the word:
// the two are lined up by the fewest changes (a letter typed wrong, left
// out, or typed in excess), so one slip marks one letter, not the rest of the
// word. Letters are compared without the stress mark and without case (a
// word heard has neither); the diaeresis is part of its letter, and final ς
// is not σ. The stress mark is judged apart: on the letter that carries it
// in the word, missing, or elsewhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "practice/Fsrs.h"

namespace practice {

enum class TLetterResult { lrRight, lrWrong, lrMissing, lrExtra };

// One place of the lined-up pair: what was typed there and what the word has.
struct TTypedLetter {
    std::string Typed;     // empty for a missing letter
    std::string Expected;  // empty for an extra one
    TLetterResult Result = TLetterResult::lrRight;
    bool operator==(const TTypedLetter&) const = default;
};

enum class TStressResult { srRight, srMissing, srMisplaced, srNone };

struct TTypedJudgement {
    std::vector<TTypedLetter> Letters;
    TStressResult Stress = TStressResult::srNone;  // srNone: neither the word nor the answer has a mark
    bool LettersRight() const;
    bool StressRight() const { return Stress == TStressResult::srRight || Stress == TStressResult::srNone; }
    // Good: all right; Hard: the letters right and the mark not; Again: a letter wrong.
    TGrade Grade() const;
};

TTypedJudgement JudgeTyped(std::string_view typed, std::string_view word);

}  // namespace practice
