/*
 * Draws a snapshot of practice figures in a dialog: a grid of recall per letter and skill, a grid
 * per reading unit and kind, bars of items due on the coming days, and a plot of past days'
 * answers with the first-try share as a line. ShowFigures keeps a copy in figures_ and asks for a
 * repaint, and PaintWindow then draws the four parts from that copy in a fixed order. The layout
 * constants are design pixels, and each one passes through S before it reaches the canvas.
 * DescribeAccessiblePart gives a screen reader the same figures as text in three parts. Escape or
 * F9 closes the window.
 */
#include "alphabet/ProgressWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "alphabet/RecallColour.h"
#include "alphabet/Texts.h"
#include "letters/LetterCatalogue.h"
#include "platform/core/SysUtils.h"

namespace alphabet {

using namespace platform;
using practice::TSkill;

namespace {

// The layout at 96 pixels per inch.
constexpr int kDesignPixelsPerInch = 96;
constexpr int kMargin = 12;
constexpr int kPlotLeft = 76;  // right of the row names and the axis labels
// The letters' grid.
constexpr int kLettersHeading = 8, kGridHeader = 28, kGridTop = 48;
constexpr int kCellPitch = 22, kCellWidth = 20, kRowPitch = 20, kCellHeight = 18;
constexpr int kLegendTop = 112, kSwatch = 12;
// The reading units' grid, as wide as the letters' at most.
constexpr int kUnitsHeading = 136, kUnitsHeader = 156, kUnitsTop = 176, kUnitPitch = 24;
// Every constant of the coming and past plots adds this, so changing the units grid's height moves
// both plots down together.
constexpr int kUnitsRoom = 126;  // what the units' grid moves the plots down by
// The coming days' bars.
constexpr int kComingHeading = 136 + kUnitsRoom, kComingTop = 170 + kUnitsRoom, kComingBase = 232 + kUnitsRoom,
              kComingPitch = 38, kComingBar = 24;
// The past days' plot.
constexpr int kPastHeading = 258 + kUnitsRoom, kPastTop = 284 + kUnitsRoom, kPastBase = 370 + kUnitsRoom,
              kPastPitch = 17, kPastBar = 11;
constexpr int kPastLegend = 394 + kUnitsRoom;

// The same key as the main window's progress toggle, so the key that opened the window also closes
// it.
constexpr TKeyCode vkF9 = vkF1 + 8;

constexpr TColor kAxis = RGB(0x80, 0x80, 0x80);
constexpr TColor kGuide = RGB(0xB8, 0xB4, 0xAC);
// Used both for cells never asked and for the legend's last swatch.
constexpr TColor kNewCell = clWhite;

}  // namespace

TProgressWindow::TProgressWindow(TComponent* owner) : TForm(owner) {
    Name = "ProgressWindow";
    BorderStyle = TFormBorderStyle::bsDialog;
    Position = TPosition::poMainFormCenter;
    SetColor(clBtnFace);
    Font().SetName("Arial");
    Font().SetHeight(-12);
    Font().SetCharset(UTF8_CHARSET);
    SetCaption(ProgressCaption);
    // The client size is given in design pixels before ScaleForDensity is called with the design
    // density.
    SetClientSize(DesignWidth, DesignHeight);
    OnKeyDown = [this](TObject*, const TKeyPress& key) {
        if (key.key == vkEscape || key.key == vkF9) Close();
    };
    ScaleForDensity(kDesignPixelsPerInch);
}

void TProgressWindow::ShowFigures(const practice::TProgressFigures& figures) {
    // The stored copy is all that painting and the accessible text read, so a change shows only
    // after the next ShowFigures.
    figures_ = figures;
    InvalidateRect(ClientRect());
}

// The skill's enum value picks the row and the letter picks the column, with 2 pixels between
// cells. For letter 2 and skill 1 in design pixels: left 76+44=120, right 140, top 48+20=68,
// bottom 86.
TRect TProgressWindow::CellRect(int letter, TSkill skill) const {
    const int row = static_cast<int>(skill);
    return Rect(S(kPlotLeft + letter * kCellPitch), S(kGridTop + row * kRowPitch),
                S(kPlotLeft + letter * kCellPitch + kCellWidth), S(kGridTop + row * kRowPitch + kCellHeight));
}

TRect TProgressWindow::UnitCellRect(int unit, practice::TReadingKind kind) const {
    // Taking at least 1 avoids a division by zero when there are no units.
    const int count = std::max<int>(1, static_cast<int>(figures_.units.size()));
    // The pitch is at most 24 and shrinks so that every unit fits between the plot's left edge and
    // the right margin. Each cell is 2 pixels narrower than its pitch.
    const int pitch = std::min(kUnitPitch, (DesignWidth - kMargin - kPlotLeft) / count);
    const int left = kPlotLeft + unit * pitch, top = kUnitsTop + static_cast<int>(kind) * kRowPitch;
    return Rect(S(left), S(top), S(left + pitch - 2), S(top + kCellHeight));
}

TRect TProgressWindow::ComingColumn(int day) const {
    // The bar is centred in its pitch: (38−24)/2=7, so day 1's bar runs from 76+38+7=121 to 145.
    const int left = kPlotLeft + day * kComingPitch + (kComingPitch - kComingBar) / 2;
    return Rect(S(left), S(kComingTop), S(left + kComingBar), S(kComingBase));
}

TRect TProgressWindow::PastColumn(int day) const {
    // The offset is (17−11)/2=3, so day 0's bar spans 79 to 90.
    const int left = kPlotLeft + day * kPastPitch + (kPastPitch - kPastBar) / 2;
    return Rect(S(left), S(kPastTop), S(left + kPastBar), S(kPastBase));
}

void TProgressWindow::Text(TCanvas& canvas, int points, TFontStyles style, TColor colour) {
    // The font is reset from the window's own font on every call, so a size or style set for
    // earlier text carries no further.
    canvas.Font().Assign(Font());
    canvas.Font().SetSize(points);
    canvas.Font().SetStyle(style);
    canvas.Font().SetColor(colour);
    // A clear brush lets text sit over cells and bars without painting a background box.
    canvas.Brush.Style = TBrushStyle::bsClear;
}

void TProgressWindow::DescribeAccessiblePart(int part, TAccessibleNode& node) const {
    // Part 0 is the letters grid, part 1 the coming days, and any other number the past days. The
    // units grid has no part of its own.
    node.role = TAccessibleRole::arLabel;
    node.hasText = true;
    std::string text;
    auto add = [&](const std::string& item) { text += (text.empty() ? "" : "; ") + item; };
    if (part == 0) {
        node.name = RecallHeading;
        node.screen = {S(kMargin), S(kLettersHeading), Width() - S(kMargin), S(kLegendTop)};
        for (int letter = 0; letter < alphabet::LetterCount; ++letter) {
            std::string cells;
            for (int skill = 0; skill < practice::SkillCount; ++skill) {
                const auto& cell = figures_.letters[letter][skill];
                cells += std::string(skill ? ", " : " ") + SkillRowNames[skill] + " " +
                         (cell.asked ? std::to_string(static_cast<int>(cell.recall * 100 + 0.5)) + "%" : NewItemName);
            }
            add(LetterButtonName(letter) + ":" + cells);
        }
    } else if (part == 1) {
        node.name = ComingHeading;
        node.screen = {S(kMargin), S(kComingHeading), Width() - S(kMargin), S(kComingBase)};
        for (int day = 0; day < practice::ComingDays; ++day)
            if (figures_.due[day] > 0 || day == 0) add(DayName(day) + ": " + std::to_string(figures_.due[day]));
    } else {
        node.name = PastHeading;
        node.screen = {S(kMargin), S(kPastHeading), Width() - S(kMargin), S(kPastLegend)};
        for (int day = 0; day < practice::PastDays; ++day) {
            const auto& past = figures_.past[day];
            if (past.answers == 0) continue;
            add(DayName(practice::PastDays - 1 - day) + ": " + std::to_string(past.answers) + " " + AnswersLegend + ", " +
                FirstTryLegend + " " + std::to_string(past.firstTry * 100 / past.answers));
        }
        // Without this line, a part with no answered days would have empty text.
        if (text.empty()) text = NoAnswersYet;
    }
    node.text = text;
}

std::string TProgressWindow::DayName(int fromToday) const {
    if (fromToday == 0) return TodayName;
    // Today plus fromToday days, floored to a whole day. A negative fromToday gives a past date.
    const std::chrono::year_month_day date{
        std::chrono::floor<std::chrono::days>(figures_.today + std::chrono::days(fromToday))};
    // "dd.mm" takes five characters plus the terminator, so 8 bytes leave room.
    char text[8];
    std::snprintf(text, sizeof text, "%02u.%02u", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()));
    return text;
}

