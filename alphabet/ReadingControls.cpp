/*
 * Draws and drives the reading window's own controls, with every measure given at 96 pixels per
 * inch and scaled through Px. TUnitTable keeps pointers to the units, a selected row, a first
 * visible row (top_) and a sounding row. Select, a mouse click and the screen reader's click all
 * move the selection and keep it in view. Paint draws the header, the visible rows through
 * PaintRow and a scroll bar. SoundLines merges a unit's sounds for the IPA and Russian columns and
 * for the screen reader's name. The book, choice and typed-field controls paint over a push
 * button's face or draw in place of it.
 */
#include "alphabet/ReadingControls.h"

#include <algorithm>

#include "alphabet/ReadingTexts.h"
#include "platform/core/Translation.h"

namespace alphabet {

using namespace platform;

namespace {

// The table's measures at 96 pixels per inch.
constexpr int kHeaderHeight = 20, kRowHeight = 48, kBarWidth = 10, kPad = 6;
// These are the left edges of the IPA, Russian-sound and rule columns. Each column ends kPad
// before the next one starts, and the rule column ends kPad before the row's right edge.
constexpr int kIpaLeft = 84, kSoundLeft = 180, kRuleLeft = 384;

// PaintRow gives the sounding row's fill priority over the selected row's fill.
constexpr TColor kSelectedColour = RGB(0xFF, 0xF1, 0xB8);
constexpr TColor kSoundingColour = RGB(0xCF, 0xE6, 0xFF);
// This grey draws the sunken frame's top and left edges, the header's text and the pending stress
// mark.
constexpr TColor kShadowColour = RGB(0x80, 0x80, 0x80);
// A TChoiceButton fills its face with one of these two colours when it is marked right or wrong.
constexpr TColor kRightFace = RGB(0xC6, 0xEE, 0xC6);
constexpr TColor kWrongFace = RGB(0xF6, 0xC8, 0xC8);

// "[mb], [b]" and "мб, б — внутри слова": a unit's sound, a line a sound,
// the places where it is the same sound on one line.
std::vector<std::string> SoundLines(const std::vector<practice::TPlacedSound>& sounds, bool ipa) {
    // Lines keep the order in which a sound's text first appears. A later sound with the same text
    // adds its place to the existing line instead of starting a new one. For example, "b" at
    // "initial" and "b" at "final" become the single line "b — в начале, в конце".
    std::vector<std::pair<std::string, std::string>> lines;  // the sound, its places
    for (const practice::TPlacedSound& sound : sounds) {
        std::string text;
        // The variants are joined with ", " and bracketed for IPA, so ["mb","b"] becomes "[mb],
        // [b]".
        for (const std::string& variant : sound.Variants)
            text += (text.empty() ? "" : ", ") + (ipa ? "[" + variant + "]" : variant);
        // An empty place stays empty, so it adds nothing when it joins an existing line.
        const std::string place = sound.Place.empty() ? std::string() : PlaceText(sound.Place);
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == text; });
        if (same == lines.end()) lines.emplace_back(text, place);
        else if (!place.empty()) same->second += (same->second.empty() ? "" : ", ") + place;
    }
    std::vector<std::string> texts;
    // IPA lines never show places. A Russian line with no places is just the sound.
    for (const auto& [text, places] : lines) texts.push_back(ipa || places.empty() ? text : text + " — " + places);
    return texts;
}

// Gives a one-pixel sunken edge: grey along the top and left, white along the bottom and right.
// Callers draw it last so that it sits over their content.
void SunkenFrame(TCanvas& canvas, const TRect& r) {
    canvas.Brush.Color = kShadowColour;
    canvas.FillRect({r.Left, r.Top, r.Right, r.Top + 1});
    canvas.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
    canvas.Brush.Color = clWhite;
    canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
}

}  // namespace

