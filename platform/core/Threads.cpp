#include "platform/core/Threads.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>

#include "platform/core/SysUtils.h"

namespace platform {
namespace {

std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};

// Set on a thread object's own thread while it runs: only such workers count
// for virtual time.
thread_local bool countedWorker = false;

struct Request {
    std::function<void()> method;
    const TThread* owner = nullptr;  // null for the static Synchronize
    TWorkerBlock* block = nullptr;
    std::exception_ptr error;
    bool done = false;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable arrived;  // the GUI thread waits here
    std::condition_variable finished; // workers wait here for their request
    std::deque<Request*> pending;
    std::function<void()> wake;
    int threadObjects = 0;
    // Raised from any thread without the lock (nobody waits for a rise);
    // lowered under it, since the GUI thread waits for it to reach 0.
    std::atomic<int> runningWorkers{0};
    bool closed = false;
    bool quitPending = false;
    int quitCode = 0;
    std::uint64_t changes = 0;
};

Queue& TheQueue() {
    static Queue* queue = new Queue;  // outlives every static thread object
    return *queue;
}

// Under q.mutex: something a GUI-side wait may be looking for has happened.
void NoteChange(Queue& q) {
    ++q.changes;
    q.arrived.notify_all();
}

// Completes a request that will not run; under q.mutex.
void Refuse(Queue& q, Request* request, const char* why) {
    request->error = std::make_exception_ptr(EThread(why));
    if (request->block) request->block->Claim();
    request->done = true;
    q.finished.notify_all();
}

}  // namespace

bool IsMainThread() { return std::this_thread::get_id() == mainThread.load(); }
void SetMainThread() { mainThread.store(std::this_thread::get_id()); }

// ---------------------------------------------------------------- worker accounting

// Block with the queue's lock already held by the caller.
struct TWorkerBlockAccess {
    static void BlockHeld(TWorkerBlock& b, Queue& q) {
        int expected = TWorkerBlock::wbRunning;
        if (!b.counted_ || !b.state_.compare_exchange_strong(expected, TWorkerBlock::wbBlocked)) return;
        if (--q.runningWorkers == 0) q.arrived.notify_all();
    }
};

TWorkerBlock::TWorkerBlock() : counted_(countedWorker) {}

TWorkerBlock::~TWorkerBlock() { Claim(); }

void TWorkerBlock::Block() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    TWorkerBlockAccess::BlockHeld(*this, q);
}

void TWorkerBlock::Claim() {
    // Claimed before it blocked: then it never stops counting as running.
    const int was = state_.exchange(wbClaimed);
    if (was == wbBlocked && counted_) ++TheQueue().runningWorkers;
}

TLinuxPriority LinuxPriority(TThreadPriority priority) {
    switch (priority) {
    case TThreadPriority::tpIdle: return {true, 19};
    case TThreadPriority::tpLowest: return {false, 10};
    case TThreadPriority::tpLower: return {false, 5};
    case TThreadPriority::tpNormal: return {false, 0};
    case TThreadPriority::tpHigher: return {false, -5};
    case TThreadPriority::tpHighest: return {false, -10};
    case TThreadPriority::tpTimeCritical: return {false, -15};
    }
    return {};
}

// ---------------------------------------------------------------- the hand-off

namespace HandOff {

bool CheckSynchronize() {
    Queue& q = TheQueue();
    bool ranAny = false;
    for (;;) {
        Request* request;
        {
            std::lock_guard guard(q.mutex);
            if (q.pending.empty()) return ranAny;
            request = q.pending.front();
            q.pending.pop_front();
        }
        try {
            request->method();
        } catch (...) {
            request->error = std::current_exception();
        }
        {
            // The worker counts as running from here, before it can wake.
            std::lock_guard guard(q.mutex);
            if (request->block) request->block->Claim();
            request->done = true;
        }
        q.finished.notify_all();
        ranAny = true;
    }
}

TDrainResult Drain() {
    const bool ran = CheckSynchronize();
    if (QuitPending()) return TDrainResult::drQuit;
    return ran ? TDrainResult::drRan : TDrainResult::drNone;
}

bool Exists() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    return q.threadObjects > 0 && !q.closed;
}