// Each part sets its own font and brush, so the four calls don't rely on one another's canvas
// state.
void TProgressWindow::PaintWindow(TCanvas& canvas) {
    PaintLetters(canvas);
    PaintUnits(canvas);
    PaintComing(canvas);
    PaintPast(canvas);
}

void TProgressWindow::PaintLetters(TCanvas& canvas) {
    Text(canvas, 9, fsBold, clMaroon);
    canvas.TextOut(S(kMargin), S(kLettersHeading), RecallHeading);
    for (int letter = 0; letter < LetterCount; ++letter) {
        // A letter with no name gets no heading, but its cells are still drawn below.
        if (LetterNames[letter].empty()) continue;
        const TRect column = CellRect(letter, TSkill::skListen);
        // The capital: the first character of the letter's name.
        const std::string capital = CharsetToUtf8(LetterNames[letter].substr(0, 1), GREEK_CHARSET);
        Text(canvas, 10, fsBold, clMaroon);
        canvas.TextOut(column.Left + (column.Width() - canvas.TextWidth(capital)) / 2, S(kGridHeader), capital);
    }
    for (int skill = 0; skill < practice::SkillCount; ++skill) {
        const TRect first = CellRect(0, static_cast<TSkill>(skill));
        Text(canvas, 8, 0, clBlack);
        canvas.TextOut(S(kMargin), first.Top + (first.Height() - canvas.TextHeight(SkillRowNames[skill])) / 2,
                       SkillRowNames[skill]);
        for (int letter = 0; letter < LetterCount; ++letter)
            PaintCell(canvas, CellRect(letter, static_cast<TSkill>(skill)), figures_.letters[letter][skill]);
    }
    // The legend: a swatch at each step of the scale, and the empty cell.
    const std::pair<double, const char*> steps[] = {{0.6, "≤60"}, {0.8, "80"}, {0.9, "90"}, {0.95, "95"}, {0.99, "99+"}};
    int x = S(kPlotLeft);
    const auto swatch = [&](TColor colour, const std::string& label) {
        const TRect r = Bounds(x, S(kLegendTop), S(kSwatch), S(kSwatch));
        canvas.Brush = TBrush{colour, TBrushStyle::bsSolid};
        canvas.FillRect(r);
        canvas.Brush.Color = kAxis;
        canvas.FrameRect(r);
        Text(canvas, 8, 0, clBlack);
        canvas.TextOut(r.Right + S(4), r.Top + (r.Height() - canvas.TextHeight(label)) / 2, label);
        // The next swatch starts after this label plus 14 design pixels.
        x = r.Right + S(4) + canvas.TextWidth(label) + S(14);
    };
    for (const auto& [recall, label] : steps) swatch(RecallColour(recall), label);
    swatch(kNewCell, NewItemName);
}

