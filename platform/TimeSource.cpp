/*
 * A process-wide, swappable clock. It defaults to the steady clock, and tests replace it with a
 * virtual one. The virtual clock's WaitFor polls its own time between real one-millisecond waits.
 * Its waiter count lets a test block until a thread is parked, then call Advance.
 */
#include "TimeSource.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

class TSteadyClock : public TTimeSource {
public:
    std::uint32_t Milliseconds() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // Truncating to 32 bits wraps every 2^32 ms, about 49.7 days.
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::uint32_t ms,
                 const std::function<bool()>& ready) override {
        return cv.wait_for(lock, std::chrono::milliseconds(ms), ready);
    }
};

TSteadyClock steadyClock;
std::atomic<TTimeSource*> current{&steadyClock};

}  // namespace

// The predicate is never true and the condition variable is private, so only the clock's deadline
// ends the sleep.
void TTimeSource::Sleep(std::uint32_t ms) {
    std::mutex m;
    std::condition_variable cv;
    std::unique_lock lock(m);
    WaitFor(lock, cv, ms, [] { return false; });
}

TTimeSource& TimeSource() { return *current.load(); }

void SetTimeSource(TTimeSource* source) { current.store(source != nullptr ? source : &steadyClock); }

std::uint32_t TVirtualClock::Milliseconds() {
    std::lock_guard guard(mutex_);
    return static_cast<std::uint32_t>(now_);
}

// Example: now_ is 1000 and ms is 500, so the deadline is 1500. Advance(499) leaves the caller
// waiting; one more Advance(1) releases it at its next poll.
bool TVirtualClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                            std::uint32_t ms, const std::function<bool()>& ready) {
    std::uint64_t deadline;
    {
        std::lock_guard guard(mutex_);
        deadline = now_ + ms;
        ++waiters_;
        changed_.notify_all();
    }
    // The caller's condition variable carries its own wake-ups; the clock's
    // advance is seen by polling the clock between short real waits, which
    // keeps the two locks apart.
    bool result = false;
    for (;;) {
        if (ready()) {
            result = true;
            break;
        }
        {
            std::lock_guard guard(mutex_);
            if (now_ >= deadline) break;
        }
        // The caller's lock is released during each real millisecond of waiting.
        cv.wait_for(lock, std::chrono::milliseconds(1));
    }
    std::lock_guard guard(mutex_);
    --waiters_;
    changed_.notify_all();
    return result;
}

// Waiters are not woken directly: they see the new time at their next poll, within about a real
// millisecond. changed_ serves only AwaitWaiters.
void TVirtualClock::Advance(std::uint32_t ms) {
    std::lock_guard guard(mutex_);
    now_ += ms;
    changed_.notify_all();
}

int TVirtualClock::Waiters() {
    std::lock_guard guard(mutex_);
    return waiters_;
}

// Lets a test wait until n threads have registered as waiting before it advances the clock.
void TVirtualClock::AwaitWaiters(int n) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return waiters_ >= n; });
}

}  // namespace platform
