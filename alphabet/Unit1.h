// The alphabet window: 24 letter buttons in two rows, the name label and the
// writing panel that plays the pressed letter's handwriting animation.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include <memory>

#include "alphabet/FocusFrame.h"
#include "alphabet/PracticeControls.h"
#include "alphabet/WritingSheet.h"
#include "platform/controls/Timer.h"
#include "practice/Session.h"

#include "letters/LetterCatalogue.h"
#include "platform/controls/Forms.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/core/Input.h"

namespace alphabet {

// TForm1's members live in rooms, one file each, top first; a room calls
// the rooms below it and never one above (docs/architecture.md):
//   Unit1.cpp       the described window, and where the mouse and the keys
//                   reach a letter (PressLetter, ClickLetter);
//   Keyboard.cpp    what a key means: a letter, or a command;
//   Writing.cpp     writing on the sheet;
//   Practice.cpp    rounds in the window;
//   LetterView.cpp  how a letter shows: its name, its button's picture, its
//                   animation, and the panel back from the sheet to it;
//   SoundLine.cpp   the line that says how the letter sounds;
//   Reading.cpp     the button and the key that open the reading window.
// The practice itself (boxes, progress file, rounds, what a written letter's
// mark does) is the session's (practice/Session.h); the rooms that count
// answers reach it through Session().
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
    // Under the name: how the shown letter sounds (empty while none is named).
    platform::TLabel* SoundLabel = nullptr;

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
    // (LetterView.cpp)
    void ReplayAnimation();
    // F6: the line under the name that says how the letter sounds, on or off
    // (off at the start: the area under the name stays as it always was).
    // (SoundLine.cpp)
    void ToggleSoundLine();
    bool SoundLineOn() const { return soundLineOn_; }
    // The button the focus frame is on, or -1 while there is no frame.
    int FocusedLetter() const { return focusedLetter_; }
    // Made by FormCreate, above the buttons; hidden until the keyboard moves it.
    TFocusFrame* FocusFrame = nullptr;

    // Practice: "listen and find" and "watch and find". Starting one while a
    // round runs ends that round; so does EndRound (Escape), which also hides
    // the boxes a finished round left showing.
    void StartRound(practice::TRoundKind kind);
    void EndRound();
    // The round running, or null.
    const practice::TRound* Round() const { return session_ ? session_->Round() : nullptr; }
    // The practice control, in the free area below the letters and left of
    // the name label; the score beside it; a box bar under every button.
    TPushButton* ListenButton = nullptr;
    TPushButton* WatchButton = nullptr;
    platform::TLabel* ScoreLabel = nullptr;
    std::array<TBoxBar*, LetterCount> BoxBars{};
    // Writing: F4 or the pen button turns the writing panel into a sheet on
    // which the learner writes the shown letter's forms; when as many strokes
    // as the model has are written (or on Enter) they are judged, the mark
    // stands in the name label and counts for the letter's box (4 or 5 as a
    // right answer). Backspace or the right button takes a stroke back;
    // Escape, F4 again, a letter or a round leave it.
    void StartWriting();
    void JudgeWriting();
    // Back from the sheet to the animation; in LetterView.cpp, below the
    // rounds, so that a round starting can end it.
    void EndWriting();
    bool Writing() const { return WritingSheet != nullptr && WritingSheet->Visible(); }
    TPushButton* WriteButton = nullptr;
    TWritingSheet* WritingSheet = nullptr;

    // The pause between an answer and the next question.
    platform::TTimer* PauseTimer = nullptr;
    static constexpr std::uint32_t PauseMs = 1500;

    // Reading: F7 or the button opens the reading window (ReadingWindow.h),
    // made at its first opening, on this window's practice session.
    void OpenReading();
    TPushButton* ReadingButton = nullptr;

private:
    enum class TButtonLook { blReleased, blPressed };

    // --- Unit1.cpp
    // Builds what the stored description holds: the frame, the two group
    // boxes and the writing panel with its photograph.
    void ReadDescription();
    // A letter pressed and clicked, by its button or its key: outside a
    // round it shows, names and speaks itself; in a round the click is an
    // answer; either way writing ends.
    void PressLetter(int letter);
    void ClickLetter(int letter);

    // --- Keyboard.cpp
    // The letter the key presses: by the Greek character it types, by its
    // place on the Greek layout, or Space and Enter on the framed button;
    // -1 for any other key.
    int KeyLetter(const platform::TKeyPress& key) const;
    // The keys that are no letter: the frame, the function keys, Escape.
    void CommandKey(const platform::TKeyPress& key);
    // The writing mode's keys; false for a key it leaves to the window.
    bool WritingKey(const platform::TKeyPress& key);
    void MoveFocus(int letter);

    // --- Writing.cpp
    void CreateWritingControls();

    // --- Practice.cpp
    void CreatePracticeControls();
    void AskQuestion();
    // Draws what an answer did: the box bars, the score, the sign of a
    // wrong answer, the letter asked once the question is done.
    void ShowAnswer(const practice::TAnswerReport& answer);
    void ReleaseMissed();
    void NextQuestion();
    void ShowBoxes();
    void SetPracticeCaptions();
    // Hides the box bars a finished round left showing.
    void HideResult();

    // --- LetterView.cpp
    // The name label's text, in the code page it is written in: Greek for a
    // letter's name, Russian for a written letter's mark. Nothing once the
    // window has closed.
    void ShowName(const std::string& text, platform::TFontCharset charset = platform::GREEK_CHARSET);
    // Loads the button's picture (its name stays in PictureName).
    void ShowButton(int letter, TButtonLook look);
    // Loads the letter's animation into the writing panel, when its file
    // exists, and notes it as the letter shown; else the panel keeps what it
    // showed.
    void LoadAnimation(int letter);

    // --- Reading.cpp
    void CreateReadingButton();

    // --- SoundLine.cpp
    void CreateSoundLine();
    // Notes the letter named now (-1: none) and, while the line is on, shows
    // how it sounds under its name.
    void ShowSound(int letter);

    // The letter whose animation the panel shows last, or -1.
    int shownLetter_ = -1;
    // The letter the name label names, or -1; and whether its sound shows.
    int namedLetter_ = -1;
    bool soundLineOn_ = false;
    int focusedLetter_ = -1;
    // Keys held down and the letter each pressed; their release clicks it.
    std::map<std::uint32_t, int> heldKeys_;

    // The learner's practice, read from the progress file at its first use
    // (a round or a written letter); every room that counts answers uses it.
    practice::TPracticeSession& Session() {
        if (!session_) session_ = practice::TPracticeSession::ForThisUser();
        return *session_;
    }
    std::unique_ptr<practice::TPracticeSession> session_;
    // A missed letter shown pressed until the next question.
    int missedShown_ = -1;
};

// The window; set before its constructor runs (see TApplication::CreateForm).
extern TForm1* Form1;
// The name of the button bitmap loaded last.
extern std::string PictureName;

}  // namespace alphabet
