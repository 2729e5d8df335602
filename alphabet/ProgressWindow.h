// The progress window: a second window of the program, drawn on its own
// canvas, that shows what the learner knows (the numbers are worked out in
// practice/ProgressFigures.h): the 24 letters in a grid, a row for each
// skill, each cell in the colour of today's recall (RecallColour.h) with its
// percentage, or empty for an item never asked; the reading units the same
// way, a row for each kind of reading round; the items due on each of the
// next 14 days as bars; the answers of each of the last 30 days as bars with
// the share right at the first try as a line. Laid out at 96 pixels per inch
// and scaled with the desktop as the alphabet window is. Esc or F9 closes it;
// it is hidden, not destroyed, and shows new numbers each time it opens.
#pragma once

#include "platform/controls/Forms.h"
#include "practice/ProgressFigures.h"

namespace alphabet {

class TProgressWindow : public platform::TForm {
public:
    static constexpr int DesignWidth = 620, DesignHeight = 546;

    explicit TProgressWindow(platform::TComponent* owner);
    std::string ClassName() const override { return "TProgressWindow"; }

    // Draws these numbers from now on.
    void ShowFigures(const practice::TProgressFigures& figures);
    const practice::TProgressFigures& Figures() const { return figures_; }

    // Where things stand, in client pixels: a letter's cell for a skill; the
    // column a coming day's bar stands in; the column of a past day (0 the
    // oldest).
    platform::TRect CellRect(int letter, practice::TSkill skill) const;
    // A reading unit's cell (by its place in Figures().units) for a kind.
    platform::TRect UnitCellRect(int unit, practice::TReadingKind kind) const;
    platform::TRect ComingColumn(int day) const;
    platform::TRect PastColumn(int day) const;

    // To a reader: the frame's three parts, labels whose text says what the
    // grid and the two plots draw (the grid letter by letter, the plots day
    // by day).
    int AccessiblePartCount() const override { return 3; }
    void DescribeAccessiblePart(int part, platform::TAccessibleNode& node) const override;

    // The plots' colours.
    static constexpr platform::TColor DueColour = platform::RGB(0x60, 0x80, 0xB8);
    static constexpr platform::TColor AnswersColour = platform::RGB(0xA8, 0xB8, 0xD0);
    static constexpr platform::TColor FirstTryColour = platform::RGB(0x18, 0x70, 0x30);

protected:
    void PaintWindow(platform::TCanvas& canvas) override;

private:
    int S(int designPixels) const { return Scaling().Apply(designPixels); }
    void Text(platform::TCanvas& canvas, int points, platform::TFontStyles style, platform::TColor colour);
    void PaintLetters(platform::TCanvas& canvas);
    void PaintUnits(platform::TCanvas& canvas);
    // A recall cell: its colour and percentage, or white when never asked.
    void PaintCell(platform::TCanvas& canvas, const platform::TRect& r, const practice::TProgressFigures::TCell& cell);
    void PaintComing(platform::TCanvas& canvas);
    void PaintPast(platform::TCanvas& canvas);
    // The day's date as "27.03".
    std::string DayName(int fromToday) const;

    practice::TProgressFigures figures_;
};

}  // namespace alphabet
