/*
 * Turns each feedback kind into its resource name and starts that recording from the program's own
 * resources without waiting; fbWrong, and any other value, falls to FEEDBACK_WRONG.
 */
#include "sound/Feedback.h"

#include "platform/backends/Sound.h"

namespace sound {

std::string FeedbackName(TFeedback feedback) {
    switch (feedback) {
    case TFeedback::fbGood: return "FEEDBACK_GOOD";
    case TFeedback::fbAgain: return "FEEDBACK_AGAIN";
    default: return "FEEDBACK_WRONG";
    }
}

void PlayFeedback(TFeedback feedback) {
    platform::PlaySoundA(FeedbackName(feedback).c_str(), nullptr, platform::SND_RESOURCE | platform::SND_ASYNC |
                                                                      platform::SND_NODEFAULT);
}

}  // namespace sound
