// Timers on the message loop, in virtual time: one fires once its interval
// has passed and again a full interval later, a disabled or destroyed one
// never, one enabled anew starts a full interval, and the loop waits for a
// timer in real time when no input comes, and no longer than for the input
// that comes first: a distant timer keeps an idle loop asleep, not polling.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/Application.h"
#include "platform/controls/Timer.h"
#include "platform/core/TimeSource.h"

using namespace platform;

namespace {

class Timers : public ::testing::Test {
protected:
    void SetUp() override {
        SetTimeSource(&clock);
        UseHeadlessBackend();
    }
    void TearDown() override {
        SetBackend(nullptr);
        SetTimeSource(nullptr);
    }
    void Pass(std::uint32_t ms) {
        clock.Advance(ms);
        Application.ProcessMessages();
    }
    TVirtualClock clock{5000};
    std::vector<std::uint32_t> fired;
};

TEST_F(Timers, FireEachIntervalWhileEnabledAndNeverOnceDisabledOrGone) {
    auto timer = std::make_unique<TTimer>(nullptr);
    timer->SetInterval(300);
    timer->OnTimer = [&](TObject*) { fired.push_back(clock.Milliseconds()); };
    Pass(1000);
    EXPECT_TRUE(fired.empty());  // not enabled yet
    timer->SetEnabled(true);
    Pass(299);
    EXPECT_TRUE(fired.empty());
    Pass(1);
    Pass(300);
    EXPECT_EQ(fired, (std::vector<std::uint32_t>{6300, 6600}));
    Pass(200);
    timer->SetEnabled(true);  // anew: a full interval from now
    Pass(200);
    EXPECT_EQ(fired.size(), 2u);
    Pass(100);
    EXPECT_EQ(fired.back(), 7100u);
    timer->SetEnabled(false);
    Pass(1000);
    EXPECT_EQ(fired.size(), 3u);
    timer->SetEnabled(true);
    timer.reset();
    Pass(1000);
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(Timers, AHandlerMayStopItselfAndDestroyAnother) {
    TTimer a(nullptr);
    auto b = std::make_unique<TTimer>(nullptr);
    a.SetInterval(100);
    b->SetInterval(100);
    a.OnTimer = [&](TObject*) {
        fired.push_back(1);
        a.SetEnabled(false);
        b.reset();
    };
    b->OnTimer = [&](TObject*) { fired.push_back(2); };
    a.SetEnabled(true);
    b->SetEnabled(true);
    Pass(100);
    Pass(100);
    EXPECT_EQ(fired, std::vector<std::uint32_t>{1});
}

TEST_F(Timers, TheLoopWaitsForADueTimerWhenNoInputComes) {
    SetTimeSource(nullptr);  // real time: the loop's own wait must end it
    TTimer timer(nullptr);
    timer.SetInterval(30);
    timer.OnTimer = [&](TObject*) {
        fired.push_back(1);
        timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
    for (int n = 0; n < 1000 && fired.empty(); ++n) Application.HandleMessage();
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(Timers, InputEndsTheLoopsWaitForADistantTimer) {
    SetTimeSource(nullptr);
    TTimer timer(nullptr);
    timer.SetInterval(600'000);
    timer.OnTimer = [&](TObject*) { fired.push_back(1); };
    timer.SetEnabled(true);
    TForm* form = nullptr;
    Application.CreateForm(form);
    int keys = 0;
    form->OnKeyDown = [&](TObject*, const TKeyPress&) { ++keys; };
    auto& backend = static_cast<THeadlessBackend&>(*Backend());
    std::thread typist([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        backend.PostEvent({.kind = TEventKind::evKeyDown, .window = form->Window()->Id(), .key = vkF1});
    });
    const auto start = std::chrono::steady_clock::now();
    Application.HandleMessage();  // one message: the key, once it comes
    typist.join();
    EXPECT_EQ(keys, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_TRUE(fired.empty());
    Application.DestroyForms();
}

}  // namespace
