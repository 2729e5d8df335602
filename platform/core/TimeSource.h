// The one clock the animation code reads, sleeps on and waits with. Production
// uses the steady clock; tests install a virtual clock and move it forward by
// hand, so long frame delays are checked without waiting for them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

namespace platform {

class TWorkerBlock;

// A wait without a time limit.
inline constexpr std::uint32_t INFINITE = 0xFFFFFFFFu;

class TTimeSource {
public:
    virtual ~TTimeSource() = default;
    // Milliseconds since some fixed moment; wraps like the system's 32-bit clock.
    virtual std::uint32_t Milliseconds() = 0;
    // Waits on cv (with lock held) until ready() or until ms milliseconds of this
    // clock have passed (INFINITE: no limit). Whoever wakes the waiter claims
    // block, when one is given (see TWorkerBlock). Returns ready()'s final value.
    virtual bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                         std::uint32_t ms, const std::function<bool()>& ready,
                         TWorkerBlock* block = nullptr) = 0;
    // Gives up the rest of the time slice for 0, else waits ms on this clock.
    virtual void Sleep(std::uint32_t ms);
};

// The clock in force: the steady clock unless a test installed another.
TTimeSource& TimeSource();
// Installs a clock (null restores the steady clock). The caller keeps it alive.
void SetTimeSource(TTimeSource* source);

// A clock that moves only when told. Waiters wake when their deadline has been
// reached by Advance, or when their condition holds. The GUI thread drives it:
// a Sleep on the GUI thread moves the clock by the time slept, since nothing
// else would; workers sleep like any other waiter.
class TVirtualClock : public TTimeSource {
public:
    explicit TVirtualClock(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t Milliseconds() override;
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::uint32_t ms,
                 const std::function<bool()>& ready, TWorkerBlock* block = nullptr) override;
    void Sleep(std::uint32_t ms) override;

    // Moves time forward and wakes every waiter whose deadline has come.
    void Advance(std::uint32_t ms);
    // Moves time to the earliest deadline of a waiter; false when no waiter has one.
    bool AdvanceToNextDeadline();
    // How many threads are waiting on this clock right now.
    int Waiters();
    // Blocks (in real time) until at least n threads wait on this clock.
    void AwaitWaiters(int n);

    // Drivers for the GUI thread, standing in for its message loop:
    // RunUntilIdle runs hand-off requests until no worker runs and none waits;
    // RunUntil also moves time to the next deadline whenever all are idle, until
    // done() holds (true) or nothing could move any more (false); RunFor does
    // the same for ms milliseconds of this clock.
    void RunUntilIdle();
    bool RunUntil(const std::function<bool()>& done);
    void RunFor(std::uint32_t ms);

private:
    struct TWaiter {
        std::uint64_t deadline;  // UINT64_MAX: none
        std::mutex* mutex;
        std::condition_variable* cv;
        TWorkerBlock* block;
        bool expired = false;
        int pins = 0;  // an Advance is notifying it: it must stay
    };
    void Expire(std::unique_lock<std::mutex>& clockLock);
    void AdvanceTo(std::uint64_t time);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t now_;
    std::list<TWaiter> waiters_;
};

}  // namespace platform
