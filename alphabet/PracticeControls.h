// The controls practice adds to the window: a push button with a text, one
// with a pen, and the thin bar under a letter button that shows its box by colour.
#pragma once

#include "platform/controls/Controls.h"

namespace alphabet {

// A raised button with its caption centred; a left click on it calls OnClick
// (the press and release rules of every control). A button that switches a
// mode on stays down, sunk and lighter, while the mode is on.
class TPushButton : public platform::TGraphicControl {
public:
    explicit TPushButton(platform::TComponent* owner);
    std::string ClassName() const override { return "TPushButton"; }
    void Paint(platform::TCanvas& canvas) override;
    bool Down() const { return down_; }
    void SetDown(bool down);
    void DescribeAccessible(platform::TAccessibleNode& node) const override;

protected:
    platform::TAccessibleRole AccessibleClassRole() const override { return platform::TAccessibleRole::arPushButton; }
    // Where the face's content is drawn from: one pixel further while down.
    int Sink() const { return down_ ? 1 : 0; }

private:
    bool down_ = false;
};

// The writing mode's button: a push button with a pen drawn on it.
class TPenButton : public TPushButton {
public:
    explicit TPenButton(platform::TComponent* owner) : TPushButton(owner) {}
    std::string ClassName() const override { return "TPenButton"; }
    void Paint(platform::TCanvas& canvas) override;
};

// A letter's recall today in its colour, red (new, forgotten) to green
// (known): RecallColour.h.
class TBoxBar : public platform::TGraphicControl {
public:
    explicit TBoxBar(platform::TComponent* owner);
    std::string ClassName() const override { return "TBoxBar"; }
    // Shows the recall's colour (and ends the wrong answer's mark).
    void SetRecall(double recall);
    double Recall() const { return recall_; }
    // The sign of a wrong answer on this letter: black until SetRecall.
    void MarkWrong();
    bool MarkedWrong() const { return wrong_; }
    void Paint(platform::TCanvas& canvas) override;
    // The score and the name label say what a reader needs of an answer.
    bool AccessibleNode() const override { return false; }

private:
    double recall_ = 0;
    bool wrong_ = false;
};

}  // namespace alphabet
