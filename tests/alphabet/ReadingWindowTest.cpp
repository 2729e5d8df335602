// The reading window on the headless backend, in virtual time: nothing of it
// before F7; F7 or the book button opens one window with the table; a row's
// examples sounding one by one, each shown as it sounds; rounds played by
// keys alone (digits, arrows, Tab, Enter, Escape) with what each answer shows,
// speaks and reviews; a word typed on the Greek layout with its dead key;
// twice the density; damaged tables told in the window, which still works.
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "alphabet/ProgressWindow.h"
#include "alphabet/ReadingTexts.h"
#include "alphabet/ReadingWindow.h"
#include "alphabet/RecallColour.h"
#include "letters/AnimationFiles.h"
#include "platform/core/TimeSource.h"
#include "practice/GreekSpelling.h"
#include "sound/SpeechFile.h"
#include "tests/alphabet/AlphabetWindow.h"

using namespace platform;
using namespace alphabettest;
using alphabet::ReadingForm;
using alphabet::TChoiceButton;
using practice::TReadingKind;

namespace {

const fs::path kReading = fs::path(LIRVANE_SOURCE_DIR) / "assets" / "reading";
constexpr TKeyCode vkF7 = vkF1 + 6;
// The book button on the alphabet window: (136, 107), 14 x 22.
constexpr TPoint kBookButton{136 + 7, 107 + 11};

class ReadingWindow : public AlphabetWindow {
protected:
    void SetUp() override {
        SetTimeSource(&clock);
        AlphabetWindow::SetUp();
        fs::create_directory("assets");
        if (readingFolder) readingFolder();
        else fs::create_directory_symlink(kReading, "assets/reading");
        ShowWindow();
    }
    void TearDown() override {
        AlphabetWindow::TearDown();
        EXPECT_EQ(ReadingForm, nullptr);
        SetTimeSource(nullptr);
    }

    void Key(TForm& to, TKeyCode code, TShiftState shift = 0, TKeyCode place = 0, const std::string& text = {}) {
        backend->PostEvent({.kind = TEventKind::evKeyDown, .window = to.Window()->Id(), .shift = shift, .key = code,
                            .text = text, .physicalKey = place});
        backend->PostEvent({.kind = TEventKind::evKeyUp, .window = to.Window()->Id(), .shift = shift, .key = code,
                            .physicalKey = place});
        HandleQueued();
    }
    void Key(TKeyCode code, TShiftState shift = 0) { Key(*ReadingForm, code, shift); }
    void OpenWithF7() {
        Key(*form, vkF7);
        ASSERT_NE(ReadingForm, nullptr);
    }
    void Wait(std::uint32_t ms) {
        clock.Advance(ms);
        HandleQueued();
    }
    const practice::TReadingQuestion& Question() const { return *ReadingForm->Round()->Question(); }

