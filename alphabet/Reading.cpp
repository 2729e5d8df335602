// Reading from the alphabet window: the button "Чтение" in the free area
// right of the name label, and F7 (Keyboard.cpp), open the reading window on
// this window's practice session. Nothing of reading is read before.
#include "alphabet/ReadingTexts.h"
#include "alphabet/ReadingWindow.h"
#include "alphabet/Unit1.h"
#include "platform/controls/Application.h"
#include "platform/core/Trace.h"

namespace alphabet {

using namespace platform;

namespace {

// Right of the name label (its longest name ends near 310), level with the
// practice control's first button, above the sound line; in the
// description's pixels.
constexpr TRect kReadingButton{404, 112, 404 + 80, 112 + 24};

}  // namespace

void TForm1::CreateReadingButton() {
    ReadingButton = new TPushButton(this);
    ReadingButton->SetParent(this);
    ReadingButton->SetBounds(kReadingButton.Left, kReadingButton.Top, kReadingButton.Width(), kReadingButton.Height());
    ReadingButton->Font().SetName("Arial");
    ReadingButton->Font().SetSize(8);
    ReadingButton->Font().SetColor(clBlack);
    ReadingButton->Font().SetStyle(0);
    ReadingButton->Font().SetCharset(UTF8_CHARSET);
    ReadingButton->SetCaption(ReadingCaption);
    ReadingButton->OnClick = [this](TObject*) { OpenReading(); };
}

void TForm1::OpenReading() {
    Trace("reading window asked for");
    if (ReadingForm == nullptr) Application.CreateForm(ReadingForm);
    ReadingForm->Open(Session());
    Trace("reading window shown");
}

}  // namespace alphabet
