/*
 * Builds and runs the reading window. FormCreate lays out its child controls and two timers, and
 * Open binds the window to a practice session whose units fill the table. A round is driven
 * through the session: StartRound starts it and AskQuestion lays out the current question. Choose
 * or SubmitTyped pass the answer back and show the report, then PauseTimer (after a choice) or
 * Enter (after a typed word) leads to NextQuestion, until the session has no more questions and
 * EndRound shows the summary. Outside a round, ExampleTimer speaks a table row's examples one
 * after another. Keyboard navigation shares focused_ through FocusTargets, MoveFocus and Press,
 * and RoundKey sees every key without Ctrl or Alt before navigation does.
 */
#include "alphabet/ReadingWindow.h"

#include <algorithm>

#include "alphabet/ReadingTexts.h"
#include "platform/backends/Backend.h"
#include "platform/core/Trace.h"
#include "sound/Feedback.h"

namespace alphabet {

using namespace platform;
using practice::TAnswerResult;
using practice::TReadingKind;

TReadingForm* ReadingForm = nullptr;

namespace {

// The window's layout at 96 pixels per inch.
constexpr int kDesignPixelsPerInch = 96;
// Design units: AskQuestion passes the choice sizes through Px when it re-lays the choices, while
// FormCreate uses these values as given.
constexpr int kWidth = 720, kHeight = 460;
// Round buttons sit side by side, 160 wide with a 6-unit gap, so button k starts at 8 + 166k and
// the third starts at 340.
constexpr int kRoundTop = 8, kRoundHeight = 28, kRoundWidth = 160, kRoundStep = 166;
constexpr TPoint kScore{676, 14};
// Right and bottom are written as left or top plus size, so Width() is 704 and Height() is 356.
constexpr TRect kTable{8, 44, 8 + 704, 44 + 356};
constexpr TPoint kPrompt{16, 52}, kShown{16, 80}, kFeedback{16, 268}, kWord{8, 408}, kHint{8, 438};
// Choices form a two-column grid with choice k in column k % 2 and row k / 2, so choice 3 sits at
// left 16 + 336 + 16 = 368 and top 140 + 60 = 200.
constexpr int kChoicesTop = 140, kChoiceHeight = 52, kChoiceWidth = 336, kChoiceStep = 60;
// Stress questions put their choices in one row instead, each sized to its syllable's text plus
// the padding.
constexpr int kSyllableHeight = 60, kSyllablePad = 32, kSyllableGap = 8;
constexpr TRect kTyped{16, 140, 16 + 688, 140 + 60}, kExpected{16, 208, 16 + 688, 208 + 48};
constexpr int kFocusMargin = 3;
// Both are derived from F1, so they depend on the function-key codes being consecutive, as
// RoundKey's F1 to F1 + 11 range also does.
constexpr TKeyCode vkF5 = vkF1 + 4, vkF7 = vkF1 + 6;

}  // namespace

// Sets only the window's properties and event hooks; the child controls are made later in
// FormCreate, so the control pointers stay null until OnCreate runs.
TReadingForm::TReadingForm(TComponent* owner) : TForm(owner) {
    Name = "ReadingForm";
    BorderStyle = TFormBorderStyle::bsDialog;
    Position = TPosition::poDesktopCenter;
    SetColor(clBtnFace);
    SetReadingFont(Font(), 9);
    SetClientSize(kWidth, kHeight);
    SetCaption(ReadingCaption);
    OnCreate = [this](TObject*) { FormCreate(); };
    OnKeyDown = [this](TObject*, const TKeyPress& key) { FormKeyDown(key); };
    OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
    ScaleForDensity(kDesignPixelsPerInch);
}

// The global is cleared only while it still names this window.
TReadingForm::~TReadingForm() {
    if (ReadingForm == this) ReadingForm = nullptr;
}

// Each child control is owned by the window; the label helper gives a label its font and an empty
// caption. ShowRoundView(false) at the end leaves the table as the first view.
void TReadingForm::FormCreate() {
    const auto label = [this](TPoint at, int points, TFontStyles style, TColor colour) {
        auto* l = new TLabel(this);
        l->SetParent(this);
        l->SetLeft(at.X);
        l->SetTop(at.Y);
        SetReadingFont(l->Font(), points, style, colour);
        l->SetCaption("");
        return l;
    };
    // One button per round kind; a click goes to StartRound, which also stops the kind that is
    // running.
    for (int k = 0; k < practice::ReadingKindCount; ++k) {
        auto* b = new TPushButton(this);
        b->SetParent(this);
        b->SetBounds(8 + k * kRoundStep, kRoundTop, kRoundWidth, kRoundHeight);
        SetReadingFont(b->Font(), 9);
        const auto kind = static_cast<TReadingKind>(k);
        b->SetCaption(RoundCaption(kind));
        b->OnClick = [this, kind](TObject*) { StartRound(kind); };
        RoundButtons[k] = b;
    }
    ScoreLabel = label(kScore, 10, fsBold, clMaroon);

    Table = new TUnitTable(this, Scaling());
    Table->SetParent(this);
    Table->SetBounds(kTable.Left, kTable.Top, kTable.Width(), kTable.Height());
    // A click moves the keyboard focus onto the table before sounding the row, so the arrow keys
    // then move within the table.
    Table->OnRowClick = [this](int row) {
        SetFocus(Table);
        PlayExamples(row);
    };

    PromptLabel = label(kPrompt, 11, 0, clBlack);
    ShownLabel = label(kShown, 26, fsBold, clMaroon);
    // MostChoices buttons are built once and reused; AskQuestion shows only as many as the
    // question has and re-sets their fonts and bounds.
    for (int k = 0; k < MostChoices; ++k) {
        auto* c = new TChoiceButton(this);
        c->SetParent(this);
        c->SetBounds(16 + (k % 2) * (kChoiceWidth + 16), kChoicesTop + (k / 2) * kChoiceStep, kChoiceWidth,
                     kChoiceHeight);
        SetReadingFont(c->Font(), 16);
        c->OnClick = [this, k](TObject*) { Choose(k); };
        Choices.push_back(c);
    }
    TypedField = new TTypedField(this);
    TypedField->SetParent(this);
    TypedField->SetBounds(kTyped.Left, kTyped.Top, kTyped.Width(), kTyped.Height());
    SetReadingFont(TypedField->Font(), 24);
    ExpectedField = new TTypedField(this);
    ExpectedField->SetParent(this);
    ExpectedField->SetBounds(kExpected.Left, kExpected.Top, kExpected.Width(), kExpected.Height());
    SetReadingFont(ExpectedField->Font(), 20);
    FeedbackLabel = label(kFeedback, 11, 0, clMaroon);
    WordLabel = label(kWord, 14, 0, clMaroon);
    HintLabel = label(kHint, 8, 0, RGB(0x40, 0x40, 0x40));

    FocusFrame = new TFocusFrame(this);
    FocusFrame->SetParent(this);

    // Choose enables PauseTimer after a final answer, and NextQuestion disables it first, so it
    // fires once per answer.
    PauseTimer = new TTimer(this);
    PauseTimer->SetInterval(PauseMs);
    PauseTimer->OnTimer = [this](TObject*) { NextQuestion(); };
    // The interval is set anew for each example in PlayNextExample.
    ExampleTimer = new TTimer(this);
    ExampleTimer->OnTimer = [this](TObject*) { PlayNextExample(); };
    ShowRoundView(false);
}

// The table is reloaded only for a different session; reopening with the same session just brings
// the window forward and keeps its selection and focus.
void TReadingForm::Open(practice::TPracticeSession& session) {
    if (session_ != &session) {
        session_ = &session;
        const practice::TReadingContent& content = session.ReadingContent();
        std::vector<const practice::TReadingUnit*> units;
        // The table gets pointers into the session's units, not copies, so they are valid only
        // while that content lives.
        for (const practice::TReadingUnit& unit : content.Units()) units.push_back(&unit);
        Table->SetUnits(std::move(units));
        const auto& problems = content.Problems();
        // The hint gives the number of damaged rows and the first of them, or the idle hint when
        // there are none.
        HintLabel->SetCaption(problems.empty() ? ReadingIdleHint : ProblemsText(problems.size(), problems.front()));
        SetFocus(Table);
    }
    BringToFront();
}

// --- the keyboard -----------------------------------------------------------------------------------

std::vector<TControl*> TReadingForm::FocusTargets() const {
    // Round buttons come first, in kind order. After them comes the table when no round runs, or
    // else the visible choices and the typed field. Tab follows this order.
    std::vector<TControl*> targets(RoundButtons.begin(), RoundButtons.end());
    if (Round() == nullptr) {
        targets.push_back(Table);
        return targets;
    }
    for (TChoiceButton* c : Choices)
        if (c->Visible()) targets.push_back(c);
    if (TypedField->Visible()) targets.push_back(TypedField);
    return targets;
}

void TReadingForm::SetFocus(TControl* control) {
    focused_ = control;
    Table->SetFocused(control == Table);
    if (control == nullptr || control == Table) FocusFrame->SetVisible(false);
    else FocusFrame->Surround(*control, Px(kFocusMargin));
}

void TReadingForm::MoveFocus(int step) {
    const std::vector<TControl*> targets = FocusTargets();
    const auto at = std::find(targets.begin(), targets.end(), focused_);
    const int count = static_cast<int>(targets.size());
    // When focus is on no listed target (null, or a control since hidden), a forward step starts
    // from -1 and picks the first target, and a back step starts from 0 and picks the last. The
    // double modulo keeps negatives in range: with 5 targets, -1 becomes ((-1 % 5) + 5) % 5 = 4.
    const int from = at == targets.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - targets.begin());
    SetFocus(targets[static_cast<std::size_t>(((from + step) % count + count) % count)]);
}

