// What the learner keeps of an item today, as the window colours it and as
// the rounds of "listen and find" and "watch and find" draw their questions.
//
// Today's recall is the scheduler's probability of recall now (Fsrs.h), 0 for
// a new item. An item still in its same-day steps (learning, relearning) was
// seen minutes ago, so now it would read 1 whatever was answered: it shows
// instead what it keeps by tomorrow, which tells a missed letter (about 0.77
// after a first miss) from one answered right (about 0.95).
//
// The boxes the drawn rounds weigh their questions by follow from it: box 1
// for a new item or one below 0.8, then 0.8, 0.9, 0.95 and 0.99 up to box 5.
#pragma once

#include "practice/Boxes.h"
#include "practice/Items.h"
#include "practice/MemoryStates.h"

namespace practice {

double TodaysRecall(const TFsrs& fsrs, const TMemoryState& state, TInstant now);
int BoxOfRecall(double recall);
// Every letter's box for the skill.
TLetterBoxes RecallBoxes(const TMemoryStates& states, const TFsrs& fsrs, TSkill skill, TInstant now);

}  // namespace practice
