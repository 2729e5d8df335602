// The texts the window shows beyond its described ones, in Russian like the
// window's own, all in one table (UTF-8).
#pragma once

#include <string>
#include <vector>

#include "practice/StrokeJudge.h"

namespace alphabet {

// The message box that F1 shows: its caption and the list of keys.
extern const std::string KeysHelpCaption;
extern const std::string KeysHelpText;

// The practice control's two buttons, and what the running round's button reads.
extern const std::string ListenCaption;
extern const std::string WatchCaption;
extern const std::string StopCaption;
// What the pointer resting on the round buttons, the pencil and the chart shows.
extern const std::string ListenHint;
extern const std::string WatchHint;
extern const std::string WriteHint;
extern const std::string ReviewHint;
extern const std::string ProgressHint;
extern const std::string ReadingHint;
// The name label while a question waits for its answer.
extern const std::string QuestionLabel;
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
extern const std::string ProgressCaption;
extern const std::string RecallHeading;
extern const std::string SkillRowNames[3];
extern const std::string UnitsHeading;
extern const std::string ReadingRowNames[4];
extern const std::string ComingHeading;
extern const std::string TodayName;
extern const std::string PastHeading;
extern const std::string AnswersLegend;
extern const std::string FirstTryLegend;
extern const std::string NoAnswersYet;
extern const std::string NewItemName;

// The line under the name (UTF-8), where the window speaks to the learner:
// before the first letter; when the pencil has no letter; when F4 comes
// during a round; after a wrong answer, naming the letter chosen.
extern const std::string InvitationText;
extern const std::string ChooseLetterText;
extern const std::string NotInRoundText;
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
extern const std::string ProgressNoticeCaption;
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