void TReadingForm::Press(TControl* control) {
    if (control == Table) return PlayExamples(Table->Selected());
    if (control == TypedField) {
        // Enter checks the word, and once it is judged goes on.
        if (Round() == nullptr) return;
        // Once the word is judged the round waits, and Enter goes on to the next question instead
        // of submitting again.
        if (Round()->Waiting()) return NextQuestion();
        return SubmitTyped();
    }
    for (int k = 0; k < practice::ReadingKindCount; ++k)
        if (control == RoundButtons[k]) return StartRound(static_cast<TReadingKind>(k));
    for (int k = 0; k < MostChoices; ++k)
        if (control == Choices[k]) return Choose(k);
}

// Any chord with Ctrl or Alt is ignored. RoundKey goes first, so in a typing round the letters,
// Enter and Space reach the typed word before navigation.
void TReadingForm::FormKeyDown(const TKeyPress& key) {
    if (key.shift & (ssCtrl | ssAlt)) return;
    if (RoundKey(key)) return;
    const bool onTable = focused_ == Table;
    switch (key.key) {
    case vkTab: MoveFocus(key.shift & ssShift ? -1 : 1); break;
    case vkLeft: MoveFocus(-1); break;
    case vkRight: MoveFocus(1); break;
    // With the table focused, Up and Down move its selection; elsewhere they act like Left and
    // Right.
    case vkUp:
        if (onTable) Table->Select(Table->Selected() - 1);
        else MoveFocus(-1);
        break;
    case vkDown:
        if (onTable) Table->Select(Table->Selected() + 1);
        else MoveFocus(1);
        break;
    // Page Up and Page Down move by one screenful of rows and do nothing when the table lacks
    // focus.
    case vkPrior:
        if (onTable) Table->Select(Table->Selected() - Table->VisibleRows());
        break;
    case vkNext:
        if (onTable) Table->Select(Table->Selected() + Table->VisibleRows());
        break;
    case vkHome:
        if (onTable) Table->Select(0);
        break;
    case vkEnd:
        if (onTable) Table->Select(Table->RowCount() - 1);
        break;
    case vkReturn:
    case vkSpace: Press(focused_); break;
    case vkF5: SpeakQuestion(); break;
    case vkF7: Close(); break;
    // Escape closes the innermost activity: a running round first, then sounding examples, and
    // only then the window.
    case vkEscape:
        if (Round() != nullptr) EndRound();
        else if (exampleRow_ >= 0) StopExamples();
        else Close();
        break;
    case vkF1:
        if (TBackend* backend = Backend())
            backend->ShowMessageBox(ReadingHelpCaption, ReadingHelpText, TMessageBoxIcon::mbiInformation, Window());
        break;
    default: break;
    }
}