// Every reading control and every text they paint gets its face through this function, so they all
// share one font.
void SetReadingFont(TFont& font, int points, TFontStyles style, TColor colour) {
    font.SetName("Arial");
    font.SetCharset(UTF8_CHARSET);
    font.SetSize(points);
    font.SetStyle(style);
    font.SetColor(colour);
}

// --- TUnitTable ------------------------------------------------------------------------------------

TUnitTable::TUnitTable(TComponent* owner, TDensityScaling scaling) : TGraphicControl(owner), scaling_(scaling) {
    // Opaque because Paint fills the whole client rectangle.
    SetOpaque(true);
}

void TUnitTable::SetUnits(std::vector<const practice::TReadingUnit*> units) {
    units_ = std::move(units);
    // Each unit gets one empty rule cache, so a new list never reuses lines wrapped for the old
    // one. The selection and the view go back to the first row, and no row is sounding.
    ruleLines_.assign(units_.size(), {});
    selected_ = top_ = 0;
    sounding_ = -1;
    Invalidate();
}

// Counts the whole rows that fit under the header, never fewer than one, so paging and keeping the
// selection in view never work with zero. At unit scaling, a height of 260 gives (260 − 20) / 48 =
// 5.
int TUnitTable::VisibleRows() const { return std::max(1, (Height() - Px(kHeaderHeight)) / Px(kRowHeight)); }

void TUnitTable::Select(int row) {
    if (units_.empty()) return;
    // The view scrolls the least it can. A row above the view becomes the top row, and a row below
    // it becomes the last visible row. With 5 visible rows and top 0, selecting 7 makes top 3.
    selected_ = std::clamp(row, 0, RowCount() - 1);
    if (selected_ < top_) top_ = selected_;
    if (selected_ >= top_ + VisibleRows()) top_ = selected_ - VisibleRows() + 1;
    Invalidate();
}

void TUnitTable::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    Invalidate();
}

void TUnitTable::SetSounding(int row) {
    // Repaints only on a change. A value of -1 means no row is sounding.
    if (row == sounding_) return;
    sounding_ = row;
    Invalidate();
}

TRect TUnitTable::RowRect(int row) const {
    // Rows outside the view or past the end get an empty rectangle, and the paint and hit-test
    // loops stop at the first such rectangle.
    if (row < top_ || row >= top_ + VisibleRows() || row >= RowCount()) return {};
    const int top = Px(kHeaderHeight) + (row - top_) * Px(kRowHeight);
    // Rows sit one pixel inside the frame and stop short of the bar column.
    return {1, top, Width() - Px(kBarWidth) - 1, top + Px(kRowHeight)};
}

void TUnitTable::MouseDown(TMouseButton button, TShiftState, int x, int y) {
    if (button != TMouseButton::mbLeft) return;
    if (x >= Width() - Px(kBarWidth)) {
        // The bar: a page towards the click.
        const int page = VisibleRows();
        // Places the thumb's top by top_'s share of all rows, measured over the height under the
        // header.
        const int thumbTop = Px(kHeaderHeight) + (Height() - Px(kHeaderHeight)) * top_ / std::max(1, RowCount());
        // Moves a whole view towards the click, clamped so that the last page is full. With 12
        // rows, 5 visible and top 5, a click below the thumb gives 10, which is clamped to 7.
        top_ = std::clamp(top_ + (y < thumbTop ? -page : page), 0, std::max(0, RowCount() - page));
        // Pulls the selection into the new view directly rather than through Select, so the view
        // does not move again. Paging through the bar does not fire OnRowClick.
        selected_ = std::clamp(selected_, top_, top_ + page - 1);
        Invalidate();
        return;
    }
    // A click on the header, or below the last row, matches no row and does nothing.
    for (int row = top_; row < RowCount(); ++row) {
        const TRect r = RowRect(row);
        if (r.IsEmpty()) break;
        if (y >= r.Top && y < r.Bottom) {
            Select(row);
            if (OnRowClick) OnRowClick(row);
            return;
        }
    }
}

