// A timer: while enabled, OnTimer runs on the GUI thread every Interval
// milliseconds of the time source, from the application's message loop.
// No thread of its own: the loop looks at the enabled timers between
// messages, so a test's virtual clock drives it like everything else.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/controls/Controls.h"

namespace platform {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    std::string ClassName() const override { return "TTimer"; }

    bool Enabled() const { return enabled_; }
    // Enabling (again) starts a full interval from now.
    void SetEnabled(bool on);
    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t ms);
    TNotifyEvent OnTimer;

    // Runs OnTimer of every enabled timer whose interval has passed; an
    // exception in one is reported by the application. The loop calls it.
    static void RunDue();
    // Milliseconds until the next enabled timer is due (0: one is due now);
    // false when none is enabled.
    static bool NextDue(std::uint32_t& ms);

private:
    std::uint32_t interval_ = 1000;
    std::uint32_t start_ = 0;
    bool enabled_ = false;
};

}  // namespace platform
