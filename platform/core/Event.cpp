/*
 * An event object over a mutex and condition variable. Each wait registers a TWorkerBlock, so
 * SetEvent counts a waiting worker as running before it wakes.
 */
#include "platform/core/Event.h"

#include "platform/core/Threads.h"
#include "platform/core/TimeSource.h"

namespace platform {

TEvent::TEvent(bool manualReset, bool initialState) : manualReset_(manualReset), signalled_(initialState) {}

void TEvent::SetEvent() {
    std::lock_guard guard(mutex_);
    signalled_ = true;
    // The waiters count as running from now on, before they wake.
    for (TWorkerBlock* block : waiters_) block->Claim();
    cv_.notify_all();
}

void TEvent::ResetEvent() {
    std::lock_guard guard(mutex_);
    signalled_ = false;
}

TWaitResult TEvent::WaitFor(std::uint32_t ms) {
    std::unique_lock lock(mutex_);
    // With ms 0, or when already signalled, there is no wait and the result comes straight from
    // signalled_.
    if (!signalled_ && ms != 0) {
        TWorkerBlock block;
        auto me = waiters_.insert(waiters_.end(), &block);
        TimeSource().WaitFor(lock, cv_, ms, [this] { return signalled_; }, &block);
        waiters_.erase(me);
    }
    if (!signalled_) return TWaitResult::wrTimeout;
    // Auto-reset: the waiter that sees the signal consumes it, so one wait passes per SetEvent.
    if (!manualReset_) signalled_ = false;
    return TWaitResult::wrSignaled;
}

}  // namespace platform
