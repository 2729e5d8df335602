// The program's own message box: the error (or warning, or information) icon,
// the text and one OK button, in a window placed over its owner. It is
// modal: while it is up, clicks and keys meant for the program's other
// windows are dropped (they still repaint). Return, Escape, Space, a click on
// OK or closing the box ends it.
#pragma once

#include <string>
#include <vector>

#include "platform/backends/Backend.h"
#include "platform/controls/Forms.h"

namespace platform {

class TMessageForm : public TForm {
public:
    // caption and text are UTF-8; lines break at '\n' and where they grow too wide.
    TMessageForm(const std::string& caption, const std::string& text, TMessageBoxIcon icon);
    std::string ClassName() const override { return "TMessageForm"; }

    // Centred over the owner window's frame (the desktop when there is none),
    // kept on the desktop.
    void PlaceOver(TBackendWindow* owner);
    // Shows the box and handles events until it is closed.
    void RunModal();
    bool Done() const { return done_; }
    // Where the OK button is, in client coordinates.
    TRect ButtonRect() const { return button_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    // The box running modally now, or null.
    static TMessageForm* Modal();

    // To a reader: an alert named by its caption, with its text and its OK
    // button as parts.
    void DescribeAccessible(TAccessibleNode& node) const override;
    int AccessiblePartCount() const override { return 2; }
    void DescribeAccessiblePart(int part, TAccessibleNode& node) const override;
    void ClickAccessiblePart(int part) override;

protected:
    TAccessibleRole AccessibleClassRole() const override { return TAccessibleRole::arAlert; }
    void PaintWindow(TCanvas& canvas) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    // Handles one event of the modal loop.
    void Handle(const TInputEvent& event);

    TMessageBoxIcon icon_;
    std::string text_;                // UTF-8
    std::vector<std::string> lines_;  // UTF-8
    TRect iconRect_, button_;
    int lineHeight_ = 0;
    bool pressed_ = false, done_ = false;
};

// Shows a box over parent and returns when it is closed; what the SDL
// backend runs for every box.
void RunMessageBox(const std::string& caption, const std::string& text, TMessageBoxIcon icon,
                   TBackendWindow* parent);

}  // namespace platform