    // The words heard since the last look, told by their decoded recordings.
    std::vector<std::string> HeardWords() {
        std::vector<std::string> words;
        const auto started = recorder->Started();
        for (std::size_t k = soundsSeen; k < started.size(); ++k) {
            const auto& known = Recordings();
            const auto found = known.find(started[k].Clip->Samples);
            words.push_back(found == known.end() ? "not a word" : found->second);
        }
        soundsSeen = started.size();
        return words;
    }
    // Every word's recording decoded, once for all the tests.
    static const std::map<std::vector<std::uint8_t>, std::string>& Recordings() {
        static const auto all = [] {
            std::map<std::vector<std::uint8_t>, std::string> decoded;
            for (const auto& entry : fs::directory_iterator(kReading / "speech"))
                decoded.emplace(sound::LoadSpeech(entry.path().string())->Samples, entry.path().stem().string());
            return decoded;
        }();
        return all;
    }
    static std::uint32_t DurationMs(const std::string& word) {
        return sound::LoadSpeech((kReading / "speech" / (word + ".opus")).string())->DurationMs();
    }
    std::string Caption(const TLabel* label) const { return label->Visible() ? label->Caption() : "hidden"; }
    std::string Log() const {
        std::ifstream in("data/lirvane/progress.txt");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The Greek layout's key presses for a word: a letter's key types it, the
    // dead key right of L (typing nothing) gives the next vowel its mark.
    void TypeGreek(const std::string& word) {
        for (const practice::TGreekLetter& letter : practice::SplitGreek(word)) {
            practice::TGreekLetter plain = letter;
            plain.Tonos = false;
            if (letter.Tonos) Key(*ReadingForm, 0, 0, ';', "");
            Key(*ReadingForm, 0, 0, 'A', practice::LetterText(plain));
        }
    }

    TVirtualClock clock{1000};
    std::function<void()> readingFolder;
};

TEST_F(ReadingWindow, F7OrTheBookButtonOpensOneWindowWithTheTable) {
    EXPECT_EQ(ReadingForm, nullptr);
    OpenWithF7();
    alphabet::TReadingForm* opened = ReadingForm;
    EXPECT_TRUE(opened->Visible());
    EXPECT_EQ(static_cast<THeadlessWindow*>(opened->Window())->title, "Чтение");
    EXPECT_EQ(opened->ClientWidth(), 720);
    EXPECT_EQ(opened->ClientHeight(), 460);
    EXPECT_EQ(opened->Table->RowCount(), 22);
    EXPECT_EQ(opened->Focused(), opened->Table);
    EXPECT_EQ(opened->HintLabel->Caption(), alphabet::ReadingIdleHint);
    // F1 lists its keys.
    Key(vkF1);
    EXPECT_EQ(NewBoxes(), std::vector<std::string>{alphabet::ReadingHelpCaption + ": " + alphabet::ReadingHelpText});
    // Escape closes it; the book button opens the same window again; F7 in it closes it.
    Key(vkEscape);
    EXPECT_FALSE(opened->Visible());
    Post(TEventKind::evMouseDown, kBookButton);
    Post(TEventKind::evMouseUp, kBookButton);
    HandleQueued();
    EXPECT_EQ(ReadingForm, opened);
    EXPECT_TRUE(opened->Visible());
    Key(vkF7);
    EXPECT_FALSE(opened->Visible());
    Key(*form, vkF7);
    EXPECT_TRUE(opened->Visible());
}

TEST_F(ReadingWindow, ARowsExamplesSoundOneByOneEachShownAsItSounds) {
    OpenWithF7();
    const auto& units = ReadingForm->Table;
    Key(vkDown);
    EXPECT_EQ(units->Selected(), 1);
    Key(vkReturn);
    // ει: είναι εκεί κλειδί είκοσι σχολείο.
    const std::vector<std::string> examples = {"είναι", "εκεί", "κλειδί", "είκοσι", "σχολείο"};
    for (const std::string& word : examples) {
        EXPECT_EQ(HeardWords(), std::vector<std::string>{word});
        EXPECT_EQ(ReadingForm->WordLabel->Caption().substr(0, word.size()), word);
        Wait(DurationMs(word) + alphabet::TReadingForm::ExampleGapMs);
    }
    EXPECT_TRUE(HeardWords().empty());
    // A click on a row plays its examples; Escape stops them.
    const TRect row = units->RowRect(0);
    const TPoint at{units->Left() + row.Left + 20, units->Top() + row.Top + 10};
    backend->PostEvent({TEventKind::evMouseDown, ReadingForm->Window()->Id(), at.X, at.Y});
    backend->PostEvent({TEventKind::evMouseUp, ReadingForm->Window()->Id(), at.X, at.Y});
    HandleQueued();
    EXPECT_EQ(HeardWords(), std::vector<std::string>{"και"});
    Key(vkEscape);
    Wait(5000);
    EXPECT_TRUE(HeardWords().empty());
    EXPECT_TRUE(ReadingForm->Visible());
}

// A screen reader reads every row of the table as a button and clicks it as the mouse does.
TEST_F(ReadingWindow, TheTablesRowsReadAsButtonsAndTheirClickPlaysTheExamples) {
    OpenWithF7();
    const auto& units = ReadingForm->Table;
    ASSERT_GT(units->RowCount(), 1);
    EXPECT_EQ(units->AccessiblePartCount(), units->RowCount());
    platform::TAccessibleNode row;
    units->DescribeAccessiblePart(1, row);
    EXPECT_EQ(row.role, platform::TAccessibleRole::arPushButton);
    EXPECT_EQ(row.name.rfind("ει — [i] — ", 0), 0u) << row.name;
    EXPECT_FALSE(row.description.empty());
    EXPECT_TRUE(row.clickable);
    units->ClickAccessiblePart(0);
    EXPECT_EQ(units->Selected(), 0);
    EXPECT_EQ(HeardWords(), std::vector<std::string>{"και"});
}

TEST_F(ReadingWindow, AHearRoundByKeysShowsSpeaksAndReviewsEachAnswer) {
    OpenWithF7();
    Key(vkTab);
    EXPECT_EQ(ReadingForm->Focused(), ReadingForm->RoundButtons[0]);
    Key(vkReturn);
    ASSERT_NE(ReadingForm->Round(), nullptr);
    EXPECT_FALSE(ReadingForm->Table->Visible());
    EXPECT_EQ(ReadingForm->RoundButtons[0]->Caption(), alphabet::StopReadingCaption);

    // 1: right at once, by its digit.
    const practice::TReadingWord& first = *Question().Word;
    std::string word = first.Word;
    EXPECT_EQ(HeardWords(), std::vector<std::string>{word});
    EXPECT_EQ(Question().Choices.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(ReadingForm->Choices[k]->Visible());
    int right = Question().Right;
    Key('1' + right);
    EXPECT_EQ(ReadingForm->FeedbackLabel->Caption(), alphabet::RightText);
    EXPECT_EQ(ReadingForm->Choices[right]->Mark(), alphabet::TChoiceButton::TMark::cmRight);
    EXPECT_EQ(HeardWords(), std::vector<std::string>{word});
    EXPECT_EQ(Caption(ReadingForm->ScoreLabel), "1 / 10");
    EXPECT_NE(Log().find(" word:" + word + ":hear 3 "), std::string::npos) << Log();

    // 2: a wrong one by the arrows and Enter (heard again), then the right one.
    Wait(alphabet::TReadingForm::PauseMs);
    word = Question().Word->Word;
    right = Question().Right;
    EXPECT_EQ(HeardWords(), std::vector<std::string>{word});
    EXPECT_EQ(ReadingForm->Focused(), ReadingForm->Choices[0]);
    if (right == 0) Key(vkRight);
    const int wrong = right == 0 ? 1 : 0;
    Key(vkReturn);
    EXPECT_EQ(ReadingForm->FeedbackLabel->Caption(), alphabet::TryAgainText);
    EXPECT_EQ(ReadingForm->Choices[wrong]->Mark(), alphabet::TChoiceButton::TMark::cmWrong);
    EXPECT_EQ(HeardWords(), std::vector<std::string>{word});
    // The wrong one again is no answer.
    Key('1' + wrong);
    EXPECT_EQ(ReadingForm->FeedbackLabel->Caption(), alphabet::TryAgainText);
    Key('1' + right);
    EXPECT_NE(Log().find(" word:" + word + ":hear 2 "), std::string::npos) << Log();
    EXPECT_EQ(Caption(ReadingForm->ScoreLabel), "1 / 10");

    // Escape ends the round; the table is back, the frame on the round's button.
    Wait(alphabet::TReadingForm::PauseMs);
    Key(vkEscape);
    EXPECT_EQ(ReadingForm->Round(), nullptr);
    EXPECT_TRUE(ReadingForm->Table->Visible());
    EXPECT_EQ(ReadingForm->Focused(), ReadingForm->RoundButtons[0]);
    EXPECT_EQ(ReadingForm->RoundButtons[0]->Caption(), alphabet::RoundCaption(TReadingKind::rkHear));

    // F9: the progress window's units between the letters and the days, the
    // first word's heard in colour, none typed.
    Key(*form, vkF1 + 8);
    const alphabet::TProgressWindow* progress = form->ProgressWindow;
    ASSERT_NE(progress, nullptr);
    const auto& units = progress->Figures().units;
    ASSERT_EQ(static_cast<int>(units.size()), ReadingForm->Table->RowCount());
    const TRect lastUnit = progress->UnitCellRect(static_cast<int>(units.size()) - 1, TReadingKind::rkType);
    EXPECT_LE(lastUnit.Right, progress->ClientWidth());
    EXPECT_GT(progress->UnitCellRect(0, TReadingKind::rkHear).Top,
              progress->CellRect(0, practice::TSkill::skWrite).Bottom);
    EXPECT_LT(lastUnit.Bottom, progress->ComingColumn(0).Top);
    ASSERT_FALSE(first.Units.empty());
    const auto at = std::find_if(units.begin(), units.end(), [&](const auto& c) { return c.id == first.Units[0]; });
    ASSERT_NE(at, units.end());
    const int unit = static_cast<int>(at - units.begin());
    const auto inside = [&](TReadingKind kind) {
        const TRect r = progress->UnitCellRect(unit, kind);
        return progress->BackBuffer().Pixel(r.Left + 2, r.Top + 2);
    };
    ASSERT_TRUE(at->kinds[0].asked);
    EXPECT_EQ(inside(TReadingKind::rkHear), alphabet::RecallColour(at->kinds[0].recall));
    EXPECT_EQ(inside(TReadingKind::rkType), clWhite);
}

TEST_F(ReadingWindow, EachKindOfRoundIsPlayedToItsEndByKeys) {
    OpenWithF7();
    for (int kind = 0; kind < practice::ReadingKindCount; ++kind) {
        SCOPED_TRACE(kind);
        Key(vkTab);
        Key(vkReturn);
        ASSERT_NE(ReadingForm->Round(), nullptr);
        ASSERT_EQ(static_cast<int>(ReadingForm->Round()->Kind()), kind);
        for (int n = 1; n <= 10; ++n) {
            const std::string word = Question().Word->Word, item = Question().Item;
            if (kind == static_cast<int>(TReadingKind::rkType)) {
                EXPECT_EQ(ReadingForm->Focused(), ReadingForm->TypedField);
                TypeGreek(word);
                Key(vkReturn);
                EXPECT_TRUE(ReadingForm->ExpectedField->Visible());
                Key(vkReturn);
            } else {
                Key('1' + Question().Right);
                Wait(alphabet::TReadingForm::PauseMs);
            }
            EXPECT_NE(Log().find(" " + item + " 3 "), std::string::npos) << item;
        }
        EXPECT_EQ(ReadingForm->Round(), nullptr);
        EXPECT_EQ(ReadingForm->HintLabel->Caption(), alphabet::ReadingResultText(10, 10));
        EXPECT_EQ(ReadingForm->Focused(), ReadingForm->RoundButtons[kind]);
    }
}

TEST_F(ReadingWindow, ATypedWordIsJudgedInColourWithItsMarkApart) {
    OpenWithF7();
    ReadingForm->StartRound(TReadingKind::rkType);
    const std::string word = Question().Word->Word;
    // The word without its mark: the letters right, the mark missing.
    const practice::TGreekWord spelling = practice::SplitGreek(word);
    const practice::TGreekWord unmarked = practice::WithStressOn(spelling, practice::Nuclei(spelling), -1);
    TypeGreek(practice::JoinGreek(unmarked));
    // Backspace takes the last letter back: typed again, then checked.
    Key(vkBack);
    EXPECT_FALSE(ReadingForm->Round()->Waiting());
    TypeGreek(practice::LetterText(unmarked.back()));
    Key(vkReturn);
    ASSERT_TRUE(ReadingForm->Round()->Waiting());
    const bool marked = practice::StressedNucleus(spelling, practice::Nuclei(spelling)) >= 0;
    EXPECT_EQ(ReadingForm->FeedbackLabel->Caption().rfind(marked ? "Буквы верны; ударение не поставлено" : "Буквы верны", 0),
              0u);
    EXPECT_NE(Log().find(" word:" + word + ":type " + (marked ? "2 " : "3 ")), std::string::npos) << Log();
    // The field shows the answer's letters in the right colour.
    const TRect field = ReadingForm->TypedField->BoundsRect();
    bool green = false, red = false;
    for (int y = field.Top; y < field.Bottom; ++y)
        for (int x = field.Left; x < field.Right; ++x) {
            green = green || ReadingForm->BackBuffer().Pixel(x, y) == alphabet::TTypedField::RightColour;
            red = red || ReadingForm->BackBuffer().Pixel(x, y) == alphabet::TTypedField::WrongColour;
        }
    EXPECT_TRUE(green);
    EXPECT_FALSE(red);
}

class DenseReadingWindow : public ReadingWindow {
protected:
    void SetUp() override {
        backendPrepared = [](THeadlessBackend& b) { b.SetDisplay({32, 1, 192, {0, 0, 2560, 1600}}); };
        ReadingWindow::SetUp();
    }
};

TEST_F(DenseReadingWindow, AtTwiceTheDensityItIsTwiceAsLargeAndWorksTheSame) {
    OpenWithF7();
    const TDensityScaling& s = ReadingForm->Scaling();
    ASSERT_TRUE(s.Active());
    EXPECT_NEAR(ReadingForm->ClientWidth(), 1440, 4);
    EXPECT_EQ(ReadingForm->RoundButtons[2]->BoundsRect(), Bounds(s.Apply(340), s.Apply(8), s.Apply(160), s.Apply(28)));
    // A click at the middle of "where is the stress".
    const TRect b = ReadingForm->RoundButtons[2]->BoundsRect();
    const TPoint at{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    backend->PostEvent({TEventKind::evMouseDown, ReadingForm->Window()->Id(), at.X, at.Y});
    backend->PostEvent({TEventKind::evMouseUp, ReadingForm->Window()->Id(), at.X, at.Y});
    HandleQueued();
    ASSERT_NE(ReadingForm->Round(), nullptr);
    EXPECT_EQ(ReadingForm->Round()->Kind(), TReadingKind::rkStress);
    // The syllables stand within the window, side by side.
    for (std::size_t k = 0; k < Question().Choices.size(); ++k) {
        const TChoiceButton& c = *ReadingForm->Choices[k];
        EXPECT_LE(c.Left() + c.Width(), ReadingForm->ClientWidth());
        if (k > 0) {
            EXPECT_GT(c.Left(), ReadingForm->Choices[k - 1]->Left());
        }
    }
    Key('1' + Question().Right);
    EXPECT_EQ(ReadingForm->FeedbackLabel->Caption(), alphabet::RightText);
}

class DamagedReadingWindow : public ReadingWindow {
protected:
    void SetUp() override {
        readingFolder = [] {
            fs::create_directory("assets/reading");
            fs::create_directory_symlink(kReading / "speech", "assets/reading/speech");
            fs::copy_file(kReading / "units.tsv", "assets/reading/units.tsv");
            std::ifstream in(kReading / "words.tsv");
            std::ofstream out("assets/reading/words.tsv");
            int row = 0;
            for (std::string line; std::getline(in, line);) {
                // The fifth word loses its columns after the second.
                if (!line.empty() && line[0] != '#' && ++row == 6) line = line.substr(0, line.find('\t', line.find('\t') + 1));
                out << line << '\n';
            }
        };
        ReadingWindow::SetUp();
    }
};

TEST_F(DamagedReadingWindow, ADamagedRowIsToldByFileAndLineAndTheWindowStillWorks) {
    OpenWithF7();
    const std::string hint = ReadingForm->HintLabel->Caption();
    EXPECT_NE(hint.find("words.tsv:"), std::string::npos) << hint;
    EXPECT_EQ(ReadingForm->Table->RowCount(), 22);
    Key(vkTab);
    Key(vkReturn);
    EXPECT_NE(ReadingForm->Round(), nullptr);
}

}  // namespace
