// The small box of text a control's Hint shows when the pointer rests on it:
// shown after HintPause, hidden after HintHidePause, at the next press or
// key, or when the pointer goes to another control. The form it lives on
// makes it at the first control with a hint the pointer comes to, and tells
// it every pointer move and press (TForm::DispatchInput). It waits on the
// application's timers: nothing runs while the pointer is elsewhere.
#pragma once

#include <string>

#include "platform/controls/Controls.h"
#include "platform/controls/Timer.h"

namespace platform {

class TTooltip : public TGraphicControl {
public:
    static constexpr std::uint32_t HintPause = 500, HintHidePause = 5000;

    explicit TTooltip(TComponent* owner);
    std::string ClassName() const override { return "TTooltip"; }

    // The pointer is over control (null: none) at point, in the window's
    // client coordinates.
    void PointerAt(TControl* control, TPoint point);
    // A press or a key: the tip goes, and comes back only once the pointer
    // has left the control.
    void Cancel();
    // The control whose hint shows, or null.
    TControl* Showing() const { return Visible() ? over_ : nullptr; }

    void Paint(TCanvas& canvas) override;

private:
    void TimerFired();
    void Place();

    TTimer* timer_ = nullptr;  // owned as a component
    TControl* over_ = nullptr;
    TPoint point_;
    bool cancelled_ = false;
};

}  // namespace platform
