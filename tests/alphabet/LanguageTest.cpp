// The window in the learner's language (platform/core/Translation.h). The
// test program runs once in the source's locale and once in each language's
// (tests/alphabet/CMakeLists.txt): the texts shown are that language's, and
// each fits where it stands, measured in the real fonts at 100% and 200%.
#include <string>
#include <vector>

#include "alphabet/Texts.h"
#include "platform/core/Translation.h"
#include "platform/graphics/Canvas.h"
#include "tests/alphabet/AlphabetWindow.h"

using namespace platform;
using namespace alphabettest;

namespace {

struct TLanguageTexts {
    const char* language;
    const char* window;
    const char* letters;
    const char* writing;
    const char* listen;
    const char* stop;
    const char* mark;
    const char* keys;
    const char* keysBegin;
    const char* notice;
};

// Written here from the catalogues, not read from them.
const TLanguageTexts kTexts[] = {
    {"ru", "Греческий алфавит", "Алфавит", "Написание", "Слушай и найди", "Стоп", "Оценка: 5", "Клавиши", "Буква: ",
     "Файл прогресса"},
    {"en", "Greek Alphabet", "Alphabet", "Writing", "Listen and find", "Stop", "Mark: 5", "Keys", "Letter: ",
     "Progress file"},
    {"uk", "Грецька абетка", "Абетка", "Написання", "Слухай і знайди", "Стоп", "Оцінка: 5", "Клавіші", "Літера: ",
     "Файл поступу"},
};

const TLanguageTexts& Expected() {
    for (const TLanguageTexts& texts : kTexts)
        if (MessageLanguage() == texts.language) return texts;
    throw std::runtime_error("no texts written for " + MessageLanguage());
}

std::string Shown(const TControl& control, const std::string& caption) {
    return CharsetToUtf8(caption, control.Font().Charset());
}

class LearnersLanguage : public AlphabetWindow {
protected:
    void PressKey(TKeyCode code) {
        for (TEventKind kind : {TEventKind::evKeyDown, TEventKind::evKeyUp})
            backend->PostEvent({.kind = kind, .window = form->Window()->Id(), .key = code});
        HandleQueued();
    }
};

TEST_F(LearnersLanguage, TheWindowSpeaksIt) {
    const TLanguageTexts& texts = Expected();
    ShowWindow();
    EXPECT_EQ(Window().title, texts.window);
    EXPECT_EQ(Shown(*form->GroupBox1, form->GroupBox1->Caption()), texts.letters);
    EXPECT_EQ(Shown(*form->GroupBox2, form->GroupBox2->Caption()), texts.writing);
    EXPECT_EQ(Shown(*form->ListenButton, form->ListenButton->Caption()), texts.listen);
    PressKey(vkF1 + 1);  // F2, a round: its button stops it
    EXPECT_EQ(Shown(*form->ListenButton, form->ListenButton->Caption()), texts.stop);
    EXPECT_EQ(alphabet::MarkText(5), texts.mark);
    PressKey(vkEscape);
    PressKey(vkF1);
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].caption, texts.keys);
    EXPECT_EQ(backend->Boxes()[0].text.rfind(texts.keysBegin, 0), 0u) << backend->Boxes()[0].text;
    EXPECT_EQ(alphabet::ProgressNoticeCaption.Get(), texts.notice);
}

// Every text the window can show, in the place it is shown.
class TextsFit : public AlphabetWindow, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        backendPrepared = [](THeadlessBackend& b) { b.SetDisplay({32, 1, GetParam(), {0, 0, 3840, 2160}}); };
        AlphabetWindow::SetUp();
    }
    int S(int designed) const { return form->Scaling().Apply(designed); }
    static int Width(const TFont& font, const std::string& text) {
        TCanvas canvas;
        canvas.Font().Assign(font);
        canvas.Font().SetCharset(UTF8_CHARSET);
        return canvas.TextWidth(text);
    }
    static TFont Arial(int points, TFontStyles style = 0) {
        TFont font;
        font.SetName("Arial");
        font.SetSize(points);
        font.SetStyle(style);
        return font;
    }
    void Fits(const TFont& font, const std::string& text, int room, const char* where) {
        EXPECT_LE(Width(font, text), room) << where << ": \"" << text << "\" at " << GetParam() << " ppi";
    }
};

TEST_P(TextsFit, EveryTextFitsWhereItStands) {
    using namespace alphabet;
    ShowWindow();
    // Group captions start 8 pixels in and leave the frame's corner free.
    for (TGroupBox* box : {form->GroupBox1, form->GroupBox2})
        Fits(box->Font(), Shown(*box, box->Caption()), box->Width() - S(16), "group caption");
    for (TControl* button : {static_cast<TControl*>(form->ListenButton), static_cast<TControl*>(form->WatchButton)})
        for (const TText* text : {&ListenCaption, &WatchCaption, &StopCaption})
            Fits(button->Font(), text->Get(), button->Width() - S(6), "practice button");
    for (const std::string& text : {StopCaption.Get(), DueText(999)})
        Fits(form->ReviewButton->Font(), text, form->ReviewButton->Width() - S(6), "review button");

    // The name label and the line under it end before the writing panel.
    const int room = form->GroupBox2->Left() - form->NameLabel->Left() - S(4);
    std::vector<std::string> names = {MarkText(5), RoundEndText(10, 10)};
    std::vector<std::string> lines = {InvitationText, ChooseLetterText, NotInRoundText, MissedText({})};
    lines.push_back(MissedText({17, 13, 22, 23, 21, 19, 20, 11, 12, 3}));
    for (int letter = 0; letter < LetterCount; ++letter) {
        names.push_back(MarkText(4, letter, false));
        lines.push_back(LetterSound(letter));
        lines.push_back(WrongAnswerText(letter));
    }
    for (const std::string& text : names) Fits(form->NameLabel->Font(), text, room, "name label");
    for (const std::string& text : lines) Fits(form->SoundLabel->Font(), text, room, "line under the name");
    for (int letter = 0; letter < LetterCount; ++letter)
        Fits(Arial(7), SheetHeading(letter, 12), S(TWritingSheet::DesignWidth - 16), "sheet heading");

    // The progress window: headings across it, row names left of the grid,
    // today's name under its bar, the legend's two entries on one line.
    const int wide = S(TProgressWindow::DesignWidth - 24);
    for (const TText* heading : {&RecallHeading, &ComingHeading, &PastHeading, &NoAnswersYet})
        Fits(Arial(9, fsBold), heading->Get(), wide, "progress heading");
    for (const TText& row : SkillRowNames) Fits(Arial(8), row.Get(), S(60), "progress row name");
    Fits(Arial(7), TodayName.Get(), S(38), "today");
    Fits(Arial(8), AnswersLegend.Get() + FirstTryLegend.Get(), wide - S(76 + 16 + 18 + 22), "progress legend");
}

INSTANTIATE_TEST_SUITE_P(Density, TextsFit, ::testing::Values(96, 192));

}  // namespace