// A round's own keys: the typed word's letters and Enter; a digit for a choice.
bool TReadingForm::RoundKey(const TKeyPress& key) {
    // Returns true when it used the key, so FormKeyDown goes no further.
    const practice::TReadingRound* round = Round();
    if (round == nullptr) return false;
    if (round->Kind() == TReadingKind::rkType) {
        if (key.key == vkReturn || key.key == vkSpace) {
            // A round button in the frame takes them, as anywhere.
            if (focused_ != TypedField && focused_ != nullptr) return false;
            Press(TypedField);
            return true;
        }
        // After judgement, and for Tab, Escape and F1 to F12, the key falls through to navigation;
        // otherwise typing_ decides whether it takes the key.
        if (round->Waiting() || key.key == vkTab || key.key == vkEscape || (key.key >= vkF1 && key.key <= vkF1 + 11))
            return false;
        if (!typing_.Key(key)) return false;
        // The field is redrawn from typing_'s text and its MarkPending state.
        TypedField->SetTyping(typing_.Text(), typing_.MarkPending());
        return true;
    }
    const int choices = round->Question() ? static_cast<int>(round->Question()->Choices.size()) : 0;
    // Digits from 1 to the choice count pick a choice: with 4 choices, '1' to '4' map to 0 to 3
    // and '5' falls through. Choose also ignores disabled choices.
    if (key.key < '1' || key.key >= '1' + choices) return false;
    Choose(key.key - '1');
    return true;
}

