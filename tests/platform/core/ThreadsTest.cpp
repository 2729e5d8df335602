/*
 * Tests worker threads and the hand-off through which they run code on the GUI thread. Since no
 * message loop runs here, the tests pump the hand-off themselves, with PumpUntil or through the
 * virtual clock's run calls. The workers here are all created suspended and start on Resume. The
 * hand-off exists while a thread object exists, unless it is closed or opened by hand.
 */
#include "platform/core/SysUtils.h"
#include "platform/core/Threads.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Runs the GUI side of the hand-off until done() holds, as a message loop would.
template <typename Done>
void PumpUntil(Done done) {
    while (!done()) {
        HandOff::CheckSynchronize();
        // Waiting at most 50 ms keeps the loop checking done() even when no request arrives.
        HandOff::WaitForRequest(50);
    }
}

class TProbeThread : public TThread {
public:
    TProbeThread() : TThread(true) {}
    std::thread::id ranOn;
    std::string caught;
    std::atomic<bool> done{false};

protected:
    void Execute() override {
        // Recording the thread id inside Synchronize shows which thread ran the call; the test
        // compares it with its own id.
        Synchronize([this] { ranOn = std::this_thread::get_id(); });
        try {
            // An exception thrown in the synchronized call is raised again in the worker, where
            // this catch receives it with its message.
            Synchronize([] { throw EInvalidGraphic("raised on the GUI thread"); });
        } catch (const EInvalidGraphic& e) {
            caught = e.what();
        }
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
    // done is set before Execute returns, so WaitFor is still needed for the thread to finish
    // before the object is destroyed.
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
    auto* thread = new TQuick;
    // The pointer is not touched after Resume, because by the time the pump returns the object may
    // already be gone.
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

// ---------------------------------------------------------------- what painters need

#include "platform/core/Event.h"
#include "platform/core/TimeSource.h"

namespace {

// A worker that runs body on its own thread.
class TBodyThread : public TThread {
public:
    explicit TBodyThread(std::function<void(TBodyThread&)> body) : TThread(true), body_(std::move(body)) {}
    ~TBodyThread() override {
        // Terminate and WaitFor here make each worker finish before its test's captured locals go
        // out of scope.
        Terminate();
        WaitFor();
    }
    using TThread::Synchronize;

protected:
    void Execute() override { body_(*this); }

private:
    std::function<void(TBodyThread&)> body_;
};

class VirtualTime : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThread();
        SetTimeSource(&clock);
    }
    void TearDown() override { SetTimeSource(nullptr); }
    // Virtual time starts at 100 ms, so the waits below end at 100 plus their length.
    TVirtualClock clock{100};
};

}  // namespace

TEST_F(VirtualTime, EventWaitRunsOutOnTheClockOrEndsWhenSignalled) {
    TEvent event(false, false);
    std::vector<std::pair<TWaitResult, std::uint32_t>> waits;
    TBodyThread worker([&](TBodyThread& self) {
        for (int i = 0; i < 3; ++i) {
            const TWaitResult r = event.WaitFor(i == 2 ? INFINITE : 500);
            self.Synchronize([&] { waits.push_back({r, clock.Milliseconds()}); });
        }
    });
    worker.Resume();
    // RunUntil gives false when every thread is blocked and the clock can go no further. The first
    // two waits time out at 600 and 1100 (100 + 500, then + 500), and the third, with no limit,
    // never does.
    EXPECT_FALSE(clock.RunUntil([&] { return waits.size() == 3; }));  // stuck in the endless wait
    ASSERT_EQ(waits.size(), 2u);
    event.SetEvent();
    EXPECT_TRUE(clock.RunUntil([&] { return waits.size() == 3; }));
    EXPECT_EQ(waits[0], std::make_pair(TWaitResult::wrTimeout, 600u));
    EXPECT_EQ(waits[1], std::make_pair(TWaitResult::wrTimeout, 1100u));
    // The signal needs no time to pass, so the third wait ends at 1100, the same moment as the
    // second timeout.
    EXPECT_EQ(waits[2], std::make_pair(TWaitResult::wrSignaled, 1100u));
}

