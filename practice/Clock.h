// The one clock the learner's progress reads: the moment of every answer,
// what is due now, today's recall probability. The program uses the system's
// clock; tests install a virtual clock and move it by hand, so sixty days of
// a learner pass in a moment. (The animations' millisecond clock is another
// matter: platform/core/TimeSource.h.)
#pragma once

#include <chrono>

namespace practice {

// A moment in UTC, to the millisecond (the log's precision).
using TInstant = std::chrono::sys_time<std::chrono::milliseconds>;

class TWallClock {
public:
    virtual ~TWallClock() = default;
    virtual TInstant Now() const = 0;
};

class TSystemWallClock : public TWallClock {
public:
    TInstant Now() const override;
};

// A clock that moves only when told.
class TVirtualWallClock : public TWallClock {
public:
    explicit TVirtualWallClock(TInstant start) : now_(start) {}
    TInstant Now() const override { return now_; }
    void Set(TInstant now) { now_ = now; }
    void Advance(std::chrono::milliseconds by) { now_ += by; }

private:
    TInstant now_;
};

// The clock in force: the system's unless a test installed another.
TWallClock& WallClock();
// Installs a clock (null restores the system's). The caller keeps it alive.
void SetWallClock(TWallClock* clock);

}  // namespace practice
