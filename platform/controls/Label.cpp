/*
 * Lays out a label's caption by stripping accelerator markers, splitting it at tabs and measuring
 * each run. The same layout sizes the label and paints it. AdjustBounds resizes only with AutoSize
 * on. While the parent form is being created it only sets sizePending_, and Loaded does the resize
 * later. Changes to the caption, the font and accelerator display all go through AdjustBounds
 * before the label repaints.
 */
#include "platform/controls/Label.h"

#include "platform/controls/Forms.h"
#include "platform/graphics/TextRenderer.h"

namespace platform {
namespace {

// A caption as drawn: the characters without accelerator markers, where the
// tab stops fall, and which character (if any) is underlined.
struct Layout {
    std::vector<std::pair<int, std::string>> runs;  // x and text
    int width = 0;
    int underlineX = -1, underlineWidth = 0;
};

// A "&&" pair gives one literal '&'. A lone '&' marks the next character, and a trailing '&' is
// dropped. If there are several markers, the last one wins: "Sa&ve" gives text "Save" with
// accelIndex 2.
Layout Arrange(TCanvas& measure, std::string_view caption, bool accel) {
    std::string text;
    int accelIndex = -1;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (accel && caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                text += '&';
                ++i;
            } else if (i + 1 < caption.size()) {
                accelIndex = static_cast<int>(text.size());
            }
            continue;
        }
        text += caption[i];
    }
    // An empty text is measured and drawn as one blank, so its width is a blank's width and not
    // zero.
    if (text.empty()) text.push_back(' ');

    Layout layout;
    // Tab stops every eight average character widths, as the system expands
    // them. Measured only for a caption that has a tab: the 52 letters cost
    // the font engine a glyph each at every size a label takes.
    int stop = 1;
    if (text.find('\t') != std::string::npos)
        stop = std::max(1, 8 * ((measure.TextWidth("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") + 26) / 52));
    int x = 0;
    std::size_t start = 0;
    // The loop runs one step past the end, so the final run, which has no tab after it, is also
    // emitted.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\t') continue;
        std::string run = text.substr(start, i - start);
        // The underline belongs to the run that holds the accelerator. Its x is the run's start
        // plus the width of the run's text before it.
        if (accelIndex >= static_cast<int>(start) && accelIndex < static_cast<int>(i)) {
            const std::size_t at = accelIndex - start;
            layout.underlineX = x + measure.TextWidth(run.substr(0, at));
            layout.underlineWidth = measure.TextWidth(run.substr(at, 1));
        }
        const int w = measure.TextWidth(run);
        layout.runs.emplace_back(x, std::move(run));
        x += w;
        // After a tab, x moves to the next multiple of stop strictly past it. With stop 48, both
        // 48 and 50 go to 96.
        if (i < text.size()) x = (x / stop + 1) * stop;
        start = i + 1;
    }
    layout.width = x;
    return layout;
}

}  // namespace

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetOpaque(true);
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    AdjustBounds();
}

void TLabel::SetTransparent(bool on) {
    SetOpaque(!on);
    Invalidate();
}

void TLabel::SetShowAccelChar(bool on) {
    showAccelChar_ = on;
    AdjustBounds();
    Invalidate();
}

TSize TLabel::MeasureCaption() {
    TCanvas measure;
    measure.Font().Assign(Font());
    const Layout layout = Arrange(measure, Caption(), showAccelChar_);
    return {layout.width, measure.TextHeight(" ")};
}

void TLabel::AdjustBounds() {
    if (!autoSize_) return;
    // Resizing during form creation is deferred, so the label takes its size only once, in Loaded.
    if (const TForm* form = ParentForm(); form && form->Creating()) {
        sizePending_ = true;
        return;
    }
    sizePending_ = false;
    const TSize size = MeasureCaption();
    SetBounds(Left(), Top(), size.cx, size.cy);
}

void TLabel::CaptionChanged() {
    AdjustBounds();
    Invalidate();
}

void TLabel::Loaded() {
    if (sizePending_) AdjustBounds();
}

void TLabel::FontChanged() {
    AdjustBounds();
    Invalidate();
}

void TLabel::Paint(TCanvas& canvas) {
    if (Opaque()) {
        canvas.Brush = TBrush{Color(), TBrushStyle::bsSolid};
        canvas.FillRect(ClientRect());
    }
    canvas.Font().Assign(Font());
    // The background, if any, is already filled, so the text is drawn without a brush of its own.
    canvas.Brush.Style = TBrushStyle::bsClear;
    const Layout layout = Arrange(canvas, Caption(), showAccelChar_);
    for (const auto& [x, run] : layout.runs) canvas.TextOut(x, 0, run);
    if (layout.underlineX >= 0) {
        // The underline runs one pixel below the font's ascent, under the marked character's
        // measured width.
        const int y = FontAscent(Font()) + 1;
        canvas.Pen.Color = Font().Color();
        canvas.MoveTo(layout.underlineX, y);
        canvas.LineTo(layout.underlineX + layout.underlineWidth, y);
    }
}

void TLabel::DescribeAccessible(TAccessibleNode& node) const {
    TGraphicControl::DescribeAccessible(node);
    node.hasText = true;
    node.text = CharsetToUtf8(Caption(), Font().Charset());
    // An explicit AccessibleName is kept; otherwise the caption text names the node.
    if (AccessibleName.empty()) node.name = node.text;
}

}  // namespace platform
