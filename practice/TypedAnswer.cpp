#include "practice/TypedAnswer.h"

#include <algorithm>

#include "practice/GreekSpelling.h"

namespace practice {

namespace {

// A capital sigma is the capital of both small sigmas.
bool SameLetter(const TGreekLetter& a, const TGreekLetter& b) {
    const auto sigma = [](const TGreekLetter& l) { return l.Capital && l.Base == U'σ'; };
    const bool sameBase = a.Base == b.Base || (sigma(a) && b.Base == U'ς') || (sigma(b) && a.Base == U'ς');
    return sameBase && a.Diaeresis == b.Diaeresis;
}

// The first letter with the stress mark, or -1; -2 when there are several.
int MarkedLetter(const TGreekWord& word) {
    int marked = -1;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (word[i].Tonos) marked = marked == -1 ? static_cast<int>(i) : -2;
    return marked;
}

}  // namespace

bool TTypedJudgement::LettersRight() const {
    return std::all_of(Letters.begin(), Letters.end(),
                       [](const TTypedLetter& l) { return l.Result == TLetterResult::lrRight; });
}

TGrade TTypedJudgement::Grade() const {
    if (!LettersRight()) return TGrade::grAgain;
    return StressRight() ? TGrade::grGood : TGrade::grHard;
}

TTypedJudgement JudgeTyped(std::string_view typedText, std::string_view wordText) {
    const TGreekWord typed = SplitGreek(typedText), word = SplitGreek(wordText);
    const std::size_t rows = typed.size() + 1, columns = word.size() + 1;
    // changes[i][j]: the fewest changes from the first i typed letters to the first j of the word.
    std::vector<std::vector<int>> changes(rows, std::vector<int>(columns, 0));
    for (std::size_t i = 0; i < rows; ++i) changes[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j < columns; ++j) changes[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i < rows; ++i)
        for (std::size_t j = 1; j < columns; ++j)
            changes[i][j] = std::min({changes[i - 1][j - 1] + !SameLetter(typed[i - 1], word[j - 1]),
                                      changes[i - 1][j] + 1, changes[i][j - 1] + 1});

    TTypedJudgement judgement;
    // The word's letter each typed letter stands for (-1: none).
    std::vector<int> standsFor(typed.size(), -1);
    std::size_t i = typed.size(), j = word.size();
    // From the end back; where a letter typed twice could be either, the
    // later one is the one in excess (and so for a letter left out).
    while (i > 0 || j > 0) {
        TTypedLetter place;
        if (i > 0 && changes[i][j] == changes[i - 1][j] + 1) {
            --i;
            place = {LetterText(typed[i]), {}, TLetterResult::lrExtra};
        } else if (j > 0 && changes[i][j] == changes[i][j - 1] + 1) {
            --j;
            place = {{}, LetterText(word[j]), TLetterResult::lrMissing};
        } else {
            --i, --j;
            standsFor[i] = static_cast<int>(j);
            place = {LetterText(typed[i]), LetterText(word[j]),
                     SameLetter(typed[i], word[j]) ? TLetterResult::lrRight : TLetterResult::lrWrong};
        }
        judgement.Letters.push_back(std::move(place));
    }
    std::reverse(judgement.Letters.begin(), judgement.Letters.end());

    const int typedMark = MarkedLetter(typed), wordMark = MarkedLetter(word);
    if (typedMark == -1) judgement.Stress = wordMark == -1 ? TStressResult::srNone : TStressResult::srMissing;
    else if (typedMark >= 0 && wordMark >= 0 && standsFor[static_cast<std::size_t>(typedMark)] == wordMark)
        judgement.Stress = TStressResult::srRight;
    else judgement.Stress = TStressResult::srMisplaced;
    return judgement;
}

}  // namespace practice
