// The alphabet window: 24 letter buttons in two rows, the name label and the
// writing panel that plays the pressed letter's handwriting animation.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "alphabet/FocusFrame.h"

#include "letters/LetterCatalogue.h"
#include "platform/controls/Forms.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/core/Input.h"

namespace alphabet {

class TForm1 : public platform::TForm {
public:
    explicit TForm1(platform::TComponent* owner);
    std::string ClassName() const override { return "TForm1"; }

    // From the window description; owned by the window.
    platform::TGroupBox* GroupBox1 = nullptr;
    platform::TGroupBox* GroupBox2 = nullptr;
    platform::TImage* GifImage = nullptr;
    // Made by FormCreate; owned by the window.
    std::array<platform::TImage*, LetterCount> LetterImages{};
    // Null until FormCreate makes it, and again once the window has closed.
    platform::TLabel* NameLabel = nullptr;

    void FormCreate(platform::TObject* sender);
    void OnImageMouseDown(platform::TObject* sender, platform::TMouseButton button,
                          platform::TShiftState shift, int x, int y);
    void OnImageClick(platform::TObject* sender);
    void FormClose(platform::TObject* sender, platform::TCloseAction& action);
    void FormShow(platform::TObject* sender);

    // The keyboard: a letter's key presses and clicks its button as the
    // mouse would; arrows and Tab move the focus frame, Space and Enter press
    // the framed button; F5 writes the shown letter again, F1 lists the keys.
    void FormKeyDown(platform::TObject* sender, const platform::TKeyPress& key);
    void FormKeyUp(platform::TObject* sender, const platform::TKeyPress& key);
    // Plays the shown letter's animation again from its first frame.
    void ReplayAnimation();
    // The button the focus frame is on, or -1 while there is no frame.
    int FocusedLetter() const { return focusedLetter_; }
    // Made by FormCreate, above the buttons; hidden until the keyboard moves it.
    TFocusFrame* FocusFrame = nullptr;

private:
    // Builds what the stored description holds: the frame, the two group
    // boxes and the writing panel with its photograph.
    void ReadDescription();
    void MoveFocus(int letter);
    void PressByKey(std::uint32_t keyId, int letter);

    // The letter whose animation the panel shows last, or -1.
    int shownLetter_ = -1;
    int focusedLetter_ = -1;
    // Keys held down and the letter each pressed; their release clicks it.
    std::map<std::uint32_t, int> heldKeys_;
};

// The window; set before its constructor runs (see TApplication::CreateForm).
extern TForm1* Form1;
// The name of the button bitmap loaded last.
extern std::string PictureName;

}  // namespace alphabet
