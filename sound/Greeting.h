// The spoken greeting when the window comes up, chosen by the local hour.
#pragma once

#include <string>

namespace sound {

// The greeting resource for an hour of the local clock: "GOOD_NIGT" (0-5),
// "GOOD_MORN" (6-11), "GOOD_NOON" (12-16), "GOOD_EVEN" (17-23).
std::string GreetingName(int hour);

// Starts the greeting for the hour of Now() and returns at once. The body
// of the window's show handler.
void PlayGreeting();

}  // namespace sound
