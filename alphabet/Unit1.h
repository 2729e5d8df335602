// The alphabet window: 24 letter buttons in two rows, the name label and the
// writing panel that plays the pressed letter's handwriting animation.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alphabet/FocusFrame.h"
#include "alphabet/PracticeControls.h"
#include "alphabet/ProgressWindow.h"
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
//   Review.cpp      the review and the progress window: started, opened;
//   Practice.cpp    rounds in the window;
//   ReviewView.cpp  how the review shows: the count of what is due, a
//                   question to write;
//   LetterView.cpp  how a letter shows: its name, its button's picture, its
//                   animation, and the panel back from the sheet to it;
//   SoundLine.cpp   the line that says how the letter sounds;
//   Reading.cpp     the button and the key that open the reading window.
// The practice itself (the review log, rounds, what a written letter's mark
// counts for, what is due) is the session's (practice/Session.h); the rooms
// that count answers reach it through Session().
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
    // mouse would; arrows move the focus frame over the letters, Tab over
    // every button of the window, Space and Enter press the framed button;
    // F5 writes the shown letter again, F1 lists the keys.
    void FormKeyDown(platform::TObject* sender, const platform::TKeyPress& key);
    void FormKeyUp(platform::TObject* sender, const platform::TKeyPress& key);
    // Plays the shown letter's animation again from its first frame.
    // (LetterView.cpp)
    void ReplayAnimation();
    // F5, a click on the panel, Space on the framed panel: the question again
    // in a round (its recording, or its animation), the animation over the
    // sheet while writing, else ReplayAnimation. (Keyboard.cpp)
    void ReplayPanel();
    // F6: the line under the name that says how the letter sounds, on or off
    // (off at the start: the area under the name stays as it always was).
    // (SoundLine.cpp)
    void ToggleSoundLine();
    bool SoundLineOn() const { return soundLineOn_; }
    // The letter button the focus frame is on, or -1 (no frame, or on
    // another button).
    int FocusedLetter() const { return focused_ < LetterCount ? focused_ : -1; }
    // Every button the frame goes to, in Tab's order: the letters row by
    // row, the round buttons, the pencil, the panel. The frame's place in it
    // is focused_.
    std::vector<platform::TControl*> FocusOrder() const;
    int Focused() const { return focused_; }
    // Made by FormCreate, above the buttons; hidden until the keyboard moves it.
    TFocusFrame* FocusFrame = nullptr;

    // Practice: "listen and find" and "watch and find". Starting one while a
    // round runs ends that round; so does EndRound (Escape), which also hides
    // the boxes a finished round left showing. A round stopped leaves nothing
    // of it in the window; one played to its end says so: the score, the
    // letters missed, "good" or "again".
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
    // Escape, F4 again, a letter or a round leave it; during a round F4 and
    // the pencil are refused, and with no letter shown they ask for one. F5
    // shows the animation in the sheet's place for a pass, then the sheet.
    void StartWriting();
    void JudgeWriting();
    // Back from the sheet to the animation; in LetterView.cpp, below the
    // rounds, so that a round starting can end it.
    void EndWriting();
    bool Writing() const { return writing_; }
    TPushButton* WriteButton = nullptr;
    TWritingSheet* WritingSheet = nullptr;

    // The pause between an answer and the next question.
    platform::TTimer* PauseTimer = nullptr;
    static constexpr std::uint32_t PauseMs = 1500;
    // The invitation under the name, if the learner has not begun by then.
    platform::TTimer* InviteTimer = nullptr;
    static constexpr std::uint32_t InviteMs = 2500;
    // How long the animation's last picture stands over the sheet.
    platform::TTimer* ReplayTimer = nullptr;
    static constexpr std::uint32_t ReplayHoldMs = 700;
    // Shows the notices of the progress's keeping in one box, after the event
    // that brought them.
    platform::TTimer* NoticeTimer = nullptr;

    // Review: F8 or ReviewButton, which reads how many items are due ("К
    // повторению: 7"), starts "Повторение": the items due now and new ones
    // (practice/ReviewQueue.h), each asked by its skill: heard and found,
    // watched and found, or written on the sheet, which then opens for it
    // (leaving the sheet ends the review). Again, it stops. (Review.cpp)
    void StartReview();
    // F9 or ProgressButton: the progress window, opened with today's
    // numbers, or closed. (Review.cpp)
    void ToggleProgress();
    // Below the practice control and above the score, the only room the
    // described layout leaves.
    TPushButton* ReviewButton = nullptr;
    TPushButton* ProgressButton = nullptr;
    // Owned by the application once made, at its first opening.
    TProgressWindow* ProgressWindow = nullptr;
    // Counts what is due once the window is up (the progress is read then,
    // not before it shows), and again whenever the count can grow by itself.
    platform::TTimer* DueTimer = nullptr;
    // A written answer's judgement stays longer than a chosen one's before
    // the next question.
    platform::TTimer* WrittenPauseTimer = nullptr;
    static constexpr std::uint32_t WrittenPauseMs = 3000;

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
    // The frame to the button at index in FocusOrder.
    void MoveFocus(int index);

    // --- Writing.cpp
    void CreateWritingControls();
    void ReplayOverSheet();
    void BackToSheet();

    // --- Review.cpp
    void CreateReviewControls();
    // Draws what a written answer to a review's question did: the bars, the
    // score; the next question after the pause.
    void ShowWrittenAnswer(const practice::TAnswerReport& answer);

    // --- Practice.cpp
    void CreatePracticeControls();
    void AskQuestion();
    void RepeatQuestion();
    void ShowRoundEnd(const practice::TRoundSummary& summary);
    // A notice of the session: queued for ShowNotices, and standard error
    // has it already.
    void TellLearner(const std::string& line);
    void ShowNotices();
    // Draws what an answer did: the box bars, the score, the sign of a
    // wrong answer, the letter asked once the question is done.
    void ShowAnswer(const practice::TAnswerReport& answer);
    void ReleaseMissed();
    void NextQuestion();
    void ShowBoxes();
    void SetPracticeCaptions();
    // Hides the box bars a finished round left showing.
    void HideResult();

    // --- ReviewView.cpp
    // The count on ReviewButton ("Стоп" while a review runs), the timer set
    // for its next change, the progress window's numbers while it shows.
    void ShowDue();
    // The letters a round can ask in each skill here: every one heard; one
    // watched when its animation exists; one written when the model has it.
    practice::TSkillLetters AskableLetters() const;
    // A review's question to write: the letter named and heard, the sheet
    // open for it.
    void AskWriting(int letter);

    // --- LetterView.cpp
    // The name label's text, in the code page it is written in: Greek for a
    // letter's name, UTF-8 for a mark or a round's end. Nothing once the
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
    // A remark in the line (UTF-8) until the next letter or question.
    void ShowRemark(const std::string& text);
    // The name label's described text before the first letter. (Unit1.cpp)
    static const std::string& FirstLabel();

    // The letter whose animation the panel shows last, or -1.
    int shownLetter_ = -1;
    // The letter the name label names, or -1; and whether its sound shows.
    int namedLetter_ = -1;
    bool soundLineOn_ = false;
    int focused_ = -1;
    // The sheet is on (while its animation plays over it too), and is
    // standing aside for the animation.
    bool writing_ = false, replaying_ = false;
    std::vector<std::string> notices_;
    // Keys held down and the letter each pressed; their release clicks it.
    std::map<std::uint32_t, int> heldKeys_;

    // The learner's practice, read from the progress file at its first use
    // (a round or a written letter); every room that counts answers uses it.
    practice::TPracticeSession& Session() {
        if (!session_)
            session_ = practice::TPracticeSession::ForThisUser([this](const std::string& line) { TellLearner(line); });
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
