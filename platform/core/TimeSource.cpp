/*
 * Supplies the clock the program reads and waits on. A steady-clock implementation is the default,
 * and an atomic pointer can swap in another clock, such as the virtual clock, whose time moves
 * only through Advance, AdvanceTo and the Run drivers. Each virtual-clock waiter records its
 * deadline, mutex, condition variable and block in a list guarded by the clock's mutex. Expire
 * marks due entries and pins them, then drops the clock's mutex and notifies each waiter under
 * that waiter's own mutex; a waiter erases its entry only once no pin remains. changed_ is
 * notified whenever the list or an expired flag changes, which wakes both departing waiters and
 * AwaitWaiters.
 */
#include "platform/core/TimeSource.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "platform/core/Threads.h"

namespace platform {
namespace {

// INFINITE waits record this deadline. Being the largest value, it is never at or below now_, and
// the deadline searches treat it as no deadline at all.
constexpr std::uint64_t kNoDeadline = std::numeric_limits<std::uint64_t>::max();

class TSteadyClock : public TTimeSource {
public:
    std::uint32_t Milliseconds() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // Only the low 32 bits of the millisecond count are kept, so the value wraps about every
        // 49.7 days.
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::uint32_t ms,
                 const std::function<bool()>& ready, TWorkerBlock*) override {
        if (ms == INFINITE) {
            cv.wait(lock, ready);
            return true;
        }
        return cv.wait_for(lock, std::chrono::milliseconds(ms), ready);
    }
};

TSteadyClock steadyClock;
// It is atomic so that TimeSource() on any thread sees what SetTimeSource stored, without taking
// another lock.
std::atomic<TTimeSource*> current{&steadyClock};

}  // namespace

// The mutex and condition variable are private, nobody notifies them, and the predicate never
// holds, so the wait ends only when ms has passed on the clock in force.
void TTimeSource::Sleep(std::uint32_t ms) {
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    std::mutex m;
    std::condition_variable cv;
    std::unique_lock lock(m);
    TWorkerBlock block;
    WaitFor(lock, cv, ms, [] { return false; }, &block);
}

TTimeSource& TimeSource() { return *current.load(); }

void SetTimeSource(TTimeSource* source) { current.store(source != nullptr ? source : &steadyClock); }

// ---------------------------------------------------------------- virtual clock

std::uint32_t TVirtualClock::Milliseconds() {
    std::lock_guard guard(mutex_);
    return static_cast<std::uint32_t>(now_);
}

bool TVirtualClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                            std::uint32_t ms, const std::function<bool()>& ready, TWorkerBlock* block) {
    // A condition that already holds returns before registering, so no entry is left behind for
    // Advance to wake.
    if (ready()) return true;
    std::list<TWaiter>::iterator me;
    {
        // Lock order: the waiter's mutex, then the clock's. Advance never holds
        // the clock's while it takes a waiter's.
        std::lock_guard guard(mutex_);
        // Example: with now_ at 1000 and ms at 250, the deadline is 1250, which Advance(250) or
        // AdvanceTo(1250) then reaches.
        const std::uint64_t deadline = ms == INFINITE ? kNoDeadline : now_ + ms;
        me = waiters_.insert(waiters_.end(), TWaiter{deadline, lock.mutex(), &cv, block});
        if (ms == 0) me->expired = true;
        changed_.notify_all();
    }
    if (block) block->Block();
    auto expired = [&] {
        std::lock_guard guard(mutex_);
        return me->expired;
    };
    while (!ready() && !expired()) cv.wait(lock);
    const bool result = ready();
    // An Advance may still be about to notify this waiter: it must not go
    // before that is done, and that needs the waiter's mutex free.
    lock.unlock();
    {
        std::unique_lock guard(mutex_);
        // pins counts Expire calls that still hold a pointer to this entry. Erasing the entry
        // before pins falls to zero would leave Expire using a freed list node.
        changed_.wait(guard, [&] { return me->pins == 0; });
        waiters_.erase(me);
        changed_.notify_all();
    }
    lock.lock();
    return result || ready();
}

