/*
 * Holds the reading window's Russian texts as UTF-8 constants, along with small functions that
 * build texts from numbers, judgements and words. The per-kind texts come from arrays sized by
 * ReadingKindCount and indexed by the kind's value. Place keys from the reading tables become
 * Russian phrases through PlaceText.
 */
#include "alphabet/ReadingTexts.h"

#include <array>

namespace alphabet {

using practice::TReadingKind;

const std::string ReadingCaption = "Чтение";
const std::string ReadingHelpCaption = "Чтение: клавиши";
// One paragraph a line; the box breaks them where they grow too wide.
const std::string ReadingHelpText =
    "Таблица: стрелки вверх и вниз выбирают сочетание; Enter, пробел или щелчок — послушать его "
    "примеры (слово видно, пока звучит).\n"
    "Tab, Shift+Tab, стрелки: рамка переходит к другой кнопке; Enter, пробел: нажать кнопку в рамке.\n"
    "Упражнения по 10 слов: «Слушай и выбери»: найти слово, которое звучит; «Прочитай и выбери»: "
    "найти, как читается показанное слово; «Где ударение?»: выбрать ударный слог услышанного слова; "
    "«Напиши, что слышишь»: набрать слово на греческой раскладке (при любой раскладке буквы на своих "
    "местах). Ударение — клавиша справа от L перед гласной, с Shift — диерезис; Backspace стирает, "
    "Enter проверяет, ещё Enter — следующее слово.\n"
    "Ответ: цифры 1–6, стрелки и Enter или щелчок. F5: послушать слово ещё раз.\n"
    "Esc: закончить упражнение; без упражнения — закрыть окно (и F7).\n"
    "Как помнится каждое сочетание: окно прогресса (F9 в окне алфавита).\n"
    "F1: эта подсказка.";

const std::string UnitColumn = "Буквы";
const std::string IpaColumn = "Звук (МФА)";
const std::string SoundColumn = "По-русски";
const std::string RuleColumn = "Правило";

// Known place keys become Russian phrases. Any other key is returned unchanged, so an unlisted
// place still shows up.
std::string PlaceText(std::string_view place) {
    if (place == "initial") return "в начале";
    if (place == "medial") return "внутри";
    if (place == "final") return "в конце";
    if (place == "before-voiced") return "перед звонкими";
    if (place == "before-voiceless") return "перед глухими";
    if (place == "before-e-i") return "перед e, i";
    return std::string(place);
}

// The captions are in the order of the TReadingKind values. at() throws std::out_of_range for a
// kind at or past the count.
const std::string& RoundCaption(TReadingKind kind) {
    static const std::array<std::string, practice::ReadingKindCount> captions = {
        "Слушай и выбери", "Прочитай и выбери", "Где ударение?", "Напиши, что слышишь"};
    return captions.at(static_cast<std::size_t>(kind));
}

const std::string StopReadingCaption = "Стоп";

// Only the kinds that play a word mention F5 to hear it again.
const std::string& PromptText(TReadingKind kind) {
    static const std::array<std::string, practice::ReadingKindCount> prompts = {
        "Какое слово звучит? (F5 — ещё раз)",
        "Как читается это слово?",
        "Где ударение? Выбери слог. (F5 — ещё раз)",
        "Напиши слово, которое звучит, и нажми Enter. (F5 — ещё раз)"};
    return prompts.at(static_cast<std::size_t>(kind));
}

const std::string ReadingIdleHint = "Enter или щелчок по строке — примеры; Tab — к упражнениям; F1 — клавиши";

// A score of 7 out of 10 questions gives "Итог: 7 из 10 с первой попытки".
std::string ReadingResultText(int score, int questions) {
    return "Итог: " + std::to_string(score) + " из " + std::to_string(questions) + " с первой попытки";
}

const std::string RightText = "Верно!";
const std::string TryAgainText = "Неверно — попробуй ещё раз";
const std::string MissedText = "Неверно. Правильный ответ отмечен зелёным";

std::string TypedResultText(const practice::TTypedJudgement& judgement) {
    // The letters' verdict comes first and the stress verdict is appended after it, while srNone
    // appends nothing. Right letters with srMissing give "Буквы верны; ударение не поставлено.
    // Enter — дальше".
    std::string text = judgement.LettersRight() ? "Буквы верны" : "Есть ошибки в буквах (красным)";
    switch (judgement.Stress) {
    case practice::TStressResult::srRight: text += "; ударение верно"; break;
    case practice::TStressResult::srMissing: text += "; ударение не поставлено"; break;
    case practice::TStressResult::srMisplaced: text += "; ударение не на месте"; break;
    case practice::TStressResult::srNone: break;
    }
    return text + ". Enter — дальше";
}

std::string WordLine(const practice::TReadingWord& word) {
    // The line is the word, its IPA in brackets and its Russian transcription, with two spaces
    // around the brackets, then a dash and the meaning.
    return word.Word + "  [" + word.Ipa + "]  " + word.TranscriptionRu + " — " + word.MeaningRu;
}

std::string ProblemsText(std::size_t count, const std::string& first) {
    // Names the number of problems and the first item that was skipped.
    return "Таблицы чтения повреждены (" + std::to_string(count) + "), пропущено: " + first;
}

}  // namespace alphabet
