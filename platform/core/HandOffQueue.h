// The hand-off queue's insides, shared by the hand-off (HandOff.cpp) and the
// thread objects that post to it and count as workers (Threads.cpp). Nothing
// outside platform/core includes this.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

#include "platform/core/HandOff.h"

namespace platform {

class TThread;

struct THandOffRequest {
    std::function<void()> method;
    const TThread* owner = nullptr;  // null for the static Synchronize
    TWorkerBlock* block = nullptr;
    std::exception_ptr error;
    bool done = false;
    // Posted without waiting: whoever runs it deletes it.
    bool detached = false;
};

struct THandOffQueue {
    std::mutex mutex;
    std::condition_variable arrived;  // the GUI thread waits here
    std::condition_variable finished; // workers wait here for their request
    std::deque<THandOffRequest*> pending;
    // The accessibility bus's requests (HandOff::CheckBusRequests).
    std::deque<THandOffRequest*> bus;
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

// The one queue; it outlives every static thread object.
THandOffQueue& TheQueue();
// Under q.mutex: something a GUI-side wait may be looking for has happened.
void NoteChange(THandOffQueue& q);
// Completes a request that will not run; under q.mutex.
void Refuse(THandOffQueue& q, THandOffRequest* request, const char* why);
// Posts method for the GUI thread and blocks until it has run there; its
// exception is raised again here. owner is the posting thread object, if any.
void PostAndWait(const std::function<void()>& method, const TThread* owner);
// Set on a thread object's own thread while it runs: only such workers count
// for virtual time.
bool& CountedWorker();

// Block with the queue's lock already held by the caller.
struct TWorkerBlockAccess {
    static void BlockHeld(TWorkerBlock& b, THandOffQueue& q);
};

}  // namespace platform
