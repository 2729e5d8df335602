/*
 * Worker thread objects, plus a queue that runs a worker's function on the GUI thread. Synchronize
 * posts a request that lives on the worker's stack, wakes the GUI thread through the arrived
 * condition and the wake handler, and blocks on finished until CheckSynchronize has run the
 * request. Any exception is carried back to the worker. TThread's std::thread starts at
 * construction but waits in Run until Resume. When WaitFor is called on the GUI thread, it drains
 * the queue while it waits, so a worker blocked in Synchronize can still finish.
 */
#include "Threads.h"

#include <deque>

#include "SysUtils.h"

namespace platform {
namespace {

// Set during this unit's static initialisation, on whichever thread runs it; SetMainThread
// replaces it.
std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};

// Only the address goes into the queue. It stays valid because the posting worker does not return
// until done is set.
struct Request {
    std::function<void()> method;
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
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

bool IsMainThread() { return std::this_thread::get_id() == mainThread.load(); }
void SetMainThread() { mainThread.store(std::this_thread::get_id()); }

namespace HandOff {

// Each request runs without the mutex held, so it may post requests of its own. The loop goes on
// until the queue is empty, including requests added while it runs. done is set under the lock so
// the worker's wait predicate cannot miss it.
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
            std::lock_guard guard(q.mutex);
            request->done = true;
        }
        q.finished.notify_all();
        ranAny = true;
    }
}

bool Exists() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    return q.threadObjects > 0;
}

void SetWakeHandler(std::function<void()> wake) {
    Queue& q = TheQueue();
    std::lock_guard guard(q.mutex);
    q.wake = std::move(wake);
}

bool WaitForRequest(unsigned ms) {
    Queue& q = TheQueue();
    std::unique_lock lock(q.mutex);
    // The predicate checks the queue, so a request posted before the wait makes this return true
    // at once.
    return q.arrived.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !q.pending.empty(); });
}

}  // namespace HandOff

void Synchronize(const std::function<void()>& method) {
    // The GUI thread runs the method directly; posting it would make it wait on itself.
    if (IsMainThread()) {
        method();
        return;
    }
    Queue& q = TheQueue();
    Request request{method, nullptr, false};
    std::function<void()> wake;
    {
        std::lock_guard guard(q.mutex);
        q.pending.push_back(&request);
        // The handler is copied under the lock and called after the lock is released.
        wake = q.wake;
    }
    q.arrived.notify_all();
    if (wake) wake();
    {
        std::unique_lock lock(q.mutex);
        q.finished.wait(lock, [&] { return request.done; });
    }
    if (request.error) std::rethrow_exception(request.error);
}

TThread::TThread(bool createSuspended) {
    {
        Queue& q = TheQueue();
        std::lock_guard guard(q.mutex);
        ++q.threadObjects;
    }
    // Run blocks on resumed_ until Resume; Suspend only matters before that point, because Run
    // checks the flags just once, before Execute.
    thread_ = std::thread([this] { Run(); });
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
                // A thread that never started skips Execute and DoTerminate; Resume then lets Run
                // fall through to the finish.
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
        suspended_ = false;
        started_ = true;
    }
    resumed_.notify_all();
}

void TThread::Suspend() {
    std::lock_guard guard(mutex_);
    suspended_ = true;
}

void TThread::SetPriority(TThreadPriority priority) { priority_ = priority; }

std::thread::id TThread::ThreadID() const { return thread_.get_id(); }

// A non-GUI thread polls every millisecond. The GUI thread sleeps on arrived, which wakes it for a
// new request or for Run's notify after finished_ is set.
int TThread::WaitFor() {
    if (std::this_thread::get_id() == thread_.get_id())
        throw EThread("Thread cannot wait for itself");
    while (!finished_) {
        if (IsMainThread()) {
            HandOff::CheckSynchronize();
            Queue& q = TheQueue();
            std::unique_lock lock(q.mutex);
            q.arrived.wait(lock, [&] { return finished_ || !q.pending.empty(); });
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return ReturnValue;
}

void TThread::Synchronize(const std::function<void()>& method) { platform::Synchronize(method); }

void TThread::DoTerminate() {
    // OnTerminate is run on the GUI thread through the hand-off queue, so the worker blocks here
    // until the GUI thread gets to it.
    if (OnTerminate) platform::Synchronize([this] { OnTerminate(this); });
}

void TThread::Run() {
    {
        std::unique_lock lock(mutex_);
        resumed_.wait(lock, [this] { return started_ && !suspended_; });
    }
    if (!cancelled_) {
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
    // FreeOnTerminate is read before finished_ is set, because once finished_ is true the owner
    // may destroy this object.
    const bool freeSelf = FreeOnTerminate;
    {
        // Under the queue's lock, so a GUI thread in WaitFor cannot miss it.
        Queue& q = TheQueue();
        std::lock_guard guard(q.mutex);
        finished_ = true;
    }
    TheQueue().arrived.notify_all();
    // The delete runs ~TThread on this same thread, which detaches it instead of joining.
    if (freeSelf) delete this;
}

}  // namespace platform