void Close() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    q.closed = true;
    NoteChange(q);
}

void Open() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    q.closed = false;
}

void PostQuit(int exitCode) {
    std::function<void()> wake;
    {
        Queue& q = TheQueue();
        std::lock_guard guard(q.mutex);
        q.quitPending = true;
        q.quitCode = exitCode;
        NoteChange(q);
        wake = q.wake;
    }
    if (wake) wake();
}

bool QuitPending() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    return q.quitPending;
}

int TakeQuit() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    if (!q.quitPending) return -1;
    q.quitPending = false;
    return q.quitCode;
}

void SetWakeHandler(std::function<void()> wake) {
    Queue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    q.wake = std::move(wake);
}

bool WaitForRequest(unsigned ms) {
    Queue& q = TheQueue();
    std::unique_lock lock(q.mutex);
    return q.arrived.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !q.pending.empty(); });
}

std::uint64_t ChangeCount() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    return q.changes;
}

void AwaitChange(std::uint64_t seen) {
    Queue& q = TheQueue();
    std::unique_lock lock(q.mutex);
    q.arrived.wait(lock, [&] { return q.changes != seen || !q.pending.empty(); });
}

int RunningWorkers() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    return q.runningWorkers;
}

bool WaitForRequestOrIdle() {
    Queue& q = TheQueue();
    std::unique_lock lock(q.mutex);
    q.arrived.wait(lock, [&] { return !q.pending.empty() || q.runningWorkers == 0; });
    return !q.pending.empty();
}

}  // namespace HandOff

namespace {

void PostAndWait(const std::function<void()>& method, const TThread* owner) {
    Queue& q = TheQueue();
    Request request{method, owner, nullptr, nullptr, false};
    TWorkerBlock block;
    request.block = &block;
    std::function<void()> wake;
    {
        std::lock_guard guard(q.mutex);
        q.pending.push_back(&request);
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

}  // namespace

void Synchronize(const std::function<void()>& method) {
    if (IsMainThread()) {
        method();
        return;
    }
    PostAndWait(method, nullptr);
}

// ---------------------------------------------------------------- thread objects

TThread::TThread(bool createSuspended) {
    {
        Queue& q = TheQueue();
        std::lock_guard guard(q.mutex);
        ++q.threadObjects;
    }
    thread_ = std::thread([this] { Run(); });
    {
        // The kernel id is needed to give the thread its priority.
        std::unique_lock lock(mutex_);
        resumed_.wait(lock, [this] { return systemId_ != 0; });
    }
    if (!createSuspended) Resume();
}

TThread::~TThread() {
    if (thread_.joinable()) {
        if (std::this_thread::get_id() == thread_.get_id()) {
            thread_.detach();  // freeing itself at the end of its own run
        } else {
            // A thread never resumed ends without running Execute: by now the
            // derived object is gone. A running one must have been waited for
            // by its own class's destructor (see TThread's comment).
            Terminate();
            {
                std::lock_guard guard(mutex_);
                cancelled_ = !started_;
            }
            Resume();
            WaitFor();
            thread_.join();
        }
    }
    Queue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    --q.threadObjects;
}

void TThread::Resume() {
    {
        std::lock_guard guard(mutex_);
        const bool first = !started_;
        suspended_ = false;
        started_ = true;
        // Running from now on, as far as virtual time is concerned.
        if (first && !cancelled_) ++TheQueue().runningWorkers;
        if (parked_ && parkedBlock_) {
            parkedBlock_->Claim();
            parkedBlock_ = nullptr;
        }
    }
    resumed_.notify_all();
}

void TThread::Suspend() {
    std::lock_guard guard(mutex_);
    suspended_ = true;
}

void TThread::CheckSuspended() {
    std::unique_lock lock(mutex_);
    // A Resume counts the thread running again before it wakes; if it is
    // suspended once more before it got going, it blocks afresh.
    while (suspended_ && !abandoned_) {
        TWorkerBlock block;
        block.Block();
        parked_ = true;
        parkedBlock_ = &block;
        resumed_.wait(lock, [&] { return !suspended_ || abandoned_ || parkedBlock_ != &block; });
        parked_ = false;
        parkedBlock_ = nullptr;
    }
}

void TThread::Abandon() {
    // Under the thread's lock throughout: a thread that frees itself takes
    // that lock last, so it cannot go while this runs.
    std::lock_guard guard(mutex_);
    Terminate();
    abandoned_ = true;
    {
        Queue& q = TheQueue();
        std::lock_guard qguard(q.mutex);
        auto mine = [this](Request* r) { return r->owner == this; };
        for (Request* request : q.pending)
            if (mine(request)) Refuse(q, request, "The thread was abandoned");
        q.pending.erase(std::remove_if(q.pending.begin(), q.pending.end(), mine), q.pending.end());
    }
    if (!started_) {
        started_ = true;
        ++TheQueue().runningWorkers;
    }
    suspended_ = false;
    if (parked_ && parkedBlock_) {
        parkedBlock_->Claim();
        parkedBlock_ = nullptr;
    }
    resumed_.notify_all();
}

void TThread::SetPriority(TThreadPriority priority) {
    priority_ = priority;
    ApplyPriority();
}

void TThread::ApplyPriority() {
    const TLinuxPriority want = LinuxPriority(priority_);
    const pid_t tid = systemId_;
    sched_param param{};
    const int policy = want.idleClass ? SCHED_IDLE : SCHED_OTHER;
    // Refusals (EPERM for a higher priority without the privilege) leave the
    // thread as it was: a priority is a wish, not a condition of running.
    const int saved = errno;
    pthread_setschedparam(thread_.native_handle(), policy, &param);
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), want.nice);
    errno = saved;
}

