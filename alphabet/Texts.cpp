#include "alphabet/Texts.h"

namespace alphabet {

const std::string KeysHelpCaption = "Клавиши";
const std::string KeysHelpText =
    "Буква: её клавиша на греческой раскладке при любой раскладке\n"
    "(A B G D E Z H U I K L M N J O P R S T Y F X C V, сигма ещё и W)\n"
    "или сама греческая буква, строчная или заглавная.\n"
    "Стрелки, Tab, Shift+Tab: рамка переходит к другой кнопке.\n"
    "Пробел, Enter: нажать кнопку в рамке.\n"
    "F5 или щелчок по панели «Написание»: написать букву ещё раз.\n"
    "F2: «Слушай и найди»: найти букву, которую слышно.\n"
    "F3: «Смотри и найди»: найти букву, которую пишут.\n"
    "F4: «Напиши сам»: написать букву мышью (Backspace: стереть черту,\n"
    "Enter: проверить).\n"
    "Esc: закончить упражнение.\n"
    "F1: эта подсказка.";

const std::string ListenCaption = "Слушай и найди";
const std::string WatchCaption = "Смотри и найди";
const std::string StopCaption = "Стоп";
const std::string QuestionLabel = "?";

std::string MarkText(int mark) { return "Оценка: " + std::to_string(mark); }

std::string ScoreText(int score, int questions) {
    return std::to_string(score) + " / " + std::to_string(questions);
}

}  // namespace alphabet
