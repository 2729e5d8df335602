// The reading window's own controls: the table of units, a choice button that
// shows whether it was right, and the field a heard word is typed into (and
// judged in, letter by letter). Every text is UTF-8; sizes are given at 96
// pixels per inch and drawn at the window's density.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alphabet/PracticeControls.h"
#include "platform/controls/Controls.h"
#include "practice/ReadingContent.h"
#include "practice/TypedAnswer.h"

namespace alphabet {

// The reading window's face (Arial, UTF-8) at points, for its controls and
// for what they draw.
void SetReadingFont(platform::TFont& font, int points, platform::TFontStyles style = 0,
                    platform::TColor colour = platform::clBlack);

// Rows of units: the unit large, its sound in IPA, the nearest Russian
// sounds (by place in the word where they change) and its rule. As many rows
// show as fit; the selected one is kept in view, and a bar at the right
// edge shows where the view is (a click above or below its thumb pages).
class TUnitTable : public platform::TGraphicControl {
public:
    explicit TUnitTable(platform::TComponent* owner, platform::TDensityScaling scaling);
    std::string ClassName() const override { return "TUnitTable"; }

    void SetUnits(std::vector<const practice::TReadingUnit*> units);
    int RowCount() const { return static_cast<int>(units_.size()); }
    int Selected() const { return selected_; }
    // Selects a row (clamped to the table) and brings it into view.
    void Select(int row);
    // The selection marked as the keyboard's (a frame around it).
    void SetFocused(bool focused);
    // The row whose examples are sounding, drawn so; -1 for none.
    void SetSounding(int row);
    int FirstVisible() const { return top_; }
    int VisibleRows() const;
    // Where a row is drawn, in the control's pixels (empty when out of view).
    platform::TRect RowRect(int row) const;

    // A row clicked with the left button.
    std::function<void(int row)> OnRowClick;

    // A screen reader reads each row as a button: the unit, its sounds, and
    // its rule as the description; its "click" is a click on the row.
    int AccessiblePartCount() const override { return RowCount(); }
    void DescribeAccessiblePart(int row, platform::TAccessibleNode& node) const override;
    void ClickAccessiblePart(int row) override;

    void Paint(platform::TCanvas& canvas) override;

protected:
    void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override;

private:
    int Px(int design) const { return scaling_.Apply(design); }
    void PaintRow(platform::TCanvas& canvas, int row, const platform::TRect& r);

    platform::TDensityScaling scaling_;
    std::vector<const practice::TReadingUnit*> units_;
    // Each rule's lines, wrapped at the first paint of its row (measuring
    // them costs more than the rest of the paint).
    std::vector<std::vector<std::string>> ruleLines_;
    int selected_ = 0;
    int top_ = 0;
    int sounding_ = -1;
    bool focused_ = false;
};

// The alphabet window's button to the reading window: a push button with an
// open book drawn on it (the room it has is too small for a word).
class TBookButton : public TPushButton {
public:
    explicit TBookButton(platform::TComponent* owner) : TPushButton(owner) {}
    std::string ClassName() const override { return "TBookButton"; }
    void Paint(platform::TCanvas& canvas) override;
};

// A push button of a question's choices: face light green once it is the
// right answer, light red once chosen wrong.
class TChoiceButton : public TPushButton {
public:
    enum class TMark { cmNone, cmRight, cmWrong };
    explicit TChoiceButton(platform::TComponent* owner) : TPushButton(owner) {}
    std::string ClassName() const override { return "TChoiceButton"; }
    void SetMark(TMark mark);
    TMark Mark() const { return mark_; }
    void Paint(platform::TCanvas& canvas) override;

private:
    TMark mark_ = TMark::cmNone;
};

// A word typed (with a caret, and the stress mark waiting for its vowel
// shown), or once judged the answer's letters in colour: right ones green,
// wrong and extra ones red, a missing one as a red gap. With Expected set it
// shows the word itself, the letters the answer missed or got wrong in red.
class TTypedField : public platform::TGraphicControl {
public:
    explicit TTypedField(platform::TComponent* owner);
    std::string ClassName() const override { return "TTypedField"; }
    void SetTyping(const std::string& text, bool markPending);
    void SetJudged(const practice::TTypedJudgement& judgement, bool expected);
    void Clear();
    void Paint(platform::TCanvas& canvas) override;

    static constexpr platform::TColor RightColour = platform::RGB(0x10, 0x80, 0x20);
    static constexpr platform::TColor WrongColour = platform::RGB(0xD0, 0x10, 0x10);

private:
    std::string text_;
    bool markPending_ = false;
    std::optional<practice::TTypedJudgement> judged_;
    bool expected_ = false;
};

}  // namespace alphabet