void TProgressWindow::PaintCell(TCanvas& canvas, const TRect& r, const practice::TProgressFigures::TCell& cell) {
    // A cell never asked is white and left blank. An asked cell is filled with its recall colour
    // and labelled with its rounded percent.
    const TColor fill = cell.asked ? RecallColour(cell.recall) : kNewCell;
    canvas.Brush = TBrush{fill, TBrushStyle::bsSolid};
    canvas.FillRect(r);
    canvas.Brush.Color = kAxis;
    canvas.FrameRect(r);
    if (!cell.asked) return;
    const std::string percent = std::to_string(static_cast<int>(cell.recall * 100 + 0.5));
    // TextColourOn chooses the text colour from the fill, so the percent stays readable on both
    // light and dark cells.
    Text(canvas, 7, 0, TextColourOn(fill));
    canvas.TextOut(r.Left + (r.Width() - canvas.TextWidth(percent)) / 2,
                   r.Top + (r.Height() - canvas.TextHeight(percent)) / 2, percent);
}

void TProgressWindow::PaintUnits(TCanvas& canvas) {
    Text(canvas, 9, fsBold, clMaroon);
    canvas.TextOut(S(kMargin), S(kUnitsHeading), UnitsHeading);
    // With no units, the loops draw nothing; only the heading and the row names remain.
    const int count = static_cast<int>(figures_.units.size());
    for (int unit = 0; unit < count; ++unit) {
        const TRect column = UnitCellRect(unit, practice::TReadingKind::rkHear);
        const std::string& heading = figures_.units[unit].heading;
        Text(canvas, 10, fsBold, clMaroon);
        canvas.TextOut(column.Left + (column.Width() - canvas.TextWidth(heading)) / 2, S(kUnitsHeader), heading);
    }
    for (int k = 0; k < practice::ReadingKindCount; ++k) {
        const auto kind = static_cast<practice::TReadingKind>(k);
        const TRect first = UnitCellRect(0, kind);
        Text(canvas, 8, 0, clBlack);
        canvas.TextOut(S(kMargin), first.Top + (first.Height() - canvas.TextHeight(ReadingRowNames[k])) / 2,
                       ReadingRowNames[k]);
        for (int unit = 0; unit < count; ++unit)
            PaintCell(canvas, UnitCellRect(unit, kind), figures_.units[unit].kinds[k]);
    }
}

