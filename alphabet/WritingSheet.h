// The writing panel as a sheet to write on: the ruled lines of the
// animations, the model letter faint, and the learner's strokes in ink, each
// press-drag-release of the left button one stroke. Once judged, each
// stroke takes its result's colour and the model's strokes the learner got
// wrong are drawn over them, with an arrow for the direction and a number
// for the place in the order. At its top it says the order of the forms and
// how many strokes the letter has. A press that hardly moves is no stroke.
//
// What is drawn lives in a bitmap of the control's size; a pointer move
// draws the new piece of ink into it and marks only that piece's rectangle
// for repainting, so the ink keeps up with the pointer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/graphics/Bitmap.h"
#include "practice/StrokeJudge.h"

namespace alphabet {

class TWritingSheet : public platform::TGraphicControl {
public:
    // The sheet's design size: the writing panel's, where the model's points lie.
    static constexpr int DesignWidth = 192, DesignHeight = 144;

    explicit TWritingSheet(platform::TComponent* owner);
    std::string ClassName() const override { return "TWritingSheet"; }

    // A clean sheet for the letter (which must outlive its use here), with
    // the heading (UTF-8) at its top.
    void Start(const practice::TLetterModel& letter, const std::string& heading = {});
    const practice::TLetterModel* Letter() const { return letter_; }
    const std::string& Heading() const { return heading_; }
    // The strokes written so far, in design pixels.
    const std::vector<practice::TStroke>& Strokes() const { return strokes_; }
    bool Writing() const { return penDown_; }
    // Takes the last stroke back (and the judgement with it).
    void TakeBack();
    // Colours the strokes by the judgement and draws the model over them.
    void ShowJudgement(const practice::TJudgement& judgement);
    const std::optional<practice::TJudgement>& Judgement() const { return judgement_; }

    // After each stroke is finished.
    std::function<void()> OnStrokeWritten;
    // When a judgement is dropped: a new try begun after it, or a stroke
    // taken back.
    std::function<void()> OnJudgementDropped;
    // After the sheet is hidden, whoever hid it.
    std::function<void()> OnHidden;

    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void Paint(platform::TCanvas& canvas) override;
    // To a reader: a canvas whose text is the heading and the last
    // judgement, stroke by stroke.
    void DescribeAccessible(platform::TAccessibleNode& node) const override;

    // The colours of the results.
    static platform::TColor ResultColour(practice::TStrokeResult result);

protected:
    void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override;
    void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override;

private:
    void PenMoved(int x, int y);
    practice::TPenPoint ToDesign(int x, int y) const;
    platform::TPoint ToControl(practice::TPenPoint p) const;
    // Draws everything anew into the bitmap and marks the whole control.
    void Redraw();
    // A line of ink from a to b (design pixels) into the bitmap; returns the
    // control's rectangle it touched.
    platform::TRect Ink(practice::TPenPoint a, practice::TPenPoint b, platform::TColor colour, double radius);
    void InkStroke(const practice::TStroke& stroke, platform::TColor colour, double radius);
    void Arrow(const practice::TStroke& stroke, platform::TColor colour);
    // numbers: where the numbers drawn so far stand; this one keeps clear of them.
    void Number(const practice::TStroke& stroke, int number, platform::TColor colour,
                std::vector<platform::TRect>& numbers);

    platform::TBitmap sheet_;
    const practice::TLetterModel* letter_ = nullptr;
    std::string heading_;
    std::vector<practice::TStroke> strokes_;
    std::optional<practice::TJudgement> judgement_;
    bool penDown_ = false;
};

}  // namespace alphabet
