#include "alphabet/Unit1.h"

#include "alphabet/Texts.h"

#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Translation.h"
#include "sound/Greeting.h"
#include "sound/Pronunciation.h"

namespace alphabet {

using namespace platform;

TForm1* Form1 = nullptr;
std::string PictureName;

namespace {

// Texts as the description stores them: Russian in Windows-1251 bytes
// (CodePageCaption: written here in UTF-8, and translated), Greek in
// Windows-1253 bytes.
const std::string kDescribedCaption = "Form1";
const char* const kWindowCaption = N_("Греческий алфавит");
const char* const kLettersCaption = N_("Алфавит");
const char* const kWritingCaption = N_("Написание");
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

// A key's identity from its press to its release: its place and its code
// (a character typed through a spare key may have neither; it still pairs up).
std::uint32_t KeyId(const TKeyPress& key) { return (std::uint32_t{key.physicalKey} << 16) | key.key; }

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
    SetDescribedFont(GroupBox1->Font(), -11, 0, clMaroon);
    GroupBox1->SetCaption(CodePageCaption(kLettersCaption, GroupBox1->Font()));

    GroupBox2 = new TGroupBox(this);
    GroupBox2->Name = "GroupBox2";
    GroupBox2->SetParent(this);
    GroupBox2->SetBounds(496, 2, 215, 175);
    SetDescribedFont(GroupBox2->Font(), -11, 0, clMaroon);
    GroupBox2->SetCaption(CodePageCaption(kWritingCaption, GroupBox2->Font()));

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
    Form1->SetCaption(CodePageCaption(kWindowCaption, Form1->Font()));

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
    ShowName(kLabelText);

    for (int i = 0; i < LetterCount; ++i) {
        TImage* button = new TImage(this);
        LetterImages[i] = button;
        button->SetTransparent(true);
        button->SetParent(GroupBox1);
        button->SetWidth(kButtonSize);
        button->SetHeight(kButtonSize);
        button->SetVisible(true);
        button->Tag = i;
        button->AccessibleRole = TAccessibleRole::arPushButton;
        button->AccessibleName = LetterButtonName(i);
        button->AccessibleDescription = Win1253ToUtf8(LetterNames[i]);
        button->OnClick = [this](TObject* sender) { OnImageClick(sender); };
        button->OnMouseDown = [this](TObject* sender, TMouseButton b, TShiftState s, int x, int y) {
            OnImageMouseDown(sender, b, s, x, y);
        };
        button->SetLeft((i <= 11 ? i : i - 12) * 40 + 10);
        button->SetTop(i <= 11 ? 20 : 60);
        ShowButton(i, TButtonLook::blReleased);
    }

    FocusFrame = new TFocusFrame(this);
    FocusFrame->SetParent(GroupBox1);
    OnKeyDown = [this](TObject* sender, const TKeyPress& key) { FormKeyDown(sender, key); };
    OnKeyUp = [this](TObject* sender, const TKeyPress& key) { FormKeyUp(sender, key); };
    GifImage->OnClick = [this](TObject*) { ReplayPanel(); };
    GifImage->AccessibleRole = TAccessibleRole::arAnimation;
    GifImage->AccessibleName = PanelName;
    GifImage->AccessibleDescription = PanelDescription(-1);
    CreateSoundLine();
    CreatePracticeControls();
    CreateWritingControls();
    CreateReviewControls();
    CreateReadingButton();
    // What the keyboard's frame reaches a reader can focus.
    for (TControl* c : FocusOrder()) c->TabStop = true;
}

const std::string& TForm1::FirstLabel() { return kLabelText; }

void TForm1::OnImageMouseDown(TObject* sender, TMouseButton, TShiftState, int, int) { PressLetter(LetterOf(sender)); }

void TForm1::OnImageClick(TObject* sender) { ClickLetter(LetterOf(sender)); }

void TForm1::FormKeyDown(TObject*, const TKeyPress& key) {
    const std::uint32_t id = KeyId(key);
    // A held key presses once: the keyboard's repeats are marked. A press of
    // a key still held is one whose release went elsewhere (to a message
    // box, say): it presses anew.
    if (key.repeat) return;
    heldKeys_.erase(id);
    // Shortcuts of the desktop and of other programs are not letters.
    if (key.shift & (ssCtrl | ssAlt)) return;
    if (WritingKey(key)) return;
    const int letter = KeyLetter(key);
    if (letter < 0) return CommandKey(key);
    if (LetterImages[letter] == nullptr) return;
    // Held first: should the press fail, its release still restores the button.
    heldKeys_[id] = letter;
    PressLetter(letter);
}

void TForm1::FormKeyUp(TObject*, const TKeyPress& key) {
    const auto held = heldKeys_.find(KeyId(key));
    if (held == heldKeys_.end()) return;
    const int letter = held->second;
    heldKeys_.erase(held);
    ClickLetter(letter);
}

void TForm1::PressLetter(int letter) {
    EndWriting();
    // In a round a press is the start of an answer: it names nothing.
    if (Round() != nullptr) return ShowButton(letter, TButtonLook::blPressed);
    HideResult();
    ShowName(LetterNames[letter]);
    ShowSound(letter);
    ShowButton(letter, TButtonLook::blPressed);
    LoadAnimation(letter);
}

void TForm1::ClickLetter(int letter) {
    if (Round() == nullptr) {
        sound::SpeakLetter(letter);
        return ShowButton(letter, TButtonLook::blReleased);
    }
    // In a round the click is an answer, given once the button is up again.
    ShowButton(letter, TButtonLook::blReleased);
    ShowAnswer(Session().Answer(letter));
}

void TForm1::FormClose(TObject*, TCloseAction&) {
    NameLabel = nullptr;
    SoundLabel = nullptr;
}

void TForm1::FormShow(TObject*) { sound::PlayGreeting(); }

}  // namespace alphabet
