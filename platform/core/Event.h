// An event object as the system's: signalled by one thread, waited for by
// another with a time-out measured on the time source (TimeSource.h), so a
// test's virtual clock decides when a wait runs out.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>

namespace platform {

class TWorkerBlock;

enum class TWaitResult { wrSignaled, wrTimeout };

class TEvent {
public:
    // An auto-reset event lets one wait through per signal and resets itself.
    TEvent(bool manualReset, bool initialState);
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;

    void SetEvent();
    void ResetEvent();
    // Waits until signalled or until ms milliseconds of the time source have
    // passed (INFINITE: no limit); 0 only looks.
    TWaitResult WaitFor(std::uint32_t ms);

private:
    bool manualReset_;
    bool signalled_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::list<TWorkerBlock*> waiters_;
};

}  // namespace platform