void TUnitTable::Paint(TCanvas& canvas) {
    const TRect all = ClientRect();
    // Paints a white background, then a header band in the button-face colour.
    canvas.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    canvas.FillRect(all);
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect({0, 0, all.Right, Px(kHeaderHeight)});
    // A clear brush keeps the fills behind all the text drawn from here on.
    canvas.Brush.Style = TBrushStyle::bsClear;
    // The rules' font, so that the table opens one font fewer.
    SetReadingFont(canvas.Font(), 8, 0, kShadowColour);
    // Centres the header text vertically in the band.
    const int headY = (Px(kHeaderHeight) - canvas.TextHeight("Ж")) / 2;
    canvas.TextOut(Px(kPad), headY, UnitColumn);
    canvas.TextOut(Px(kIpaLeft), headY, IpaColumn);
    canvas.TextOut(Px(kSoundLeft), headY, SoundColumn);
    canvas.TextOut(Px(kRuleLeft), headY, RuleColumn);
    for (int row = top_; row < RowCount(); ++row) {
        const TRect r = RowRect(row);
        if (r.IsEmpty()) break;
        PaintRow(canvas, row, r);
    }
    // Where the view stands among the rows.
    if (RowCount() > VisibleRows()) {
        const TRect track{Width() - Px(kBarWidth), Px(kHeaderHeight), Width() - 1, Height() - 1};
        canvas.Brush = TBrush{RGB(0xEC, 0xEA, 0xE6), TBrushStyle::bsSolid};
        canvas.FillRect(track);
        const int span = track.Height();
        // The thumb covers the visible rows' share of the track. With 20 rows, 5 visible, top 10
        // and a 200-pixel track, it runs from 100 to 150 below the track's top.
        const int thumbTop = track.Top + span * top_ / RowCount();
        const int thumbBottom = track.Top + span * std::min(RowCount(), top_ + VisibleRows()) / RowCount();
        canvas.Brush.Color = RGB(0xA8, 0xA4, 0x9C);
        // The thumb is kept at least 8 design pixels tall, however many rows there are.
        canvas.FillRect({track.Left + 1, thumbTop, track.Right - 1, std::max(thumbBottom, thumbTop + Px(8))});
    }
    // The frame is painted last so that the row fills cannot cover it.
    SunkenFrame(canvas, all);
}

