/*
 * Runs work from other threads on the GUI thread and counts which workers are running, for virtual
 * time. A worker's request lives on its stack. PostAndWait queues it in q.pending and sleeps on
 * finished until CheckSynchronize on the GUI thread runs it, keeps any exception and marks it
 * done. Accessibility bus requests go into q.bus and run only through CheckBusRequests.
 * runningWorkers falls when a counted TWorkerBlock blocks and rises at Claim; the changes counter
 * and the arrived condition let GUI-side waits sleep without missing a post or a quit.
 */
#include "platform/core/HandOff.h"

#include "platform/core/HandOffQueue.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Threads.h"

namespace platform {

// ---------------------------------------------------------------- the queue

THandOffQueue& TheQueue() {
    // Allocated and never deleted, so it stays usable while static thread objects are destroyed at
    // exit.
    static THandOffQueue* queue = new THandOffQueue;  // outlives every static thread object
    return *queue;
}

void NoteChange(THandOffQueue& q) {
    ++q.changes;
    q.arrived.notify_all();
}

void Refuse(THandOffQueue& q, THandOffRequest* request, const char* why) {
    request->error = std::make_exception_ptr(EThread(why));
    // Claimed before done is set, so the poster counts as running before it can wake and raise the
    // EThread.
    if (request->block) request->block->Claim();
    request->done = true;
    q.finished.notify_all();
}

bool& CountedWorker() {
    thread_local bool counted = false;
    return counted;
}

// ---------------------------------------------------------------- worker accounting

void TWorkerBlockAccess::BlockHeld(TWorkerBlock& b, THandOffQueue& q) {
    int expected = TWorkerBlock::wbRunning;
    // Only a counted block still in wbRunning moves to wbBlocked; a block already claimed fails
    // the exchange and leaves the count alone.
    if (!b.counted_ || !b.state_.compare_exchange_strong(expected, TWorkerBlock::wbBlocked)) return;
    // Reaching 0 wakes WaitForRequestOrIdle.
    if (--q.runningWorkers == 0) q.arrived.notify_all();
}

TWorkerBlock::TWorkerBlock() : counted_(CountedWorker()) {}

// A spell that ended by itself, as on a time-out, is counted back here; after a Claim this does
// nothing.
TWorkerBlock::~TWorkerBlock() { Claim(); }

void TWorkerBlock::Block() {
    THandOffQueue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    TWorkerBlockAccess::BlockHeld(*this, q);
}

void TWorkerBlock::Claim() {
    // Claimed before it blocked: then it never stops counting as running.
    const int was = state_.exchange(wbClaimed);
    // The exchange makes the count rise once only: a second Claim, or the destructor's, finds
    // wbClaimed.
    if (was == wbBlocked && counted_) ++TheQueue().runningWorkers;
}

// ---------------------------------------------------------------- the hand-off

namespace HandOff {

namespace {

// Runs the requests of one queue in the order they came.
bool RunQueued(THandOffQueue& q, std::deque<THandOffRequest*>& queue) {
    bool ranAny = false;
    for (;;) {
        THandOffRequest* request;
        {
            // Popped under the lock and run without it, so the method may post or take the lock
            // itself.
            std::lock_guard guard(q.mutex);
            if (queue.empty()) return ranAny;
            request = queue.front();
            queue.pop_front();
        }
        try {
            request->method();
        } catch (...) {
            request->error = std::current_exception();
        }
        ranAny = true;
        if (request->detached) {
            // Nobody waits for it: its error goes to the loop, as an input
            // event's would.
            const std::exception_ptr error = request->error;
            // Deleted before the rethrow. The rethrow leaves the loop, and requests behind it stay
            // queued for the next call.
            delete request;
            if (error) std::rethrow_exception(error);
            continue;
        }
        {
            // The worker counts as running from here, before it can wake.
            std::lock_guard guard(q.mutex);
            // Done under the lock, so a poster's wait sees done only after its block is claimed.
            if (request->block) request->block->Claim();
            request->done = true;
        }
        q.finished.notify_all();
    }
}

// Queues a bus request and wakes the message loop.
void QueueForBus(THandOffQueue& q, THandOffRequest* request) {
    std::function<void()> wake;
    {
        std::lock_guard guard(q.mutex);
        q.bus.push_back(request);
        wake = q.wake;
    }
    // Called outside the lock: the mutex is not recursive, so a handler that touches the queue
    // would deadlock.
    if (wake) wake();
}

}  // namespace

bool CheckSynchronize() {
    THandOffQueue& q = TheQueue();
    return RunQueued(q, q.pending);
}

bool CheckBusRequests() {
    THandOffQueue& q = TheQueue();
    return RunQueued(q, q.bus);
}

void SendFromBus(const std::function<void()>& method) {
    // On the GUI thread it runs at once; queueing would wait forever, since the bus queue runs on
    // this thread.
    if (IsMainThread()) return method();
    THandOffQueue& q = TheQueue();
    THandOffRequest request{method, nullptr, nullptr, nullptr, false};
    QueueForBus(q, &request);
    {
        std::unique_lock lock(q.mutex);
        q.finished.wait(lock, [&] { return request.done; });
    }
    if (request.error) std::rethrow_exception(request.error);
}

void PostFromBus(std::function<void()> method) {
    // On the heap and detached: RunQueued deletes it after running it, or DropBusRequests deletes
    // it without running it.
    auto* request = new THandOffRequest{std::move(method), nullptr, nullptr, nullptr, false, true};
    QueueForBus(TheQueue(), request);
}

void DropBusRequests() {
    THandOffQueue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    for (THandOffRequest* request : q.bus) {
        // A waiting sender's request gets an EThread and done, so SendFromBus wakes and raises it.
        if (request->detached) delete request;
        else Refuse(q, request, "The accessibility bus is gone");
    }
    q.bus.clear();
}

TDrainResult Drain() {
    // Only q.pending runs here; bus requests wait for a message loop.
    const bool ran = CheckSynchronize();
    if (QuitPending()) return TDrainResult::drQuit;
    return ran ? TDrainResult::drRan : TDrainResult::drNone;
}

bool Exists() {
    THandOffQueue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    return q.threadObjects > 0 && !q.closed;
}

void Close() {
    THandOffQueue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    q.closed = true;
    NoteChange(q);
}

void Open() {
    THandOffQueue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    q.closed = false;
}

void PostQuit(int exitCode) {
    std::function<void()> wake;
    {
        THandOffQueue& q = TheQueue();
        std::lock_guard guard(q.mutex);
        q.quitPending = true;
        q.quitCode = exitCode;
        NoteChange(q);
        wake = q.wake;
    }
    if (wake) wake();
}

bool QuitPending() {
    THandOffQueue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    return q.quitPending;
}

int TakeQuit() {
    THandOffQueue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    if (!q.quitPending) return -1;
    q.quitPending = false;
    return q.quitCode;
}

void SetWakeHandler(std::function<void()> wake) {
    THandOffQueue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    q.wake = std::move(wake);
}

bool WaitForRequest(unsigned ms) {
    THandOffQueue& q = TheQueue();
    std::unique_lock lock(q.mutex);
    // A real-time wait, not one on the time source; the predicate copes with spurious wakes.
    return q.arrived.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !q.pending.empty(); });
}

