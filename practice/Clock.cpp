/*
 * WallClock reads an atomic pointer that SetWallClock stores, falling back to one static system
 * clock whose Now truncates system_clock time to whole milliseconds.
 */
#include "practice/Clock.h"

#include <atomic>

namespace practice {

namespace {

TSystemWallClock systemClock;
std::atomic<TWallClock*> installed{nullptr};

}  // namespace

TInstant TSystemWallClock::Now() const {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

TWallClock& WallClock() {
    TWallClock* clock = installed.load();
    return clock ? *clock : systemClock;
}

void SetWallClock(TWallClock* clock) { installed.store(clock); }

}  // namespace practice
