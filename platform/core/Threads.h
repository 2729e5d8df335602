// Worker threads: thread objects, priorities and the GUI thread. The hand-off
// that lets them run code on the GUI thread is in HandOff.h.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/HandOff.h"
#include "platform/core/Types.h"

namespace platform {

// The thread that started the program (the GUI thread).
bool IsMainThread();
// Makes the calling thread the GUI thread (the application does this at start).
void SetMainThread();

// The seven priority steps, lowest first.
enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// How a priority step is given to Linux: tpIdle runs under the idle
// scheduling class; the others are nice values of the normal class, lower
// steps nicer. Raising a thread above normal, or back from a nicer value,
// needs a privilege most users lack; then the thread keeps what it had.
struct TLinuxPriority {
    bool idleClass = false;
    int nice = 0;
};
TLinuxPriority LinuxPriority(TThreadPriority priority);

// A thread object: created suspended, started by Resume, may free itself when
// Execute ends; its OnTerminate runs on the GUI thread. A class whose thread may
// still run when it is destroyed calls Terminate and WaitFor in its own
// destructor: by the time ~TThread runs, Execute's object is gone.
//
// Suspension is cooperative: Suspend takes effect when the thread next asks
// for the GUI thread (Synchronize), which is where a worker of this program
// touches anything shared; it then waits there until Resume.
class TThread : public TObject {
public:
    explicit TThread(bool createSuspended);
    ~TThread() override;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;
    std::string ClassName() const override { return "TThread"; }

    void Resume();
    void Suspend();
    bool Suspended() const { return suspended_; }
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Waits for Execute to end, running hand-off requests meanwhile when called
    // on the GUI thread. Returns ReturnValue.
    int WaitFor();
    bool Finished() const { return finished_; }
    // Lets go of a thread that can no longer be waited for: it is terminated
    // and resumed, its request waiting in the hand-off is withdrawn and every
    // later Synchronize raises EThread at once, so it runs nothing more on the
    // GUI thread (its OnTerminate included) and ends by itself.
    void Abandon();
    bool Abandoned() const { return abandoned_; }

    bool FreeOnTerminate = false;
    std::function<void(TThread*)> OnTerminate;
    TThreadPriority Priority() const { return priority_; }
    // Stores the step and gives it to the system thread (see LinuxPriority).
    void SetPriority(TThreadPriority priority);
    // The system's view of the thread: its nice value and whether it runs in
    // the idle class.
    TLinuxPriority SystemPriority() const;
    int ReturnValue = 0;
    std::thread::id ThreadID() const;

protected:
    virtual void Execute() = 0;
    // Runs method on the GUI thread and waits for it; an exception it raises is
    // raised again here. On the GUI thread it simply runs method. A suspended
    // thread waits here until resumed; an abandoned one raises EThread.
    void Synchronize(const std::function<void()>& method);
    // Called on the GUI thread after Execute ends; runs OnTerminate.
    virtual void DoTerminate();

private:
    void Run();
    void CheckSuspended();
    void ApplyPriority();

    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> suspended_{true};
    std::atomic<bool> finished_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> abandoned_{false};
    std::atomic<int> systemId_{0};  // the kernel's id of the thread
    bool cancelled_ = false;        // destroyed before it ever ran
    bool parked_ = false;           // waiting in CheckSuspended (under mutex_)
    TWorkerBlock* parkedBlock_ = nullptr;
    TThreadPriority priority_ = TThreadPriority::tpNormal;
    std::mutex mutex_;
    std::condition_variable resumed_;
};

// Runs method on the GUI thread for any thread (the static form).
void Synchronize(const std::function<void()>& method);

}  // namespace platform
