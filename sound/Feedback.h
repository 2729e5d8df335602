// The feedback sounds: "good" and "again" after a written letter is judged,
// and the short sign of a wrong answer. Each is a recording among the
// program's resources, played from memory like a letter's, cutting off
// whatever sound was playing.
#pragma once

#include <string>

namespace sound {

enum class TFeedback { fbGood, fbAgain, fbWrong };

// The recording's resource name: "FEEDBACK_GOOD", "FEEDBACK_AGAIN", "FEEDBACK_WRONG".
std::string FeedbackName(TFeedback feedback);
// Starts it and returns at once; a missing recording plays nothing.
void PlayFeedback(TFeedback feedback);

}  // namespace sound
