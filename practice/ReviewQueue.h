// What a review asks: the letter items due now, most overdue first but never
// one letter twice running where another can come between (the answer just
// shown would give the next question away), then new ones, alpha's three
// first (hear it, watch it written, write it: learned together), then beta's,
// and so on, at most NewItemsPerDay a day counting every letter item first
// answered today in any round (the reading rounds' items apart). A day is the scheduler's: the UTC calendar
// day. Only the items this window can ask come in (a letter to watch needs its
// animation, one to write its model).
#pragma once

#include <array>
#include <vector>

#include "practice/Items.h"
#include "practice/MemoryStates.h"
#include "practice/QuestionDrawer.h"

namespace practice {

inline constexpr int NewItemsPerDay = 10;

// The letters that can be asked in each skill, by TSkill.
using TSkillLetters = std::array<TQuestionDrawer::TLetterSet, SkillCount>;

std::vector<TLetterItem> ReviewQueue(const TMemoryStates& states, TInstant now, const TSkillLetters& askable);
// The next moment after now at which the queue can grow without an answer:
// an item falls due, or a new day brings new items.
TInstant NextQueueChange(const TMemoryStates& states, TInstant now, const TSkillLetters& askable);

}  // namespace practice
