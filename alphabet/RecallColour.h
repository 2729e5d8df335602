// The colours of recall (practice/LetterRecall.h), from red (new, or below
// 60%) through orange (80%), yellow (90%: the scheduler asks again about
// here) and light green (95%) to green (99% and above), blended between:
// the box bars and the progress window's grid share them.
#pragma once

#include "platform/core/Types.h"

namespace alphabet {

platform::TColor RecallColour(double recall);
// Black or white, whichever reads better on the colour.
platform::TColor TextColourOn(platform::TColor colour);

}  // namespace alphabet
