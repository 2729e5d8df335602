// A line of text that sizes itself to the text.
#pragma once

#include "platform/controls/Controls.h"

namespace platform {

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    std::string ClassName() const override { return "TLabel"; }

    // With AutoSize (the default) the label takes the measured size of its
    // text as a single line (tabs expanded, "&" marking an underlined
    // character, an empty text measured as one blank) whenever the text or
    // the font changes, keeping its top-left corner. While its window is
    // being created (TForm::Creating) it takes that size once, when creation
    // is over, not at every setting.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    // An opaque label (the default) fills its area with its colour.
    bool Transparent() const { return !Opaque(); }
    void SetTransparent(bool on);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool on);

    // The size the text needs in the current font.
    TSize MeasureCaption();
    void Paint(TCanvas& canvas) override;
    // Its caption is its text: a reader announces every change of it.
    void DescribeAccessible(TAccessibleNode& node) const override;

protected:
    TAccessibleRole AccessibleClassRole() const override { return TAccessibleRole::arLabel; }
    void CaptionChanged() override;
    void FontChanged() override;
    void Loaded() override;

private:
    void AdjustBounds();

    bool autoSize_ = true;
    bool sizePending_ = false;
    bool showAccelChar_ = true;
};

}  // namespace platform
