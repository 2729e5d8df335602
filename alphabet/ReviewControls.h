// The control the progress window adds to the alphabet window: a push button
// with a bar chart drawn on it.
#pragma once

#include "alphabet/PracticeControls.h"

namespace alphabet {

class TChartButton : public TPushButton {
public:
    explicit TChartButton(platform::TComponent* owner) : TPushButton(owner) {}
    std::string ClassName() const override { return "TChartButton"; }
    void Paint(platform::TCanvas& canvas) override;
};

}  // namespace alphabet
