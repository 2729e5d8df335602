// The wait before a frame. The stored delay is in hundredths of a second and
// each hundredth counts GIFDelayExp (12) milliseconds; half of the overshoot
// measured over the last interval (waiting, painting, rendering) comes off
// the next wait, so an animation keeps its pace. All time is the time
// source's, so a virtual clock plays any animation in no real time.
#include "gif/Painter.h"
#include "platform/controls/Application.h"

#include "gif/GIFExtensions.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TimeSource.h"

namespace gif {

namespace {

// The longest slice a synchronous painter sleeps before it lets the window
// handle its messages.
constexpr std::int32_t kSyncSlice = 100;

std::uint32_t Now() { return platform::TimeSource().Milliseconds(); }

// Milliseconds between two readings of a wrapping 32-bit clock.
std::int32_t Since(std::uint32_t later, std::uint32_t earlier) {
    return static_cast<std::int32_t>(later - earlier);
}

}  // namespace

void TGIFPainter::WaitForFrame(std::int32_t& nextDelay, std::uint32_t& lastTime, std::int32_t& oldDelay) {
    const bool async = IsAsync();
    if (nextDelay <= 0) {
        // The first frame of an asynchronous painter: painted at once.
        platform::TimeSource().Sleep(0);
        return;
    }
    // Rendered before the timing point, so rendering counts in the interval.
    DoSynchronize([this] {
        if (TGIFImage* image = OwnerImage()) {
            const int index = activeImage_;
            if (index >= 0 && index < image->Images().Count()) image->Images().GetImage(index)->GetBitmap();
        }
    });
    const std::uint32_t now = Now();
    const int speed = animationSpeed_;
    bool forever = false;
    if (speed > 0) {
        const std::int32_t error = (Since(now, lastTime) - oldDelay) / 2;
        nextDelay = platform::MulDiv(nextDelay * GIFDelayExp - error, 100, speed);
        oldDelay = nextDelay;
    } else if (async) {
        forever = true;  // until SetAnimationSpeed or Stop wakes it
    } else {
        nextDelay = GIFMaximumDelay * GIFDelayExp;
    }
    lastTime = now;

    if (async) {
        if (!forever && nextDelay <= 0) return;
        const std::uint32_t ms = forever ? platform::INFINITE : static_cast<std::uint32_t>(nextDelay);
        const bool woken = wakeEvent_ ? wakeEvent_->WaitFor(ms) == platform::TWaitResult::wrSignaled
                                      : (platform::TimeSource().Sleep(ms), false);
        if (woken) {
            // Woken early by Stop or a speed change: paint now and start the
            // correction afresh.
            oldDelay = 0;
            lastTime = Now();
        }
        return;
    }

    // Synchronous: sleep in slices and let the window handle its messages
    // between them, so it stays responsive.
    if (nextDelay <= 0) nextDelay = 1;
    std::uint32_t sliceStart = Now();
    while (nextDelay > 0 && !Terminated() && !restartRequested_) {
        platform::TimeSource().Sleep(static_cast<std::uint32_t>(std::min(nextDelay, kSyncSlice)));
        const std::uint32_t t = Now();
        nextDelay -= Since(t, sliceStart);
        sliceStart = t;
        if (!Terminated() && !restartRequested_) {
            platform::Application.ProcessMessages();
            // A quit stays for the main loop, and ends this painter.
            if (platform::HandOff::QuitPending()) Terminate();
        }
    }
}

}  // namespace gif
