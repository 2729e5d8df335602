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
    "F1: эта подсказка.";

}  // namespace alphabet