void TProgressWindow::PaintComing(TCanvas& canvas) {
    Text(canvas, 9, fsBold, clMaroon);
    canvas.TextOut(S(kMargin), S(kComingHeading), ComingHeading);
    // Taking at least 1 keeps the division safe when nothing is due at all. With due counts {4, 2,
    // 0}, most is 4 and day 1's bar is half the column's height.
    const int most = std::max(1, *std::max_element(figures_.due.begin(), figures_.due.end()));
    for (int day = 0; day < practice::ComingDays; ++day) {
        const TRect column = ComingColumn(day);
        const int count = figures_.due[day];
        // With a count of zero, top equals the base, so the number sits just above the axis.
        const int top = column.Bottom - column.Height() * count / most;
        if (count > 0) {
            canvas.Brush = TBrush{DueColour, TBrushStyle::bsSolid};
            canvas.FillRect(Rect(column.Left, top, column.Right, column.Bottom));
        }
        Text(canvas, 8, 0, clBlack);
        const std::string number = std::to_string(count);
        canvas.TextOut(column.Left + (column.Width() - canvas.TextWidth(number)) / 2,
                       top - canvas.TextHeight(number) - S(1), number);
        const std::string name = DayName(day);
        Text(canvas, 7, 0, clBlack);
        canvas.TextOut(column.Left + (column.Width() - canvas.TextWidth(name)) / 2, S(kComingBase + 3), name);
    }
    canvas.Brush = TBrush{kAxis, TBrushStyle::bsSolid};
    canvas.FillRect(Rect(S(kPlotLeft), S(kComingBase), S(kPlotLeft + practice::ComingDays * kComingPitch),
                         S(kComingBase) + std::max(1, S(1))));
}

