/*
 * Keeps one list of enabled timers for the whole program. NextDue tells the event loop how long it
 * may wait, and RunDue fires the timers that are due. Enabling a timer stamps its start time and
 * appends it. Disabling it, and destroying it, remove it from the list.
 */
#include "platform/controls/Timer.h"

#include <algorithm>

#include "platform/controls/Application.h"
#include "platform/core/TimeSource.h"

namespace platform {

namespace {

// The enabled timers; GUI thread only.
std::vector<TTimer*>& EnabledTimers() {
    static std::vector<TTimer*> timers;
    return timers;
}

}  // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() { SetEnabled(false); }

void TTimer::SetEnabled(bool on) {
    auto& timers = EnabledTimers();
    // Removing first means a timer enabled twice is listed once, and enabling it again restarts
    // its count.
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    enabled_ = on;
    if (!on) return;
    start_ = TimeSource().Milliseconds();
    timers.push_back(this);
}

void TTimer::SetInterval(std::uint32_t ms) {
    interval_ = ms;
    if (enabled_) SetEnabled(true);
}

bool TTimer::NextDue(std::uint32_t& ms) {
    const auto& timers = EnabledTimers();
    if (timers.empty()) return false;
    const std::uint32_t now = TimeSource().Milliseconds();
    ms = UINT32_MAX;
    for (const TTimer* t : timers) {
        // Unsigned subtraction stays right across the counter's wraparound: start 4294967290 and
        // now 10 give 16 passed.
        const std::uint32_t passed = now - t->start_;
        ms = std::min(ms, passed >= t->interval_ ? 0 : t->interval_ - passed);
    }
    return true;
}

void TTimer::RunDue() {
    const std::uint32_t now = TimeSource().Milliseconds();
    // A handler may enable, disable or destroy timers: take the due ones first.
    std::vector<TTimer*> due;
    for (TTimer* t : EnabledTimers())
        if (now - t->start_ >= t->interval_) due.push_back(t);
    for (TTimer* t : due) {
        auto& timers = EnabledTimers();
        // A timer that an earlier handler in this round disabled or destroyed is no longer listed
        // and is skipped.
        if (std::find(timers.begin(), timers.end(), t) == timers.end()) continue;
        // The start is reset before the handler, so a handler that re-enables the timer or changes
        // its interval stamps its own start.
        t->start_ = now;
        try {
            if (t->OnTimer) t->OnTimer(t);
        } catch (...) {
            Application.HandleException(t);
        }
    }
}

}  // namespace platform