// --- rounds ---------------------------------------------------------------------------------------

void TReadingForm::ShowRoundView(bool round) {
    // Only the table and the round labels follow the flag; this method hides the shown word, the
    // choices and both typed fields, and AskQuestion reveals those a question needs.
    Table->SetVisible(!round);
    PromptLabel->SetVisible(round);
    ShownLabel->SetVisible(false);
    for (TChoiceButton* c : Choices) c->SetVisible(false);
    TypedField->SetVisible(false);
    ExpectedField->SetVisible(false);
    FeedbackLabel->SetVisible(round);
    ScoreLabel->SetVisible(true);
}

void TReadingForm::SetRoundCaptions() {
    for (int k = 0; k < practice::ReadingKindCount; ++k) {
        const auto kind = static_cast<TReadingKind>(k);
        // A button reads the stop caption only while its own kind runs.
        const bool running = Round() != nullptr && Round()->Kind() == kind;
        RoundButtons[k]->SetCaption(running ? StopReadingCaption : RoundCaption(kind));
    }
}

void TReadingForm::StartRound(TReadingKind kind) {
    if (session_ == nullptr) return;
    const bool same = Round() != nullptr && Round()->Kind() == kind;
    // EndRound runs before the check, so the running round's button stops it and returns, and any
    // other kind replaces the current round.
    EndRound();
    if (same) return;
    // Sounding examples stop so that they don't talk over the round.
    StopExamples();
    // If the session refuses, the window stays in its idle view.
    if (!session_->StartReadingRound(kind)) return;
    // Every word of the round decoded now, so that each sounds at once.
    speech_.KeepOnly(Round()->Words());
    SetRoundCaptions();
    ShowRoundView(true);
    HintLabel->SetCaption("");
    AskQuestion();
}

void TReadingForm::EndRound() {
    if (Round() == nullptr) return;
    // Disabled first so that a pending pause cannot call NextQuestion after the round has ended.
    PauseTimer->SetEnabled(false);
    const auto summary = session_->EndReadingRound();
    ShowRoundView(false);
    SetRoundCaptions();
    // The summary's kind indexes the round buttons, so focus returns to the button of the round
    // that ended.
    const int kind = static_cast<int>(summary->Kind);
    ScoreLabel->SetCaption(std::to_string(summary->Score) + " / " + std::to_string(summary->Questions));
    HintLabel->SetCaption(summary->Completed ? ReadingResultText(summary->Score, summary->Questions)
                                             : ReadingIdleHint);
    WordLabel->SetCaption("");
    SetFocus(RoundButtons[kind]);
}

