#include "alphabet/Texts.h"

#include <array>

#include "letters/LetterCatalogue.h"

namespace alphabet {

const std::string KeysHelpCaption = "Клавиши";
const std::string KeysHelpText =
    "Буква: её клавиша на греческой раскладке при любой раскладке\n"
    "(A B G D E Z H U I K L M N J O P R S T Y F X C V, сигма ещё и W)\n"
    "или сама греческая буква, строчная или заглавная.\n"
    "Стрелки, Tab, Shift+Tab: рамка переходит к другой кнопке.\n"
    "Пробел, Enter: нажать кнопку в рамке.\n"
    "F5 или щелчок по панели «Написание»: написать букву ещё раз.\n"
    "F6: показать или скрыть, как звучит буква (под её названием).\n"
    "F2: «Слушай и найди»: найти букву, которую слышно.\n"
    "F3: «Смотри и найди»: найти букву, которую пишут.\n"
    "F4: «Напиши сам»: написать букву мышью (Backspace: стереть черту,\n"
    "Enter: проверить).\n"
    "F7 или кнопка с книгой: окно «Чтение» — сочетания букв, ударение,\n"
    "слова: послушать, прочитать, найти ударение, написать.\n"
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

// Standard Modern Greek as spoken today, checked against the phonetic
// alphabet's own description of the language (A. Arvaniti, "Standard Modern
// Greek", Journal of the International Phonetic Association 29(2), 1999):
// five vowels [i e a o u]; η, ι and υ all sound [i], ο and ω both [o];
// β γ δ are fricatives; κ, γ and χ move forward before [e] and [i]; σ is
// voiced before a voiced consonant. The letter's sound alone: the digraphs
// (ου, αι, ει, μπ, ντ, ...) are words' business, not the alphabet's.
const std::string& LetterSound(int letter) {
    static const std::array<std::string, LetterCount> sounds = {
        "[a] — а",
        "[v] — в",
        "[ɣ] — г, как в «ага»; перед е, и [ʝ] — почти й",
        "[ð] — звонкое th, как в англ. this",
        "[e] — э",
        "[z] — з",
        "[i] — и",
        "[θ] — глухое th, как в англ. think",
        "[i] — и",
        "[k] — к; перед е, и [c] — кь",
        "[l] — л",
        "[m] — м",
        "[n] — н",
        "[ks] — кс",
        "[o] — о",
        "[p] — п",
        "[r] — р, с одним ударом языка",
        "[s] — с; перед звонкой согласной [z] — з",
        "[t] — т",
        "[i] — и",
        "[f] — ф",
        "[x] — х; перед е, и [ç] — хь",
        "[ps] — пс",
        "[o] — о",
    };
    return sounds.at(letter);
}

}  // namespace alphabet
