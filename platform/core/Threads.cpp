#include "platform/core/Threads.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>

#include "platform/core/HandOffQueue.h"
#include "platform/core/SysUtils.h"

namespace platform {
namespace {

std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};

}  // namespace

bool IsMainThread() { return std::this_thread::get_id() == mainThread.load(); }
void SetMainThread() { mainThread.store(std::this_thread::get_id()); }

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

// ---------------------------------------------------------------- thread objects

TThread::TThread(bool createSuspended) {
    {
        THandOffQueue& q = TheQueue();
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
    THandOffQueue& q = TheQueue();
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
        THandOffQueue& q = TheQueue();
        std::lock_guard qguard(q.mutex);
        auto mine = [this](THandOffRequest* r) { return r->owner == this; };
        for (THandOffRequest* request : q.pending)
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
    THandOffQueue& q = TheQueue();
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
        CountedWorker() = true;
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
        THandOffQueue& q = TheQueue();
        std::lock_guard guard(q.mutex);
        finished_ = true;
        if (CountedWorker()) --q.runningWorkers;
        NoteChange(q);
    }
    CountedWorker() = false;
    if (freeSelf) {
        { std::lock_guard guard(mutex_); }  // an Abandon still running finishes first
        delete this;
    }
}

}  // namespace platform