TLinuxPriority TThread::SystemPriority() const {
    TLinuxPriority p;
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(const_cast<std::thread&>(thread_).native_handle(), &policy, &param) == 0)
        p.idleClass = policy == SCHED_IDLE;
    errno = 0;
    p.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(systemId_.load()));
    return p;
}

std::thread::id TThread::ThreadID() const { return thread_.get_id(); }

int TThread::WaitFor() {
    if (std::this_thread::get_id() == thread_.get_id())
        throw EThread("Thread cannot wait for itself");
    Queue& q = TheQueue();
    while (!finished_) {
        if (IsMainThread()) {
            HandOff::CheckSynchronize();
            std::unique_lock lock(q.mutex);
            q.arrived.wait(lock, [&] { return finished_ || !q.pending.empty(); });
        } else {
            std::unique_lock lock(q.mutex);
            q.arrived.wait(lock, [&] { return finished_.load(); });
        }
    }
    return ReturnValue;
}

void TThread::Synchronize(const std::function<void()>& method) {
    if (IsMainThread()) {
        method();
        return;
    }
    CheckSuspended();
    if (abandoned_) throw EThread("The thread was abandoned");
    PostAndWait(method, this);
}

void TThread::DoTerminate() {
    if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

void TThread::Run() {
    {
        std::lock_guard guard(mutex_);
        systemId_ = static_cast<int>(::syscall(SYS_gettid));
    }
    resumed_.notify_all();
    {
        std::unique_lock lock(mutex_);
        resumed_.wait(lock, [this] { return started_.load(); });
    }
    if (!cancelled_) {
        countedWorker = true;
        CheckSuspended();  // suspended again before it got going
        try {
            Execute();
        } catch (...) {
            // An error on a worker never escapes its thread.
        }
        try {
            DoTerminate();
        } catch (...) {
        }
    }
    // One destroyed before it ran is being freed by its destroyer already.
    const bool freeSelf = FreeOnTerminate && !cancelled_;
    {
        // Under the queue's lock, so a GUI thread in WaitFor cannot miss it.
        Queue& q = TheQueue();
        std::lock_guard guard(q.mutex);
        finished_ = true;
        if (countedWorker) --q.runningWorkers;
        NoteChange(q);
    }
    countedWorker = false;
    if (freeSelf) {
        { std::lock_guard guard(mutex_); }  // an Abandon still running finishes first
        delete this;
    }
}

}  // namespace platform
