// Worker threads and the hand-off that lets them run code on the GUI thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

// The thread that started the program (the GUI thread).
bool IsMainThread();
// Makes the calling thread the GUI thread (the application does this at start).
void SetMainThread();

// The application's hand-off queue: workers post requests, the GUI thread runs
// them from its message loop or from a wait of the engine. It exists while at
// least one thread object exists, as the system's hand-off window did.
namespace HandOff {
// Runs every request waiting now, on the calling (GUI) thread. True if any ran.
bool CheckSynchronize();
// True while at least one thread object exists.
bool Exists();
// Called by the backend: wakes the GUI thread's message wait when a request arrives.
void SetWakeHandler(std::function<void()> wake);
// Blocks the GUI thread until a request arrives or ms pass; true if one waits.
bool WaitForRequest(unsigned ms);
}  // namespace HandOff

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// A thread object: created suspended, started by Resume, may free itself when
// Execute ends; its OnTerminate runs on the GUI thread. A class whose thread may
// still run when it is destroyed calls Terminate and WaitFor in its own
// destructor: by the time ~TThread runs, Execute's object is gone.
class TThread {
public:
    explicit TThread(bool createSuspended);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Resume();
    void Suspend();
    bool Suspended() const { return suspended_; }
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Waits for Execute to end, running hand-off requests meanwhile when called
    // on the GUI thread. Returns ReturnValue.
    int WaitFor();
    bool Finished() const { return finished_; }

    bool FreeOnTerminate = false;
    std::function<void(TThread*)> OnTerminate;
    TThreadPriority Priority() const { return priority_; }
    void SetPriority(TThreadPriority priority);
    int ReturnValue = 0;
    std::thread::id ThreadID() const;

protected:
    virtual void Execute() = 0;
    // Runs method on the GUI thread and waits for it; an exception it raises is
    // raised again here. On the GUI thread it simply runs method.
    void Synchronize(const std::function<void()>& method);
    // Called on the GUI thread after Execute ends; runs OnTerminate.
    virtual void DoTerminate();

private:
    void Run();

    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> suspended_{true};
    std::atomic<bool> finished_{false};
    std::atomic<bool> started_{false};
    bool cancelled_ = false;  // destroyed before it ever ran
    TThreadPriority priority_ = TThreadPriority::tpNormal;
    std::mutex mutex_;
    std::condition_variable resumed_;
};

// Runs method on the GUI thread for any thread (the static form).
void Synchronize(const std::function<void()>& method);

}  // namespace platform