void TProgressWindow::PaintPast(TCanvas& canvas) {
    Text(canvas, 9, fsBold, clMaroon);
    canvas.TextOut(S(kMargin), S(kPastHeading), PastHeading);
    const int left = S(kPlotLeft), right = S(kPlotLeft + practice::PastDays * kPastPitch);
    const int top = S(kPastTop), base = S(kPastBase);
    int most = 0;
    // most scales the bars. It stays 0 only when no day has answers.
    for (const auto& day : figures_.past) most = std::max(most, day.answers);
    // Guides at half and all: the bars' scale on the left, the line's on the right.
    for (int half = 1; half <= 2; ++half) {
        // The guides lie at half and full height of the plot.
        const int y = base - (base - top) * half / 2;
        canvas.Brush = TBrush{kGuide, TBrushStyle::bsSolid};
        canvas.FillRect(Rect(left, y, right, y + std::max(1, S(1))));
        Text(canvas, 7, 0, clBlack);
        const std::string percent = std::to_string(50 * half) + "%";
        canvas.TextOut(right + S(4), y - canvas.TextHeight(percent) / 2, percent);
        if (most > 0) {
            // This rounds half up: with most 7, the guide labels read 4 and 7.
            const std::string count = std::to_string((most * half + 1) / 2);
            canvas.TextOut(left - S(4) - canvas.TextWidth(count), y - canvas.TextHeight(count) / 2, count);
        }
    }
    // When nothing was answered, a message fills the plot. The bar loop below then draws no bar,
    // so it never divides by a zero most.
    if (most == 0) {
        Text(canvas, 9, 0, kAxis);
        canvas.TextOut((left + right - canvas.TextWidth(NoAnswersYet)) / 2,
                       (top + base - canvas.TextHeight(NoAnswersYet)) / 2, NoAnswersYet);
    }
    for (int day = 0; day < practice::PastDays; ++day) {
        const TRect column = PastColumn(day);
        const int answers = figures_.past[day].answers;
        if (answers > 0) {
            canvas.Brush = TBrush{AnswersColour, TBrushStyle::bsSolid};
            canvas.FillRect(Rect(column.Left, column.Bottom - column.Height() * answers / most, column.Right,
                                 column.Bottom));
        }
        // The last column is today (0) and earlier columns are negative, so a date label falls on
        // today and on every fifth day before it.
        const int fromToday = day - (practice::PastDays - 1);
        if (fromToday % 5 == 0) {
            const std::string name = DayName(fromToday);
            Text(canvas, 7, 0, clBlack);
            const int centre = (column.Left + column.Right) / 2;
            canvas.TextOut(centre - canvas.TextWidth(name) / 2, base + S(3), name);
        }
    }
    canvas.Brush = TBrush{kAxis, TBrushStyle::bsSolid};
    canvas.FillRect(Rect(left, base, right, base + std::max(1, S(1))));
    // The share right at the first try, a point on each day with answers, joined.
    canvas.Pen = TPen{FirstTryColour, std::max(2, S(2))};
    canvas.Brush = TBrush{FirstTryColour, TBrushStyle::bsSolid};
    bool joined = false;
    for (int day = 0; day < practice::PastDays; ++day) {
        const auto& d = figures_.past[day];
        if (d.answers == 0) continue;
        const TRect column = PastColumn(day);
        // The height follows the first-try share: 3 of 4 answers puts the point three quarters of
        // the way up from the base.
        const TPoint p{(column.Left + column.Right) / 2, base - (base - top) * d.firstTry / d.answers};
        // The first point only sets the pen's position. Each later point draws a line from the
        // previous one, and days without answers are skipped, so the line bridges them.
        if (joined) canvas.LineTo(p.X, p.Y);
        canvas.MoveTo(p.X, p.Y);
        const int dot = std::max(2, S(2));
        canvas.FillRect(Rect(p.X - dot, p.Y - dot, p.X + dot + 1, p.Y + dot + 1));
        joined = true;
    }
    // The legend.
    int x = left;
    const int y = S(kPastLegend);
    canvas.Brush = TBrush{AnswersColour, TBrushStyle::bsSolid};
    canvas.FillRect(Bounds(x, y, S(kSwatch), S(kSwatch)));
    Text(canvas, 8, 0, clBlack);
    x += S(kSwatch + 4);
    canvas.TextOut(x, y + (S(kSwatch) - canvas.TextHeight(AnswersLegend)) / 2, AnswersLegend);
    x += canvas.TextWidth(AnswersLegend) + S(18);
    canvas.Brush = TBrush{FirstTryColour, TBrushStyle::bsSolid};
    // The line's swatch is a short bar 2 pixels tall, centred on the legend row.
    canvas.FillRect(Rect(x, y + S(kSwatch) / 2 - 1, x + S(18), y + S(kSwatch) / 2 + 1));
    x += S(18 + 4);
    Text(canvas, 8, 0, clBlack);
    canvas.TextOut(x, y + (S(kSwatch) - canvas.TextHeight(FirstTryLegend)) / 2, FirstTryLegend);
}

}  // namespace alphabet
