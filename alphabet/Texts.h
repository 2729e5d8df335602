// The texts the window shows beyond its described ones, all in one table:
// written in Russian like the window's own (UTF-8), and shown in the
// learner's language (platform/core/Translation.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "alphabet/TranslatedText.h"
#include "platform/graphics/Font.h"
#include "practice/StrokeJudge.h"

namespace alphabet {

// A caption of a control whose font has a code page (the described ones):
// the source's Windows-1251 bytes as ever; a translation in that code page
// where it fits in it, else in UTF-8, the font told so.
std::string CodePageCaption(const char* source, platform::TFont& font);
inline std::string CodePageCaption(const TText& text, platform::TFont& font) {
    return CodePageCaption(text.Source(), font);
}

// The message box that F1 shows: its caption and the list of keys.
extern const TText KeysHelpCaption;
extern const TText KeysHelpText;

// The practice control's two buttons, and what the running round's button reads.
extern const TText ListenCaption;
extern const TText WatchCaption;
extern const TText StopCaption;
// What the pointer resting on the round buttons, the pencil and the chart shows.
extern const TText ListenHint;
extern const TText WatchHint;
extern const TText WriteHint;
extern const TText ReviewHint;
extern const TText ProgressHint;
extern const TText ReadingHint;
// The name label while a question waits for its answer.
extern const TText QuestionLabel;
// The mark of a written letter, in the name label: "Оценка: 4"; with the
// forms written in another order, what the order is.
std::string MarkText(int mark, int letter = -1, bool formsInOrder = true);
// "3 / 10": right answers out of the round's questions.
std::string ScoreText(int score, int questions);
// The review's button: "К повторению: 7".
std::string DueText(int due);

// The progress window: its caption; the heading of the letters' grid and its
// rows (by skill: listen, watch, write); the headings of the two plots, the
// name of today among the days, the plots' legends, and the legend's name
// of a cell never asked.
extern const TText ProgressCaption;
extern const TText RecallHeading;
extern const TText SkillRowNames[3];
extern const TText UnitsHeading;
extern const TText ReadingRowNames[4];
extern const TText ComingHeading;
extern const TText TodayName;
extern const TText PastHeading;
extern const TText AnswersLegend;
extern const TText FirstTryLegend;
extern const TText NoAnswersYet;
extern const TText NewItemName;

// The line under the name (UTF-8), where the window speaks to the learner:
// before the first letter; when the pencil has no letter; when F4 comes
// during a round; after a wrong answer, naming the letter chosen.
extern const TText InvitationText;
extern const TText ChooseLetterText;
extern const TText NotInRoundText;
std::string WrongAnswerText(int chosen);
// A round played to its end: the score in the name label, the letters not
// found at once under it.
std::string RoundEndText(int score, int questions);
std::string MissedText(const std::vector<int>& missed);

// The letter's forms as the name shows them, UTF-8: "Ξ, ξ", "Σ, σ, ς".
std::string LetterForms(int letter);
// The top of the writing sheet: the order of the forms and the strokes,
// "Α, затем α · 4 черты".
std::string SheetHeading(int letter, int strokes);

// The box that tells the learner what the progress's keeping said.
extern const TText ProgressNoticeCaption;
std::string ProgressNoticeText(const std::vector<std::string>& lines);

// How the letter sounds in today's Greek: its sound in the phonetic
// alphabet and the nearest Russian letters, with a word where Russian has no
// such sound. Shown under the letter's name.
const std::string& LetterSound(int letter);

// To a screen reader: a letter button's name, its capital and its Russian
// name ("Ζ — дзета"), which a Russian voice says right where the Greek
// name would come out mangled; the writing panel's name and what it shows;
// the sheet's name and what its judgement said, stroke by stroke.
std::string LetterButtonName(int letter);
extern const std::string PanelName;
std::string PanelDescription(int letter);  // -1: the photograph
extern const std::string SheetName;
std::string JudgementText(const practice::TJudgement& judgement);

}  // namespace alphabet
