// Top-level windows. A form is a control whose area is a window's client
// area: it keeps the 32-bit back buffer its controls paint into, owns the
// backend window that shows it, and turns the backend's input into the
// controls' mouse events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/backends/Backend.h"
#include "platform/backends/Surface.h"
#include "platform/controls/Controls.h"

namespace platform {

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
// poMainFormCenter: centred over the main form (on the desktop when it is
// hidden or is this form), kept on the desktop.
enum class TPosition { poDesigned, poDesktopCenter, poMainFormCenter };
// bsDialog: fixed size, a caption bar with the close box only.
enum class TFormBorderStyle { bsDialog, bsSingle, bsSizeable, bsNone };

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TKeyEvent = std::function<void(TObject* sender, const TKeyPress& key)>;

// Where a window of that outer size goes when centred on the desktop:
// (desktop width - window width) div 2 and the same for the height, each
// raised to 0 when negative.
TPoint DesktopCenterPosition(const TRect& desktop, int windowWidth, int windowHeight);
// Where a window of that outer size goes when centred over area (another
// window's frame): moved back onto the desktop where it would stick out.
TPoint CenteredOver(const TRect& area, const TRect& desktop, int windowWidth, int windowHeight);

// The window's font height is first scaled by screenPpi / designPpi; the text
// height of that font is measured and compared with the text height the same
// font measures at the design density; when they differ, everything is scaled
// by measured / reference. On the design density nothing is scaled.
// measureTextHeight gives the text height of the window's font at a height.
TDensityScaling DensityScaling(int designPpi, int screenPpi, int fontHeight,
                               const std::function<int(int fontHeight)>& measureTextHeight);

class TTooltip;

class TForm : public TWinControl {
public:
    // The window is created at once (hidden) when a backend is installed;
    // without one the form still paints into its back buffer.
    explicit TForm(TComponent* owner);
    ~TForm() override;
    std::string ClassName() const override { return "TForm"; }

    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientSize(int width, int height);
    void SetBounds(int left, int top, int width, int height) override;

    TPosition Position = TPosition::poDesigned;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsDialog;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    // Every key pressed or released while the window has the keyboard.
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

    // Runs OnCreate; an exception there is reported by the application and
    // creation goes on. Then every control hears that creation is over
    // (Loaded).
    void DoCreate();
    // True while OnCreate runs: controls may leave work that the settings
    // made one after another would repeat (a label's measuring) until Loaded.
    bool Creating() const { return creating_; }
    // Makes the window visible: OnShow first (an exception is reported and
    // showing goes on), then the position rule (at the first showing), then
    // the window on screen.
    void SetVisible(bool visible) override;
    // Asks the window to close: OnClose runs with the action "hide"; unless
    // it says caNone, the main form ends the application, another form hides.
    void Close();
    // Shows the window (SetVisible) and brings it to the front.
    void BringToFront();

    // Scales client size, described controls and group box fonts for the
    // screen density (see DensityScaling), as a window built from a
    // description is. The controls OnCreate adds are scaled by the same
    // factor once it has run, so that the window grows as one: their places
    // and sizes, and the pictures of image controls (smoothly); their fonts
    // are given in points and so already follow the density.
    void ScaleForDensity(int designPpi);
    const TDensityScaling& Scaling() const { return scaling_; }

    // --- painting --------------------------------------------------------------------
    TCanvas& Canvas() { return canvas_; }
    const TSurface& BackBuffer() const { return buffer_; }
    TSurface& BackBuffer() { return buffer_; }
    void InvalidateRect(const TRect& rect);
    TRect InvalidRect() const { return invalid_; }
    // Paints what is marked and shows what changed on the screen.
    void PaintPending();
    bool Painting() const { return painting_; }
    // Something drew straight onto the back buffer; show that area.
    void NotePresent(const TRect& rect);

    // --- input ------------------------------------------------------------------------
    // Also tells the tooltip where the pointer is and what was pressed.
    void DispatchInput(const TInputEvent& event);
    const TTooltip* Tooltip() const { return tooltip_; }
    TControl* CaptureControl() const { return capture_; }
    void SetCaptureControl(TControl* control);
    // Ends any capture (the clicked mark of the control stays).
    void CancelMouseCapture() { SetCaptureControl(nullptr); }

    // The control the keyboard's frame is on, or null: a reader speaks it.
    TControl* FocusedControl() const { return focused_; }
    void SetFocusedControl(TControl* control);
    // Grows each time a form is shown: the last shown of those up has the
    // keyboard, as far as a reader is told.
    std::uint64_t ShownOrder() const { return shownOrder_; }

    TBackendWindow* Window() const { return window_.get(); }
    // The window's outer size, frame included.
    int FrameWidth() const;
    int FrameHeight() const;

protected:
    void CaptionChanged() override;
    TAccessibleRole AccessibleClassRole() const override { return TAccessibleRole::arFrame; }
    void PaintWindow(TCanvas& canvas) override;

private:
    friend class TControl;
    void Present();
    // Tells a published tree that the window opened or closed.
    void TellWindow(TAccessibleChange change) const;
    // Where the position rule puts the window now.
    TPoint PlacedPosition() const;
    // Scales the controls not scaled yet, children before parents' siblings.
    void ScaleControls(bool fonts);

    TSurface buffer_;
    TCanvas canvas_;
    std::unique_ptr<TBackendWindow> window_;
    TRect invalid_;
    TRect presentPending_;
    bool creating_ = false;
    bool painting_ = false;
    bool centred_ = false;
    bool shown_ = false;
    TControl* capture_ = nullptr;
    TControl* focused_ = nullptr;
    std::uint64_t shownOrder_ = 0;
    // Made at the first control with a hint the pointer comes to; owned as a component.
    TTooltip* tooltip_ = nullptr;
    TDensityScaling scaling_;
    std::unordered_set<const TControl*> scaled_;
};

}  // namespace platform
