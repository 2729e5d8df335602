// The hand-off to the GUI thread: the queue workers post requests to and the
// GUI thread runs them from, the quit message, and the count of running
// workers that virtual time waits on. Implemented in HandOff.cpp; thread
// objects (Threads.h) post through it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace platform {

// The application's hand-off queue: workers post requests, the GUI thread runs
// them from its message loop or from a wait of the engine. It exists while at
// least one thread object exists, as the system's hand-off window did.
namespace HandOff {
// Runs every request waiting now, on the calling (GUI) thread. True if any ran.
bool CheckSynchronize();

enum class TDrainResult { drNone, drRan, drQuit };
// What the engine's waits do instead of a message loop: runs the requests
// waiting now and nothing else. A quit posted meanwhile is left where it is,
// for the main loop to take (the way a wait that took the quit message posts
// it again), and reported as drQuit.
TDrainResult Drain();

// True while at least one thread object exists and the hand-off is open.
bool Exists();
// Marks the hand-off gone, as when the system's hand-off window was destroyed
// under the program: Exists is false, so the engine ends its painters instead
// of waiting for them. Requests still queue and run when pumped; a worker
// blocked in one is freed by abandoning its thread object. Open undoes it.
void Close();
void Open();

// The quit message: posted by the application's Terminate, taken by its main
// loop. Engine waits see it and leave it in place.
void PostQuit(int exitCode);
bool QuitPending();
// Takes the quit message; its exit code, or -1 when none was posted.
int TakeQuit();

// Requests from outside the program: the desktop's accessibility bus asks
// what the windows show and clicks their buttons. They wait in a queue of
// their own that only the message loops run (the application's and a modal
// box's), never an engine wait: a click run there would re-enter the
// window's code, and a request the engine's waits cannot run must not keep
// them from sleeping.
// Runs every bus request waiting now, on the GUI thread. True if any ran.
// An error of a posted one is raised here.
bool CheckBusRequests();
// Runs method on the GUI thread's message loop and waits for it; its
// exception is raised again here. On the GUI thread it simply runs method.
void SendFromBus(const std::function<void()>& method);
// Queues method for the GUI thread's message loop and returns at once.
void PostFromBus(std::function<void()> method);
// Drops the bus requests posted and not run (the bus is gone).
void DropBusRequests();

// Called by the backend: wakes the GUI thread's message wait when a request arrives.
void SetWakeHandler(std::function<void()> wake);
// Blocks the GUI thread until a request arrives or ms pass; true if one waits.
bool WaitForRequest(unsigned ms);

// A counter that moves whenever a request or a quit is posted or a worker
// ends; a wait reads it, looks at what it waits for, then calls AwaitChange
// with the value read, so no change between the look and the wait is missed.
std::uint64_t ChangeCount();
void AwaitChange(std::uint64_t seen);

// How many started workers are running rather than blocked on something only
// another thread can end (a hand-off, a clock wait, a suspension). Virtual
// time moves only when this is 0.
int RunningWorkers();
// Blocks until a request waits (true) or no worker runs and none waits (false).
bool WaitForRequestOrIdle();
}  // namespace HandOff

// One spell of a worker blocked on something another thread ends. The worker
// calls Block once what will wake it is in place (its request queued, its
// deadline registered); whoever ends the spell calls Claim first, so a driver
// of virtual time sees the worker running again before it can wake. A spell
// that ends by itself (a real time-out) is counted back when it goes. Only a
// thread object's own thread is counted; on other threads both do nothing.
class TWorkerBlock {
public:
    TWorkerBlock();
    ~TWorkerBlock();
    TWorkerBlock(const TWorkerBlock&) = delete;
    TWorkerBlock& operator=(const TWorkerBlock&) = delete;
    void Block();
    void Claim();

private:
    friend struct TWorkerBlockAccess;
    enum { wbRunning, wbBlocked, wbClaimed };
    bool counted_;
    std::atomic<int> state_{wbRunning};
};

}  // namespace platform
