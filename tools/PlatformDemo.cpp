// Shows a window built with the platform layer alone: two group boxes with
// Cyrillic captions, a Greek label and a picture, the way the alphabet window
// is made. With --shot FILE it writes the window's back buffer as a PNG and
// ends; otherwise it runs until the window is closed.
//
// Usage: platform_demo [--shot FILE] [--picture PICTURE_VALUE_FILE]
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/controls/Application.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngWriter.h"

using namespace platform;

namespace {

class TDemoForm : public TForm {
public:
    explicit TDemoForm(TComponent* owner) : TForm(owner) {
        // The client area is 713 by 182, wide enough for the letters box (x 2 to 489) and the
        // writing box (x 496 to 711) side by side; the writing box's bottom at 2 + 175 = 177 stays
        // inside the 182 rows.
        SetClientSize(713, 182);
        Position = TPosition::poDesktopCenter;
        SetColor(clBtnFace);
        Font().SetName("MS Sans Serif");
        Font().SetHeight(-19);
        Font().SetStyle(fsBold);
        Font().SetColor(clBtnFace);

        letters = new TGroupBox(this);
        letters->SetParent(this);
        letters->SetBounds(2, 2, 487, 103);
        letters->SetCaption(Utf8ToWin1251("Алфавит"));
        // SmallMaroon overwrites the group box's name, height, style and colour, so its caption
        // takes the 11-pixel maroon face rather than the form's bold 19-pixel one.
        SmallMaroon(letters->Font());

        writing = new TGroupBox(this);
        writing->SetParent(this);
        writing->SetBounds(496, 2, 215, 175);
        writing->SetCaption(Utf8ToWin1251("Написание"));
        SmallMaroon(writing->Font());

        picture = new TImage(this);
        // Parented to the writing box, so 10,20 is inside that box: the picture's right and bottom
        // edges at 202 and 164 stay within its 215 by 175.
        picture->SetParent(writing);
        picture->SetBounds(10, 20, 192, 144);
        picture->IncrementalDisplay = true;
    }

    // Sets all four properties the form's constructor set, so a control's caption font ends the
    // same whatever font it held before.
    static void SmallMaroon(TFont& f) {
        f.SetName("MS Sans Serif");
        f.SetHeight(-11);
        f.SetStyle(0);
        f.SetColor(clMaroon);
    }

    // The second half of the form's building, called by main after CreateForm; each call adds
    // another label and another 24 images, so it is meant to run once.
    void Create() {
        SetCaption(Utf8ToWin1251("Греческий алфавит"));
        label = new TLabel(this);
        label->SetParent(this);
        label->SetLeft(170);
        label->SetTop(120);
        label->SetColor(clBtnFace);
        label->Font().SetSize(14);
        label->Font().SetColor(clMaroon);
        label->Font().SetName("Arial");
        // The caption's bytes come from Utf8ToWin1253, so the font's charset must be Greek as well
        // for those bytes to draw as Greek letters.
        label->Font().SetCharset(GREEK_CHARSET);
        label->SetCaption(Utf8ToWin1253("Αλφαβιτο"));
        // Stand-ins for letter buttons: transparent pictures with a key colour.
        for (int i = 0; i < 24; ++i) {
            auto* button = new TImage(this);
            button->SetTransparent(true);
            button->SetParent(letters);
            // i % 12 picks the column and i < 12 the row: i = 13 gives x = 1 * 40 + 10 = 50, y =
            // 60; column 11 ends at 450 + 29 = 479, inside the 487-wide box.
            button->SetBounds((i % 12) * 40 + 10, i < 12 ? 20 : 60, 29, 29);
            TBitmap& b = button->Picture().Bitmap();
            b.SetSize(29, 29);
            b.Canvas().Brush.Color = RGB(255, 255, 0);  // key: the corners
            b.Canvas().FillRect({0, 0, 29, 29});
            // Covers all but a 2-pixel rim, so only that rim keeps the key colour and turns
            // transparent.
            b.Canvas().Brush.Color = RGB(0xA6, 0xCA, 0xF0);
            b.Canvas().FillRect({2, 2, 27, 27});
            b.Canvas().Brush.Color = clMaroon;
            b.Canvas().FillRect({10, 8, 19, 21});
        }
    }

    // Created with this form as owner; main reaches picture directly to load a file into it.
    TGroupBox* letters = nullptr;
    TGroupBox* writing = nullptr;
    TImage* picture = nullptr;
    TLabel* label = nullptr;
};

// Filled in by Application.CreateForm; main dereferences it right after that call.
TDemoForm* DemoForm = nullptr;

}  // namespace

int main(int argc, char** argv) {
    std::string shot, pictureFile;
    // Arguments are read in pairs: a trailing flag without a value is ignored, and an unknown flag
    // also skips the word after it.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--shot")) shot = argv[i + 1];
        else if (!std::strcmp(argv[i], "--picture")) pictureFile = argv[i + 1];
    }
    // Exit code 1 when there is no display, before the application object is touched.
    if (!OpenDisplay()) return 1;
    try {
        Application.Initialize();
        Application.SetTitle("Lirvane");
        Application.CreateForm(DemoForm);
        DemoForm->OnCreate = nullptr;
        DemoForm->Create();
        // The picture is loaded before any shot, so the written PNG shows it.
        if (!pictureFile.empty()) {
            TFileStream file(pictureFile, TFileMode::fmOpenRead);
            DemoForm->picture->Picture().ReadData(file);
        }
        if (!shot.empty()) {
            DemoForm->Show();
            // Draws what is pending into the back buffer, which is then saved as it stands; the
            // shot path returns 0 without entering the message loop.
            DemoForm->PaintPending();
            SaveSurfaceToPng(DemoForm->BackBuffer(), shot);
            Application.ProcessMessages();
            return 0;
        }
        Application.Run();
    } catch (const Exception& e) {
        // An error is shown and main still returns 0.
        Application.ShowException(e);
    }
    return 0;
}
