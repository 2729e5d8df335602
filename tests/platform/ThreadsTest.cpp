/*
 * Checks the worker-thread hand-off: code a worker passes to Synchronize runs on the thread marked
 * as the main one, and an exception raised there comes back out of Synchronize in the worker. A
 * self-deleting thread gets its OnTerminate on the main thread. The hand-off exists only while
 * some thread object does. Each test marks its thread as the main one, then pumps CheckSynchronize
 * itself, since no message loop runs here.
 */
#include "Threads.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Runs the GUI side of the hand-off until done() holds, as a message loop would.
template <typename Done>
void PumpUntil(Done done) {
    while (!done()) {
        HandOff::CheckSynchronize();
        HandOff::WaitForRequest(50);
    }
}

// Made suspended, so Execute starts only when the test calls Resume.
class TProbeThread : public TThread {
public:
    TProbeThread() : TThread(true) {}
    std::thread::id ranOn;
    std::string caught;
    std::atomic<bool> done{false};

protected:
    void Execute() override {
        Synchronize([this] { ranOn = std::this_thread::get_id(); });
        try {
            // The throw happens inside the GUI-thread callback; the catch below shows it surfaces
            // again in this worker.
            Synchronize([] { throw EInvalidGraphic("raised on the GUI thread"); });
        } catch (const EInvalidGraphic& e) {
            caught = e.what();
        }
        // Set last, so the test's pump stops only after both Synchronize calls have come back.
        done = true;
    }
};

}  // namespace

TEST(Threads, SynchronizeRunsOnTheGuiThreadAndCarriesExceptionsBack) {
    SetMainThread();
    TProbeThread thread;
    EXPECT_TRUE(thread.Suspended());
    thread.Resume();
    PumpUntil([&] { return thread.done.load(); });
    // Joins the worker before ranOn and caught are read, so their writes are complete.
    thread.WaitFor();
    EXPECT_EQ(thread.ranOn, std::this_thread::get_id());
    EXPECT_EQ(thread.caught, "raised on the GUI thread");
}

TEST(Threads, FreeOnTerminateDeliversOnTerminateOnTheGuiThread) {
    SetMainThread();
    std::atomic<bool> terminated{false};
    std::thread::id terminatedOn;
    class TQuick : public TThread {
    public:
        TQuick() : TThread(true) {}
    protected:
        void Execute() override {}
    };
    // Not deleted by the test: with FreeOnTerminate set the object deletes itself, so the pointer
    // is not used after Resume.
    auto* thread = new TQuick;
    thread->FreeOnTerminate = true;
    thread->OnTerminate = [&](TThread*) {
        terminatedOn = std::this_thread::get_id();
        terminated = true;
    };
    thread->Resume();
    PumpUntil([&] { return terminated.load(); });
    EXPECT_EQ(terminatedOn, std::this_thread::get_id());
    // The object deletes itself after OnTerminate; the hand-off goes with the last one.
    PumpUntil([] { return !HandOff::Exists(); });
    EXPECT_FALSE(HandOff::Exists());
}

TEST(Threads, HandOffExistsWhileAThreadObjectExists) {
    // Relies on every thread object of the earlier tests being gone, including the self-deleting
    // one.
    EXPECT_FALSE(HandOff::Exists());
    {
        class TIdle : public TThread {
        public:
            TIdle() : TThread(true) {}
        protected:
            void Execute() override {}
        } idle;
        EXPECT_TRUE(HandOff::Exists());
    }
    EXPECT_FALSE(HandOff::Exists());
}
