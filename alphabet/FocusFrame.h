// The frame that shows which letter button the keyboard's Space and Enter
// would press. It only draws its outline and takes no mouse input, so the
// button under it looks and reacts as without it.
#pragma once

#include "platform/controls/Controls.h"

namespace alphabet {

class TFocusFrame : public platform::TGraphicControl {
public:
    explicit TFocusFrame(platform::TComponent* owner);
    std::string ClassName() const override { return "TFocusFrame"; }
    void Paint(platform::TCanvas& canvas) override;
    // A reader hears of the focus itself, not of its frame.
    bool AccessibleNode() const override { return false; }
    // Places the frame around a control of the same parent, margin pixels
    // outside it, and shows it.
    void Surround(const platform::TControl& control, int margin);
};

}  // namespace alphabet
