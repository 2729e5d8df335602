// Reading from the alphabet window: the button "Чтение" (a book, beside the
// chart above the score, in the pen button's column) and F7 (Keyboard.cpp)
// open the reading window on this window's practice session. Nothing of
// reading is read before.
#include "alphabet/ReadingWindow.h"
#include "alphabet/Texts.h"
#include "alphabet/Unit1.h"
#include "platform/controls/Application.h"
#include "platform/core/Trace.h"

namespace alphabet {

using namespace platform;

namespace {

// The right half of the room above the score (from 131) in the pen button's
// column, the chart having the left: up to the name label's area (from x
// 150), which stays the label's alone; in the description's pixels.
constexpr TRect kReadingButton{136, 107, 136 + 14, 107 + 22};

}  // namespace

void TForm1::CreateReadingButton() {
    ReadingButton = new TBookButton(this);
    ReadingButton->SetParent(this);
    ReadingButton->SetBounds(kReadingButton.Left, kReadingButton.Top, kReadingButton.Width(), kReadingButton.Height());
    ReadingButton->Name = "ReadingButton";
    ReadingButton->OnClick = [this](TObject*) { OpenReading(); };
    ReadingButton->Hint = ReadingHint;
}

void TForm1::OpenReading() {
    Trace("reading window asked for");
    if (ReadingForm == nullptr) Application.CreateForm(ReadingForm);
    ReadingForm->Open(Session());
    Trace("reading window shown");
}

}  // namespace alphabet
