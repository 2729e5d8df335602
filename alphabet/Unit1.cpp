#include "alphabet/Unit1.h"

#include "letters/AnimationFiles.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "sound/Greeting.h"
#include "sound/Pronunciation.h"

namespace alphabet {

using namespace platform;

TForm1* Form1 = nullptr;
std::string PictureName;

namespace {

// Texts as the description stores them: Russian in Windows-1251 bytes,
// Greek in Windows-1253 bytes.
const std::string kDescribedCaption = "Form1";
const std::string kWindowCaption = Utf8ToWin1251("Греческий алфавит");
const std::string kLettersCaption = Utf8ToWin1251("Алфавит");
const std::string kWritingCaption = Utf8ToWin1251("Написание");
const std::string kLabelText = Utf8ToWin1253("Αλφάβητο");

// The description was made at 96 pixels per inch.
constexpr int kDesignPixelsPerInch = 96;
constexpr int kButtonSize = 29;

void SetDescribedFont(TFont& font, int height, TFontStyles style, TColor color) {
    font.SetName("MS Sans Serif");
    font.SetHeight(height);
    font.SetStyle(style);
    font.SetColor(color);
    font.SetCharset(DEFAULT_CHARSET);
}

int LetterOf(TObject* sender) { return static_cast<TComponent*>(sender)->Tag; }

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
    ReadDescription();
    NameLabel = nullptr;
}

void TForm1::ReadDescription() {
    Name = "Form1";
    BorderStyle = TFormBorderStyle::bsDialog;
    Position = TPosition::poDesktopCenter;
    // The stored design position; centring replaces it when the window shows.
    SetBounds(-5, 814, 713, 182);
    SetCaption(kDescribedCaption);
    SetColor(clBtnFace);
    SetDescribedFont(Font(), -19, fsBold, clBtnFace);

    GroupBox1 = new TGroupBox(this);
    GroupBox1->Name = "GroupBox1";
    GroupBox1->SetParent(this);
    GroupBox1->SetBounds(2, 2, 487, 103);
    GroupBox1->SetCaption(kLettersCaption);
    SetDescribedFont(GroupBox1->Font(), -11, 0, clMaroon);

    GroupBox2 = new TGroupBox(this);
    GroupBox2->Name = "GroupBox2";
    GroupBox2->SetParent(this);
    GroupBox2->SetBounds(496, 2, 215, 175);
    GroupBox2->SetCaption(kWritingCaption);
    SetDescribedFont(GroupBox2->Font(), -11, 0, clMaroon);

    GifImage = new TImage(this);
    GifImage->Name = "GifImage";
    GifImage->SetParent(GroupBox2);
    GifImage->SetBounds(10, 20, 192, 144);
    GifImage->IncrementalDisplay = true;
    TResourceStream photograph("TFORM1_PICTURE", RT_RCDATA);
    GifImage->Picture().ReadData(photograph);

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };

    ScaleForDensity(kDesignPixelsPerInch);
}

void TForm1::FormCreate(TObject*) {
    Form1->SetCaption(kWindowCaption);

    NameLabel = new TLabel(this);
    // Taking the window as parent hands the label a copy of the window's font.
    NameLabel->SetParent(this);
    NameLabel->SetLeft(170);
    NameLabel->SetTop(120);
    NameLabel->SetColor(clBtnFace);
    NameLabel->Font().SetSize(14);
    NameLabel->Font().SetColor(clMaroon);
    NameLabel->Font().SetName("Arial");
    NameLabel->Font().SetCharset(GREEK_CHARSET);
    NameLabel->SetVisible(true);
    NameLabel->SetCaption(kLabelText);

    for (int i = 0; i < LetterCount; ++i) {
        TImage* button = new TImage(this);
        LetterImages[i] = button;
        button->SetTransparent(true);
        button->SetParent(GroupBox1);
        button->SetWidth(kButtonSize);
        button->SetHeight(kButtonSize);
        button->SetVisible(true);
        button->Tag = i;
        button->OnClick = [this](TObject* sender) { OnImageClick(sender); };
        button->OnMouseDown = [this](TObject* sender, TMouseButton b, TShiftState s, int x, int y) {
            OnImageMouseDown(sender, b, s, x, y);
        };
        button->SetLeft((i <= 11 ? i : i - 12) * 40 + 10);
        button->SetTop(i <= 11 ? 20 : 60);
        PictureName = ReleasedPictureName(i);
        button->Picture().Bitmap().LoadFromResourceName(PictureName);
    }

    FocusFrame = new TFocusFrame(this);
    FocusFrame->SetParent(GroupBox1);
    OnKeyDown = [this](TObject* sender, const TKeyPress& key) { FormKeyDown(sender, key); };
    OnKeyUp = [this](TObject* sender, const TKeyPress& key) { FormKeyUp(sender, key); };
    GifImage->OnClick = [this](TObject*) { ReplayAnimation(); };
    CreateSoundLine();
    CreatePracticeControls();
    CreateWritingControls();
}

void TForm1::OnImageMouseDown(TObject* sender, TMouseButton, TShiftState, int, int) {
    const int i = LetterOf(sender);
    EndWriting();
    // In a round a press is the start of an answer: it names nothing.
    if (round_) return RoundPress(i);
    HideResult();
    ShowName(LetterNames[i]);
    ShowSound(i);
    PictureName = PressedPictureName(i);
    LetterImages[i]->Picture().Bitmap().LoadFromResourceName(PictureName);
    const std::string path = AnimationFile(i);
    if (FileExists(path)) {
        GifImage->Picture().LoadFromFile(path);
        shownLetter_ = i;
    }
}

void TForm1::ShowName(const std::string& text, TFontCharset charset) {
    if (NameLabel == nullptr) return;
    NameLabel->Font().SetCharset(charset);
    NameLabel->SetCaption(text);
}

void TForm1::OnImageClick(TObject* sender) {
    const int i = LetterOf(sender);
    if (round_) return RoundClick(i);
    sound::SpeakLetter(i);
    PictureName = ReleasedPictureName(i);
    LetterImages[i]->Picture().Bitmap().LoadFromResourceName(PictureName);
}

void TForm1::FormClose(TObject*, TCloseAction&) {
    NameLabel = nullptr;
    SoundLabel = nullptr;
}

void TForm1::FormShow(TObject*) { sound::PlayGreeting(); }

}  // namespace alphabet
