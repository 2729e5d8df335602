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

// How the letter sounds in today's Greek: its sound in the phonetic
// alphabet and the nearest Russian letters, with a word where Russian has no
// such sound. Shown under the letter's name.
const std::string& LetterSound(int letter);

}  // namespace alphabet
