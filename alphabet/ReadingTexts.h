// The reading window's texts, in Russian like the alphabet window's (UTF-8).
#pragma once

#include <string>
#include <string_view>

#include "practice/ReadingRound.h"
#include "practice/TypedAnswer.h"

namespace alphabet {

extern const std::string ReadingCaption;       // the window's, and the alphabet window's button's
extern const std::string ReadingHelpCaption;
extern const std::string ReadingHelpText;      // F1 in the reading window
// The table's column heads.
extern const std::string UnitColumn, IpaColumn, SoundColumn, RuleColumn;
// Where in the word a unit's sound applies, as the tables name the places
// ("initial", "before-e-i"): "в начале", "перед e, i".
std::string PlaceText(std::string_view place);

// A round's button, and what it reads while its round runs.
const std::string& RoundCaption(practice::TReadingKind kind);
extern const std::string StopReadingCaption;
// The question's prompt above its choices.
const std::string& PromptText(practice::TReadingKind kind);
// The line under the table while no round runs, and after a round.
extern const std::string ReadingIdleHint;
std::string ReadingResultText(int score, int questions);
// What a choice did.
extern const std::string RightText, TryAgainText, MissedText;
// What a typed word's judgement says: its letters, then its mark.
std::string TypedResultText(const practice::TTypedJudgement& judgement);
// A word as it sounds: spelling, IPA, Russian reading and meaning.
std::string WordLine(const practice::TReadingWord& word);
// Damaged rows of the tables, told under the table.
std::string ProblemsText(std::size_t count, const std::string& first);

}  // namespace alphabet
