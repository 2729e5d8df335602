// The texts the window shows beyond its described ones, in Russian like the
// window's own, all in one table (UTF-8).
#pragma once

#include <string>

namespace alphabet {

// The message box that F1 shows: its caption and the list of keys.
extern const std::string KeysHelpCaption;
extern const std::string KeysHelpText;

// The practice control's two buttons, and what the running round's button reads.
extern const std::string ListenCaption;
extern const std::string WatchCaption;
extern const std::string StopCaption;
// The name label while a question waits for its answer.
extern const std::string QuestionLabel;
// The mark of a written letter, in the name label: "Оценка: 4".
std::string MarkText(int mark);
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
extern const std::string ComingHeading;
extern const std::string TodayName;
extern const std::string PastHeading;
extern const std::string AnswersLegend;
extern const std::string FirstTryLegend;
extern const std::string NoAnswersYet;
extern const std::string NewItemName;

// How the letter sounds in today's Greek: its sound in the phonetic
// alphabet and the nearest Russian letters, with a word where Russian has no
// such sound. Shown under the letter's name.
const std::string& LetterSound(int letter);

}  // namespace alphabet