void TUnitTable::PaintRow(TCanvas& canvas, int row, const TRect& r) {
    const practice::TReadingUnit& unit = *units_[row];
    canvas.Brush = TBrush{row == sounding_ ? kSoundingColour : row == selected_ ? kSelectedColour : clWhite,
                          TBrushStyle::bsSolid};
    canvas.FillRect(r);
    // A one-pixel separator line runs along each row's bottom.
    canvas.Brush.Color = RGB(0xE4, 0xE2, 0xDE);
    canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    // The two-pixel frame appears only on the selected row, and only while the table holds the
    // keyboard.
    if (row == selected_ && focused_) {
        canvas.Brush.Color = clMaroon;
        canvas.FrameRect(r);
        canvas.FrameRect({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
    }
    canvas.Brush.Style = TBrushStyle::bsClear;

    SetReadingFont(canvas.Font(), 18, fsBold, clMaroon);
    // The spelling is drawn large in the first column and centred vertically.
    canvas.TextOut(r.Left + Px(kPad), r.Top + (r.Height() - canvas.TextHeight(unit.Spelling)) / 2, unit.Spelling);

    // Each column's lines, centred in the row as a block.
    const auto lines = [&](int left, int right, const std::vector<std::string>& texts) {
        const int lineHeight = canvas.TextHeight("Жg");
        // The column's lines are centred as one block. TextRect receives the column's rectangle
        // within the row, and each line moves down by one line height.
        int y = r.Top + (r.Height() - lineHeight * static_cast<int>(texts.size())) / 2;
        for (const std::string& text : texts) {
            canvas.TextRect({left, r.Top, right, r.Bottom}, left, y, text);
            y += lineHeight;
        }
    };
    SetReadingFont(canvas.Font(), 9, 0, clBlack);
    lines(Px(kIpaLeft), Px(kSoundLeft) - Px(kPad), SoundLines(unit.Ipa, true));
    SetReadingFont(canvas.Font(), 9, 0, clBlack);
    lines(Px(kSoundLeft), Px(kRuleLeft) - Px(kPad), SoundLines(unit.Sound(platform::MessageLanguage()), false));
    SetReadingFont(canvas.Font(), 8, 0, RGB(0x30, 0x30, 0x30));
    std::vector<std::string>& rule = ruleLines_[static_cast<std::size_t>(row)];
    // Each rule is wrapped once, to its column's width at the first paint of its row, and then
    // reused. A rule that wraps to no lines is wrapped again on every paint.
    if (rule.empty()) rule = canvas.WrapText(unit.Rule(platform::MessageLanguage()), r.Right - Px(kPad) - Px(kRuleLeft));
    lines(Px(kRuleLeft), r.Right - Px(kPad), rule);
}

void TUnitTable::DescribeAccessiblePart(int row, TAccessibleNode& node) const {
    const practice::TReadingUnit& unit = *units_[static_cast<std::size_t>(row)];
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : ", ") + line;
        return text;
    };
    node.role = TAccessibleRole::arPushButton;
    // The name joins the spelling, the IPA lines and the Russian lines with dashes, and joins the
    // lines within each part with ", ".
    node.name = unit.Spelling + " — " + joined(SoundLines(unit.Ipa, true)) + " — " +
                joined(SoundLines(unit.Sound(platform::MessageLanguage()), false));
    node.description = unit.Rule(platform::MessageLanguage());
    node.screen = RowRect(row);
    node.clickable = true;
    // Every row can take focus, but only the selected row reports focus, and only while the table
    // holds the keyboard.
    node.states = asFocusable | (row == selected_ && focused_ ? asFocused : 0u);
}

void TUnitTable::ClickAccessiblePart(int row) {
    // Does the same as a left click on the row: it selects the row and fires OnRowClick.
    Select(row);
    if (OnRowClick) OnRowClick(row);
}

// --- TBookButton ----------------------------------------------------------------------------------

void TBookButton::Paint(TCanvas& canvas) {
    // The button's own face is drawn first, and the book is drawn over it.
    TPushButton::Paint(canvas);
    // Two pages open at the spine, drawn in the button's size: each page a
    // white sheet with a dark edge, lower at the spine, and lines of text.
    const TRect r = ClientRect();
    // The book is at most three quarters of the width and one and a half times the height, rounded
    // down to an even width so the spine splits two equal pages. Its height is at most two thirds
    // of the button's height and four fifths of the book's width. For a 14×22 button, w = 10 and h
    // = 8.
    const int w = std::min(r.Width() * 3 / 4, r.Height() * 3 / 2) / 2 * 2, h = std::min(r.Height() * 2 / 3, w * 4 / 5);
    // The book is centred. For the 14×22 button this gives left 2, top 7 and spine 7.
    const int left = (r.Width() - w) / 2, top = (r.Height() - h) / 2, spine = left + w / 2;
    for (int side : {-1, 1}) {
        for (int k = 0; k < w / 2; ++k) {
            // k counts the columns outwards from the spine on each side.
            const int x = side < 0 ? spine - 1 - k : spine + k;
            // The page's top rises a little from the spine outwards.
            const int pageTop = top + 1 - std::min(1, k / 3);
            for (int y = pageTop; y < top + h; ++y) {
                // The dark edge runs along the page's top row, its bottom row and its outermost
                // column.
                const bool edge = y == pageTop || y == top + h - 1 || k == w / 2 - 1;
                // Text lines fill every third row, away from the edges and from the page's first
                // two rows.
                const bool line = !edge && k > 1 && k < w / 2 - 2 && (y - top) % 3 == 0 && y > pageTop + 1;
                canvas.SetPixel(x, y, edge ? RGB(0x30, 0x30, 0x60) : line ? RGB(0x90, 0x90, 0xA8) : clWhite);
            }
        }
    }
    // The spine is drawn last and reaches one pixel below the pages.
    for (int y = top; y < top + h + 1; ++y) canvas.SetPixel(spine, y, RGB(0x30, 0x30, 0x60));
}

