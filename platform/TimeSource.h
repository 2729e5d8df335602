// The one clock the animation code reads, sleeps on and waits with. Production
// uses the steady clock; tests install a virtual clock and move it forward by
// hand, so long frame delays are checked without waiting for them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace platform {

class TTimeSource {
public:
    virtual ~TTimeSource() = default;
    // Milliseconds since some fixed moment; wraps like the system's 32-bit clock.
    virtual std::uint32_t Milliseconds() = 0;
    // Waits on cv (with lock held) until ready() or until ms milliseconds of this
    // clock have passed. Returns ready()'s final value.
    virtual bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                         std::uint32_t ms, const std::function<bool()>& ready) = 0;
    void Sleep(std::uint32_t ms);
};

// The clock in force: the steady clock unless a test installed another.
TTimeSource& TimeSource();
// Installs a clock (null restores the steady clock). The caller keeps it alive.
void SetTimeSource(TTimeSource* source);

// A clock that moves only when told. Waiters wake when their deadline has been
// reached by Advance, or when their condition holds.
class TVirtualClock : public TTimeSource {
public:
    std::uint32_t Milliseconds() override;
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::uint32_t ms,
                 const std::function<bool()>& ready) override;

    // Moves time forward and wakes every waiter whose deadline has come.
    void Advance(std::uint32_t ms);
    // How many threads are waiting on this clock right now.
    int Waiters();
    // Blocks (in real time) until at least n threads wait on this clock.
    void AwaitWaiters(int n);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t now_ = 0;
    int waiters_ = 0;
};

}  // namespace platform
