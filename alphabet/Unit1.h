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
#include "practice/ProgressStore.h"
#include "practice/Round.h"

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
    void ReplayAnimation();
    // F6: the line under the name that says how the letter sounds, on or off
    // (off at the start: the area under the name stays as it always was).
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
    const practice::TRound* Round() const { return round_.get(); }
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
    void EndWriting();
    void JudgeWriting();
    bool Writing() const { return WritingSheet != nullptr && WritingSheet->Visible(); }
    TPushButton* WriteButton = nullptr;
    TWritingSheet* WritingSheet = nullptr;

    // The pause between an answer and the next question.
    platform::TTimer* PauseTimer = nullptr;
    static constexpr std::uint32_t PauseMs = 1500;

private:
    // Builds what the stored description holds: the frame, the two group
    // boxes and the writing panel with its photograph.
    void ReadDescription();
    void MoveFocus(int letter);
    void CreatePracticeControls();
    void CreateSoundLine();
    // The name label's text, in the code page it is written in: Greek for a
    // letter's name, Russian for a written letter's mark. Nothing once the
    // window has closed.
    void ShowName(const std::string& text, platform::TFontCharset charset = platform::GREEK_CHARSET);
    // Notes the letter named now (-1: none) and, while the line is on, shows
    // how it sounds under its name.
    void ShowSound(int letter);
    void AskQuestion();
    void RoundPress(int letter);
    void RoundClick(int letter);
    void RoundRelease(int letter);
    void ReleaseMissed();
    void NextQuestion();
    void ShowBoxes();
    void ShowAnimation(int letter);
    void SetPracticeCaptions();
    // Hides the box bars a finished round left showing.
    void HideResult();
    void PressByKey(std::uint32_t keyId, int letter);
    void CreateWritingControls();
    // Reads the progress file at the first use.
    void LoadProgress();
    // The writing mode's keys; false for a key it leaves to the window.
    bool WritingKey(const platform::TKeyPress& key);

    // The letter whose animation the panel shows last, or -1.
    int shownLetter_ = -1;
    // The letter the name label names, or -1; and whether its sound shows.
    int namedLetter_ = -1;
    bool soundLineOn_ = false;
    int focusedLetter_ = -1;
    // Keys held down and the letter each pressed; their release clicks it.
    std::map<std::uint32_t, int> heldKeys_;

    // Practice state: the progress file is read when the first round starts.
    std::unique_ptr<practice::TProgressStore> progress_;
    practice::TLetterBoxes boxes_;
    std::unique_ptr<practice::TQuestionDrawer> drawer_;
    std::unique_ptr<practice::TRound> round_;
    // A missed letter shown pressed until the next question.
    int missedShown_ = -1;
};

// The window; set before its constructor runs (see TApplication::CreateForm).
extern TForm1* Form1;
// The name of the button bitmap loaded last.
extern std::string PictureName;

}  // namespace alphabet
