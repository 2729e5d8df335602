// Reading from the alphabet window: the button "Чтение" (a book, in the room
// left between the practice control's first button and the name label's
// area, which stays as described) and F7 (Keyboard.cpp) open the reading
// window on this window's practice session. Nothing of reading is read before.
#include "alphabet/ReadingWindow.h"
#include "alphabet/Unit1.h"
#include "platform/controls/Application.h"
#include "platform/core/Trace.h"

namespace alphabet {

using namespace platform;

namespace {

// Right of the practice control's first button, above the pen and the score,
// left of the area below the letters that holds the name (from x 150); in
// the description's pixels.
constexpr TRect kReadingButton{121, 108, 121 + 28, 108 + 22};

}  // namespace

void TForm1::CreateReadingButton() {
    ReadingButton = new TBookButton(this);
    ReadingButton->SetParent(this);
    ReadingButton->SetBounds(kReadingButton.Left, kReadingButton.Top, kReadingButton.Width(), kReadingButton.Height());
    ReadingButton->Name = "ReadingButton";
    ReadingButton->OnClick = [this](TObject*) { OpenReading(); };
}

void TForm1::OpenReading() {
    Trace("reading window asked for");
    if (ReadingForm == nullptr) Application.CreateForm(ReadingForm);
    ReadingForm->Open(Session());
    Trace("reading window shown");
}

}  // namespace alphabet
