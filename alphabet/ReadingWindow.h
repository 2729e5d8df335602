// The reading window ("Чтение"), the program's second window: the table of
// units (a row's examples spoken one by one, each shown as it sounds) and
// four kinds of rounds of ten words (hear and choose, read and choose, where
// is the stress, type what you hear). The rounds, their choices, judgements
// and reviews are the practice session's (practice/Session.h); the window
// shows what it reports and speaks the words, decoded ahead for each round
// (sound/SpeechCache.h). Nothing of it exists until the alphabet window opens
// it (F7 or its button). It works with the keyboard alone: Tab and the arrows
// move a frame, Enter and Space press, digits choose, Escape ends a round or
// closes the window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "alphabet/FocusFrame.h"
#include "alphabet/PracticeControls.h"
#include "alphabet/ReadingControls.h"
#include "letters/GreekTyping.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Label.h"
#include "platform/controls/Timer.h"
#include "practice/Session.h"
#include "sound/SpeechCache.h"

namespace alphabet {

class TReadingForm : public platform::TForm {
public:
    explicit TReadingForm(platform::TComponent* owner);
    // Forgets itself as ReadingForm.
    ~TReadingForm() override;
    std::string ClassName() const override { return "TReadingForm"; }

    // Takes the session's tables (read at the first opening), shows the
    // window and brings it to the front. The session outlives the window.
    void Open(practice::TPracticeSession& session);

    // Made by FormCreate; owned by the window.
    std::array<TPushButton*, practice::ReadingKindCount> RoundButtons{};
    platform::TLabel* ScoreLabel = nullptr;
    TUnitTable* Table = nullptr;
    platform::TLabel* PromptLabel = nullptr;
    platform::TLabel* ShownLabel = nullptr;     // read: the word to read
    std::vector<TChoiceButton*> Choices;         // as many shown as the question has
    TTypedField* TypedField = nullptr;           // type: the answer
    TTypedField* ExpectedField = nullptr;        // type: the word, once judged
    platform::TLabel* FeedbackLabel = nullptr;
    platform::TLabel* WordLabel = nullptr;       // the word sounding or answered
    platform::TLabel* HintLabel = nullptr;
    TFocusFrame* FocusFrame = nullptr;
    platform::TTimer* PauseTimer = nullptr;      // after a chosen answer
    platform::TTimer* ExampleTimer = nullptr;    // between a unit's examples

    static constexpr std::uint32_t PauseMs = 2000;
    static constexpr std::uint32_t ExampleGapMs = 400;
    static constexpr int MostChoices = practice::TReadingRound::MostChoices;

    // A round of the kind (its running button stops it, as Escape does).
    void StartRound(practice::TReadingKind kind);
    void EndRound();
    const practice::TReadingRound* Round() const { return session_ ? session_->ReadingRound() : nullptr; }
    // Speaks the row's examples one by one.
    void PlayExamples(int row);
    // The control the keyboard's frame is on (a round button, the table, a
    // choice), or null.
    platform::TControl* Focused() const { return focused_; }

private:
    void FormCreate();
    void FormKeyDown(const platform::TKeyPress& key);
    void FormClose();
    bool RoundKey(const platform::TKeyPress& key);
    void Press(platform::TControl* control);
    void MoveFocus(int step);
    void SetFocus(platform::TControl* control);
    std::vector<platform::TControl*> FocusTargets() const;
    int Px(int design) const { return Scaling().Apply(design); }

    void ShowRoundView(bool round);
    void AskQuestion();
    void Choose(int choice);
    void SubmitTyped();
    void NextQuestion();
    void SpeakQuestion();
    void Speak(const std::string& word);
    void PlayNextExample();
    void StopExamples();
    void SetRoundCaptions();

    practice::TPracticeSession* session_ = nullptr;
    sound::TSpeechCache speech_;
    TGreekTyping typing_;
    platform::TControl* focused_ = nullptr;
    int exampleRow_ = -1;
    std::size_t exampleNext_ = 0;
};

// The reading window once opened; null before.
extern TReadingForm* ReadingForm;

}  // namespace alphabet