void TReadingForm::AskQuestion() {
    // Needs a round with a current question; StartRound and NextQuestion call this only after the
    // session reports success.
    const practice::TReadingRound& round = *Round();
    const practice::TReadingQuestion& q = *round.Question();
    ScoreLabel->SetCaption(std::to_string(round.Score()) + " / " + std::to_string(round.QuestionCount()));
    PromptLabel->SetCaption(std::to_string(round.Number()) + ". " + PromptText(q.Kind));
    FeedbackLabel->SetCaption("");
    WordLabel->SetCaption("");
    ShownLabel->SetCaption(q.Shown);
    ShownLabel->SetVisible(q.Kind == TReadingKind::rkRead);
    for (int k = 0; k < MostChoices; ++k) {
        TChoiceButton* c = Choices[k];
        const bool used = k < static_cast<int>(q.Choices.size());
        c->SetMark(TChoiceButton::TMark::cmNone);
        // Every choice is re-enabled, because a try-again answer disabled the wrong ones.
        c->SetEnabled(true);
        c->SetVisible(used);
        if (!used) continue;
        c->SetCaption(std::to_string(k + 1) + "   " + q.Choices[k]);
        if (q.Kind == TReadingKind::rkStress) {
            // The word's syllables side by side, each as wide as it needs.
            SetReadingFont(c->Font(), 24);
            c->SetCaption(q.Choices[k]);
            TCanvas measure;
            measure.Font().Assign(c->Font());
            // Each syllable starts Px(8) after the previous button's right edge, and its width is
            // the text width at 24 points plus Px(32); unlike the grid, its caption carries no
            // number.
            const int left = k == 0 ? Px(16) : Choices[k - 1]->Left() + Choices[k - 1]->Width() + Px(kSyllableGap);
            c->SetBounds(left, Px(kChoicesTop), measure.TextWidth(q.Choices[k]) + Px(kSyllablePad), Px(kSyllableHeight));
        } else {
            // Other kinds restore the 16-point font and the grid bounds, which a previous stress
            // question may have changed.
            SetReadingFont(c->Font(), 16);
            c->SetBounds(Px(16 + (k % 2) * (kChoiceWidth + 16)), Px(kChoicesTop + (k / 2) * kChoiceStep),
                         Px(kChoiceWidth), Px(kChoiceHeight));
        }
    }
    const bool typing = q.Kind == TReadingKind::rkType;
    typing_.Clear();
    TypedField->Clear();
    TypedField->SetVisible(typing);
    ExpectedField->SetVisible(false);
    // Focus goes to the typed field or to the first choice, so the keyboard is ready to answer.
    SetFocus(typing ? static_cast<TControl*>(TypedField) : Choices[0]);
    if (Tracing())
        Trace("question " + std::to_string(round.Number()) + " " + q.Item + " word " + q.Word->Word + " right " +
              (q.Right >= 0 ? std::to_string(q.Right + 1) + " of " + std::to_string(q.Choices.size()) : "-"));
    // A read question is not spoken up front, since hearing it would give the answer away.
    if (q.Kind != TReadingKind::rkRead) SpeakQuestion();
}

void TReadingForm::SpeakQuestion() {
    const practice::TReadingRound* round = Round();
    if (round == nullptr || round->Question() == nullptr) return;
    // A word to read is heard only once it is answered.
    if (round->Kind() == TReadingKind::rkRead && !round->Waiting()) return;
    Speak(round->Question()->Word->Word);
}

void TReadingForm::Choose(int choice) {
    // A choice already marked wrong is no answer again.
    if (Round() == nullptr || choice < 0 || choice >= MostChoices || !Choices[choice]->Enabled()) return;
    // The question is copied by value before the answer goes to the session, and its Right and
    // Word are then read from this copy.
    const practice::TReadingQuestion q = *Round()->Question();
    const practice::TReadingAnswer answer = session_->ChooseReading(choice);
    if (!answer.Taken) return;
    // The question stays: the wrong choice is marked and disabled. A read question plays the
    // wrong-answer sound, and the other kinds speak the word again.
    if (answer.Result == TAnswerResult::arTryAgain) {
        Choices[choice]->SetMark(TChoiceButton::TMark::cmWrong);
        Choices[choice]->SetEnabled(false);
        FeedbackLabel->SetCaption(TryAgainText);
        if (q.Kind == TReadingKind::rkRead) sound::PlayFeedback(sound::TFeedback::fbWrong);
        else SpeakQuestion();
        return;
    }
    // On a miss the chosen button is marked wrong; in either case the right one is marked right.
    if (answer.Result == TAnswerResult::arMissed) Choices[choice]->SetMark(TChoiceButton::TMark::cmWrong);
    Choices[q.Right]->SetMark(TChoiceButton::TMark::cmRight);
    FeedbackLabel->SetCaption(answer.Result == TAnswerResult::arRight ? RightText : MissedText);
    WordLabel->SetCaption(WordLine(*q.Word));
    ScoreLabel->SetCaption(std::to_string(Round()->Score()) + " / " + std::to_string(Round()->QuestionCount()));
    SpeakQuestion();
    // After PauseMs (2000 ms) the timer moves on to the next question.
    PauseTimer->SetEnabled(true);
}