// Suspension takes effect when the worker next asks for the GUI thread; it
// then counts as blocked, so virtual time and the GUI thread go on.
TEST_F(VirtualTime, SuspensionIsCooperativeAndResumeGoesOn) {
    std::atomic<int> ran{0};
    TBodyThread worker([&](TBodyThread& self) {
        while (!self.Terminated()) {
            self.Synchronize([&] { ++ran; });
            clock.Sleep(10);
        }
    });
    worker.Resume();
    clock.RunFor(50);
    const int before = ran;
    // Each round sleeps 10 virtual ms, so 50 ms of running lets at least five rounds reach the GUI
    // thread.
    EXPECT_GE(before, 5);
    worker.Suspend();
    clock.RunFor(1000);
    EXPECT_LE(ran - before, 1);  // at most the request already on its way
    const int paused = ran;
    clock.RunFor(1000);
    EXPECT_EQ(ran, paused);
    worker.Resume();
    clock.RunFor(50);
    EXPECT_GT(ran, paused);
    worker.Terminate();
    // Running a little after Terminate lets the loop see Terminated after its sleep.
    clock.RunFor(20);
}

// An abandoned worker's waiting request is withdrawn and never runs; the
// worker gets EThread, and so does every later Synchronize.
TEST_F(VirtualTime, AbandonWithdrawsTheWaitingRequest) {
    std::atomic<int> refused{0};
    bool ran = false;
    TBodyThread worker([&](TBodyThread& self) {
        for (int i = 0; i < 2; ++i) {
            try {
                self.Synchronize([&] { ran = true; });
            } catch (const EThread&) {
                ++refused;
            }
        }
    });
    worker.Resume();
    // The worker's first Synchronize is now waiting, so Abandon has a request to withdraw. Its
    // second attempt is refused as well, which gives two refusals.
    ASSERT_TRUE(HandOff::WaitForRequestOrIdle());  // its request waits
    worker.Abandon();
    worker.WaitFor();
    HandOff::CheckSynchronize();
    EXPECT_FALSE(ran);
    EXPECT_EQ(refused, 2);
}

TEST(HandOffQuit, DrainLeavesTheQuitForTheMainLoop) {
    SetMainThread();
    HandOff::PostQuit(7);
    // Drain reports the quit but keeps it, so the main loop can still take it with its code.
    EXPECT_EQ(HandOff::Drain(), HandOff::TDrainResult::drQuit);
    EXPECT_TRUE(HandOff::QuitPending());
    EXPECT_EQ(HandOff::TakeQuit(), 7);
    EXPECT_FALSE(HandOff::QuitPending());
    // With no quit pending, TakeQuit gives -1 and Drain finds nothing.
    EXPECT_EQ(HandOff::TakeQuit(), -1);
    EXPECT_EQ(HandOff::Drain(), HandOff::TDrainResult::drNone);
}

TEST(HandOffQuit, ClosedHandOffDoesNotExist) {
    TBodyThread idle([](TBodyThread&) {});
    EXPECT_TRUE(HandOff::Exists());
    HandOff::Close();
    EXPECT_FALSE(HandOff::Exists());
    HandOff::Open();
    EXPECT_TRUE(HandOff::Exists());
    // Resumed here so its empty body runs and ends before the destructor's Terminate and WaitFor.
    idle.Resume();
}

TEST(ThreadPriority, StepsMapToTheIdleClassAndNiceValues) {
    // tpIdle alone uses the idle class; the other steps are five nice values apart, from 10 down
    // to -15, with tpNormal at 0.
    const std::pair<TThreadPriority, TLinuxPriority> table[] = {
        {TThreadPriority::tpIdle, {true, 19}},         {TThreadPriority::tpLowest, {false, 10}},
        {TThreadPriority::tpLower, {false, 5}},        {TThreadPriority::tpNormal, {false, 0}},
        {TThreadPriority::tpHigher, {false, -5}},      {TThreadPriority::tpHighest, {false, -10}},
        {TThreadPriority::tpTimeCritical, {false, -15}}};
    for (const auto& [step, linux] : table) {
        EXPECT_EQ(LinuxPriority(step).idleClass, linux.idleClass);
        EXPECT_EQ(LinuxPriority(step).nice, linux.nice);
    }
}

// Lowering always works; the system then reports the thread so.
TEST(ThreadPriority, LoweringReachesTheSystemThread) {
    TBodyThread worker([](TBodyThread&) {});
    // The priority is set while the worker is still suspended, and both the stored step and the
    // value read back from the system thread follow it.
    worker.SetPriority(TThreadPriority::tpLowest);
    EXPECT_EQ(worker.Priority(), TThreadPriority::tpLowest);
    EXPECT_EQ(worker.SystemPriority().nice, 10);
    EXPECT_FALSE(worker.SystemPriority().idleClass);
    worker.SetPriority(TThreadPriority::tpIdle);
    EXPECT_TRUE(worker.SystemPriority().idleClass);
    worker.Resume();
}