// --- TChoiceButton ---------------------------------------------------------------------------------

void TChoiceButton::SetMark(TMark mark) {
    // Repaints only when the mark changes.
    if (mark == mark_) return;
    mark_ = mark;
    Invalidate();
}

void TChoiceButton::Paint(TCanvas& canvas) {
    TPushButton::Paint(canvas);
    if (mark_ == TMark::cmNone) return;
    // The face in the mark's colour inside the raised edge, the caption again over it.
    const TRect r = ClientRect();
    canvas.Brush = TBrush{mark_ == TMark::cmRight ? kRightFace : kWrongFace, TBrushStyle::bsSolid};
    // The fill inside the two-pixel raised edge covers the caption, so the caption is drawn again
    // in the button's font, centred.
    canvas.FillRect({2, 2, r.Right - 2, r.Bottom - 2});
    canvas.Font().Assign(Font());
    canvas.Brush.Style = TBrushStyle::bsClear;
    const TSize text = canvas.TextExtent(Caption());
    canvas.TextOut((r.Width() - text.cx) / 2, (r.Height() - text.cy) / 2, Caption());
}

// --- TTypedField -----------------------------------------------------------------------------------

TTypedField::TTypedField(TComponent* owner) : TGraphicControl(owner) { SetOpaque(true); }

void TTypedField::SetTyping(const std::string& text, bool markPending) {
    // New typing drops any judgement, which puts the field back in its typing view.
    text_ = text;
    markPending_ = markPending;
    judged_.reset();
    Invalidate();
}

void TTypedField::SetJudged(const practice::TTypedJudgement& judgement, bool expected) {
    // The typed text is kept, but it is not drawn while a judgement is shown.
    judged_ = judgement;
    expected_ = expected;
    Invalidate();
}

void TTypedField::Clear() { SetTyping({}, false); }

void TTypedField::Paint(TCanvas& canvas) {
    const TRect r = ClientRect();
    canvas.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    canvas.FillRect(r);
    SunkenFrame(canvas, r);
    canvas.Font().Assign(Font());
    canvas.Brush.Style = TBrushStyle::bsClear;
    const int textHeight = canvas.TextHeight("Жg");
    const int y = (r.Height() - textHeight) / 2;
    // The left margin is a third of the line height.
    int x = textHeight / 3;
    // Each piece is drawn where the last one ended, and x then moves on by the piece's width.
    const auto put = [&](const std::string& text, TColor colour) {
        canvas.Font().SetColor(colour);
        canvas.TextOut(x, y, text);
        x += canvas.TextWidth(text);
    };
    if (!judged_) {
        put(text_, clBlack);
        // The caret, and the mark that waits for its vowel.
        canvas.Brush = TBrush{clBlack, TBrushStyle::bsSolid};
        // The caret is a two-pixel bar one pixel after the text, followed by a five-pixel gap
        // before the pending mark.
        canvas.FillRect({x + 1, y, x + 3, y + textHeight});
        canvas.Brush.Style = TBrushStyle::bsClear;
        x += 5;
        if (markPending_) put("΄", kShadowColour);
        return;
    }
    for (const practice::TTypedLetter& l : judged_->Letters) {
        const bool right = l.Result == practice::TLetterResult::lrRight;
        // The expected view skips letters that have no expected text. The typed view shows a
        // missing letter as "_".
        if (expected_) {
            if (!l.Expected.empty()) put(l.Expected, right ? RightColour : WrongColour);
        } else {
            put(l.Typed.empty() ? "_" : l.Typed, right ? RightColour : WrongColour);
        }
    }
}

}  // namespace alphabet
