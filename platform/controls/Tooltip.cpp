/*
 * Shows a control's hint after the pointer rests on it and hides it later, with one owned timer
 * timing both waits. PointerAt arms the timer for HintPause when the pointer reaches a different
 * hinted control. TimerFired then shows the box and re-arms for HintHidePause, and that firing
 * hides it. Cancel sets cancelled_, which keeps the box hidden until the control changes.
 */
#include "platform/controls/Tooltip.h"

#include <algorithm>

#include "platform/controls/Forms.h"

namespace platform {

namespace {

constexpr TColor kTipFace = RGB(0xFF, 0xFF, 0xE1);
// Below the pointer's tip, clear of the arrow; text this far from the frame.
constexpr int kBelowPointer = 20, kPadding = 3;

}  // namespace

TTooltip::TTooltip(TComponent* owner) : TGraphicControl(owner) {
    SetOpaque(true);
    SetVisible(false);
    // The pointer passes through it to the control below.
    SetEnabled(false);
    Font().SetName("Arial");
    Font().SetSize(8);
    Font().SetColor(clBlack);
    Font().SetCharset(UTF8_CHARSET);
    timer_ = new TTimer(this);
    timer_->OnTimer = [this](TObject*) { TimerFired(); };
}

void TTooltip::PointerAt(TControl* control, TPoint point) {
    // An empty Hint counts as no control, so moving among hintless controls restarts nothing.
    if (control != nullptr && control->Hint.empty()) control = nullptr;
    if (control == over_) {
        // While the box waits to show, the latest point is kept for Place; once it shows, it stays
        // put.
        if (!Visible()) point_ = point;
        return;
    }
    over_ = control;
    point_ = point;
    cancelled_ = false;
    SetVisible(false);
    timer_->SetEnabled(false);
    if (over_ == nullptr) return;
    timer_->SetInterval(HintPause);
    timer_->SetEnabled(true);
}

void TTooltip::Cancel() {
    cancelled_ = over_ != nullptr;
    timer_->SetEnabled(false);
    SetVisible(false);
}

void TTooltip::TimerFired() {
    timer_->SetEnabled(false);
    // Already visible means the hide pause has run out.
    if (Visible() || over_ == nullptr || cancelled_ || !over_->Showing()) return SetVisible(false);
    SetCaption(over_->Hint);
    Place();
    SetVisible(true);
    timer_->SetInterval(HintHidePause);
    timer_->SetEnabled(true);
}

void TTooltip::Place() {
    TCanvas measure;
    measure.Font().Assign(Font());
    const TSize text = measure.TextExtent(Caption());
    const int width = text.cx + 2 * kPadding, height = text.cy + 2 * kPadding;
    const TForm* form = ParentForm();
    const int right = form ? form->ClientWidth() : width, bottom = form ? form->ClientHeight() : height;
    int left = point_.X, top = point_.Y + kBelowPointer;
    // Kept inside the window: above the pointer where there is no room below.
    if (top + height > bottom) top = point_.Y - height - 4;
    // The max keeps clamp's upper bound at least 0. Without a form both bounds are 0, so the box
    // lands at 0,0.
    left = std::clamp(left, 0, std::max(0, right - width));
    top = std::clamp(top, 0, std::max(0, bottom - height));
    SetBounds(left, top, width, height);
}

void TTooltip::Paint(TCanvas& canvas) {
    const TRect r = ClientRect();
    canvas.Brush = TBrush{kTipFace, TBrushStyle::bsSolid};
    canvas.FillRect(r);
    canvas.Brush.Color = clBlack;
    canvas.FrameRect(r);
    canvas.Font().Assign(Font());
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TextOut(kPadding, kPadding, Caption());
}

}  // namespace platform