void TVirtualClock::Sleep(std::uint32_t ms) {
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    // On the GUI thread nothing else would move the clock, so the sleep advances it by ms and
    // returns at once. Other threads wait as registered waiters.
    if (IsMainThread()) {
        Advance(ms);
        return;
    }
    TTimeSource::Sleep(ms);
}

void TVirtualClock::Expire(std::unique_lock<std::mutex>& clockLock) {
    std::vector<TWaiter*> due;
    for (TWaiter& w : waiters_) {
        if (w.expired || w.deadline > now_) continue;
        w.expired = true;
        ++w.pins;
        // The waiter counts as running before it can wake.
        if (w.block) w.block->Claim();
        due.push_back(&w);
    }
    changed_.notify_all();
    if (due.empty()) return;
    // The clock's mutex is dropped before any waiter's mutex is taken, which keeps the lock order
    // WaitFor uses and avoids a deadlock.
    clockLock.unlock();
    for (TWaiter* w : due) {
        std::lock_guard guard(*w->mutex);
        w->cv->notify_all();
    }
    clockLock.lock();
    for (TWaiter* w : due) --w->pins;
    changed_.notify_all();
}

void TVirtualClock::AdvanceTo(std::uint64_t time) {
    std::unique_lock lock(mutex_);
    // Time never moves back. An earlier target leaves now_ unchanged but still wakes any waiter
    // that is already due.
    if (time > now_) now_ = time;
    Expire(lock);
}

void TVirtualClock::Advance(std::uint32_t ms) {
    std::uint64_t target;
    {
        std::lock_guard guard(mutex_);
        target = now_ + ms;
    }
    AdvanceTo(target);
}

bool TVirtualClock::AdvanceToNextDeadline() {
    // Only unexpired waiters count. A clock whose waiters are all INFINITE finds no deadline and
    // returns false.
    std::uint64_t next = kNoDeadline;
    {
        std::lock_guard guard(mutex_);
        for (const TWaiter& w : waiters_)
            if (!w.expired && w.deadline < next) next = w.deadline;
    }
    if (next == kNoDeadline) return false;
    AdvanceTo(next);
    return true;
}

int TVirtualClock::Waiters() {
    std::lock_guard guard(mutex_);
    int n = 0;
    for (const TWaiter& w : waiters_)
        if (!w.expired) ++n;
    return n;
}

void TVirtualClock::AwaitWaiters(int n) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
        int waiting = 0;
        for (const TWaiter& w : waiters_)
            if (!w.expired) ++waiting;
        return waiting >= n;
    });
}

void TVirtualClock::RunUntilIdle() {
    for (;;) {
        HandOff::CheckSynchronize();
        if (!HandOff::WaitForRequestOrIdle()) return;
    }
}

bool TVirtualClock::RunUntil(const std::function<bool()>& done) {
    for (;;) {
        RunUntilIdle();
        if (done()) return true;
        if (!AdvanceToNextDeadline()) return false;
    }
}

void TVirtualClock::RunFor(std::uint32_t ms) {
    std::uint64_t target;
    {
        std::lock_guard guard(mutex_);
        target = now_ + ms;
    }
    for (;;) {
        RunUntilIdle();
        std::uint64_t next = kNoDeadline;
        {
            std::lock_guard guard(mutex_);
            for (const TWaiter& w : waiters_)
                if (!w.expired && w.deadline < next) next = w.deadline;
        }
        // Example: now_ is 0, RunFor(100) is called, and waiters are due at 40 and 150. The clock
        // stops at 40 and runs what that wakes, then jumps to 100; the waiter due at 150 sleeps
        // on.
        if (next > target) break;
        AdvanceTo(next);
    }
    AdvanceTo(target);
    RunUntilIdle();
}

}  // namespace platform
