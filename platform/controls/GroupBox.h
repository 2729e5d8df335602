// A frame with a caption that holds other controls.
#pragma once

#include "platform/controls/Controls.h"

namespace platform {

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    std::string ClassName() const override { return "TGroupBox"; }

protected:
    TAccessibleRole AccessibleClassRole() const override { return TAccessibleRole::arPanel; }
    // An etched frame whose top edge runs through the middle of the caption,
    // and the caption at the left in the box's own font on its own colour.
    void PaintWindow(TCanvas& canvas) override;
    void CaptionChanged() override { Invalidate(); }
};

}  // namespace platform