void TReadingForm::SubmitTyped() {
    const practice::TReadingQuestion q = *Round()->Question();
    const practice::TReadingAnswer answer = session_->TypeReading(typing_.Text());
    // If the answer is not taken or has no judgement, the field stays as typed and can still be
    // edited.
    if (!answer.Taken || !answer.Typed) return;
    // Both fields show the same judgement; the second argument sets ExpectedField apart as the
    // word expected.
    TypedField->SetJudged(*answer.Typed, false);
    ExpectedField->SetJudged(*answer.Typed, true);
    ExpectedField->SetVisible(true);
    FeedbackLabel->SetCaption(TypedResultText(*answer.Typed));
    WordLabel->SetCaption(WordLine(*q.Word));
    ScoreLabel->SetCaption(std::to_string(Round()->Score()) + " / " + std::to_string(Round()->QuestionCount()));
    SpeakQuestion();
}

void TReadingForm::NextQuestion() {
    PauseTimer->SetEnabled(false);
    if (Round() == nullptr) return;
    // When the session has no further question, the round ends and its summary shows.
    if (!session_->NextReadingQuestion()) return EndRound();
    AskQuestion();
}

// --- the table's examples -------------------------------------------------------------------------

void TReadingForm::PlayExamples(int row) {
    // Ignored during a round and for rows outside the table. A new row replaces examples already
    // sounding, because exampleRow_ and exampleNext_ start over.
    if (session_ == nullptr || row < 0 || row >= Table->RowCount() || Round() != nullptr) return;
    const practice::TReadingUnit& unit = session_->ReadingContent().Units()[static_cast<std::size_t>(row)];
    // As with a round's words, only the row's examples are kept ready in the cache.
    speech_.KeepOnly(unit.Examples);
    exampleRow_ = row;
    exampleNext_ = 0;
    Table->SetSounding(row);
    PlayNextExample();
}

void TReadingForm::PlayNextExample() {
    // Each call speaks one example and re-arms the timer for the clip's length plus ExampleGapMs:
    // a 900 ms clip waits 1300 ms. When the list is used up, the examples stop and the row's
    // highlight clears.
    ExampleTimer->SetEnabled(false);
    // StopExamples sets -1, so a late tick does nothing.
    if (exampleRow_ < 0) return;
    const practice::TReadingContent& content = session_->ReadingContent();
    const practice::TReadingUnit& unit = content.Units()[static_cast<std::size_t>(exampleRow_)];
    if (exampleNext_ >= unit.Examples.size()) return StopExamples();
    const std::string& word = unit.Examples[exampleNext_++];
    const practice::TReadingWord* entry = content.FindWord(word);
    // A word found in the content shows its full line; otherwise only its spelling shows.
    WordLabel->SetCaption(entry ? WordLine(*entry) : word);
    const auto clip = speech_.Get(word);
    Speak(word);
    // Without a clip only the gap is waited.
    ExampleTimer->SetInterval((clip ? clip->DurationMs() : 0) + ExampleGapMs);
    ExampleTimer->SetEnabled(true);
}

void TReadingForm::Speak(const std::string& word) {
    // The trace is written only when playback started.
    if (speech_.Play(word)) Trace("sounding " + word);
}

void TReadingForm::StopExamples() {
    ExampleTimer->SetEnabled(false);
    // -1 means no examples are sounding; Escape and PlayNextExample test for it.
    exampleRow_ = -1;
    Table->SetSounding(-1);
}

void TReadingForm::FormClose() {
    // Ends the round and the examples, so nothing sounds or fires behind the closed window.
    EndRound();
    StopExamples();
    WordLabel->SetCaption("");
}

}  // namespace alphabet