std::uint64_t ChangeCount() {
    THandOffQueue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    return q.changes;
}

void AwaitChange(std::uint64_t seen) {
    THandOffQueue& q = TheQueue();
    std::unique_lock lock(q.mutex);
    // Returns once the counter differs from the value read before the caller's check, or a request
    // waits.
    q.arrived.wait(lock, [&] { return q.changes != seen || !q.pending.empty(); });
}

int RunningWorkers() {
    THandOffQueue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    return q.runningWorkers;
}

bool WaitForRequestOrIdle() {
    THandOffQueue& q = TheQueue();
    std::unique_lock lock(q.mutex);
    q.arrived.wait(lock, [&] { return !q.pending.empty() || q.runningWorkers == 0; });
    // A waiting request wins even when no worker runs.
    return !q.pending.empty();
}

}  // namespace HandOff

void PostAndWait(const std::function<void()>& method, const TThread* owner) {
    THandOffQueue& q = TheQueue();
    THandOffRequest request{method, owner, nullptr, nullptr, false};
    TWorkerBlock block;
    request.block = &block;
    std::function<void()> wake;
    {
        std::lock_guard guard(q.mutex);
        q.pending.push_back(&request);
        // Blocked in the same locked step that queues the request. An idle check therefore never
        // sees no running worker and an empty queue while this request is about to arrive.
        TWorkerBlockAccess::BlockHeld(block, q);
        NoteChange(q);
        wake = q.wake;
    }
    if (wake) wake();
    {
        std::unique_lock lock(q.mutex);
        q.finished.wait(lock, [&] { return request.done; });
    }
    if (request.error) std::rethrow_exception(request.error);
}


void Synchronize(const std::function<void()>& method) {
    if (IsMainThread()) {
        method();
        return;
    }
    PostAndWait(method, nullptr);
}

}  // namespace platform
