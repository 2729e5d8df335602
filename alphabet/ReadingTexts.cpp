#include "alphabet/ReadingTexts.h"

#include <array>

#include "platform/core/SysUtils.h"
#include "platform/core/Translation.h"

namespace alphabet {

using platform::Format;
using platform::Translate;
using practice::TReadingKind;

const TText ReadingCaption{N_("Чтение")};
const TText ReadingHelpCaption{N_("Чтение: клавиши")};
// One paragraph a line; the box breaks them where they grow too wide.
const TText ReadingHelpText{N_(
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
    "F1: эта подсказка.")};

const TText UnitColumn{N_("Буквы")};
const TText IpaColumn{N_("Звук (МФА)")};
const TText SoundColumn{N_("По-русски")};
const TText RuleColumn{N_("Правило")};

std::string PlaceText(std::string_view place) {
    if (place == "initial") return Translate("в начале");
    if (place == "medial") return Translate("внутри");
    if (place == "final") return Translate("в конце");
    if (place == "before-voiced") return Translate("перед звонкими");
    if (place == "before-voiceless") return Translate("перед глухими");
    if (place == "before-e-i") return Translate("перед e, i");
    return std::string(place);
}

const std::string& RoundCaption(TReadingKind kind) {
    static const std::array<TText, practice::ReadingKindCount> captions = {
        TText{N_("Слушай и выбери")}, TText{N_("Прочитай и выбери")}, TText{N_("Где ударение?")},
        TText{N_("Напиши, что слышишь")}};
    return captions.at(static_cast<std::size_t>(kind)).Get();
}

const TText StopReadingCaption{N_("Стоп")};

const std::string& PromptText(TReadingKind kind) {
    static const std::array<TText, practice::ReadingKindCount> prompts = {
        TText{N_("Какое слово звучит? (F5 — ещё раз)")},
        TText{N_("Как читается это слово?")},
        TText{N_("Где ударение? Выбери слог. (F5 — ещё раз)")},
        TText{N_("Напиши слово, которое звучит, и нажми Enter. (F5 — ещё раз)")}};
    return prompts.at(static_cast<std::size_t>(kind)).Get();
}

const TText ReadingIdleHint{N_("Enter или щелчок по строке — примеры; Tab — к упражнениям; F1 — клавиши")};

std::string ReadingResultText(int score, int questions) {
    return Format(Translate("Итог: %d из %d с первой попытки"), {std::to_string(score), std::to_string(questions)});
}

const TText RightText{N_("Верно!")};
const TText TryAgainText{N_("Неверно — попробуй ещё раз")};
const TText MissedText{N_("Неверно. Правильный ответ отмечен зелёным")};

std::string TypedResultText(const practice::TTypedJudgement& judgement) {
    std::string text = judgement.LettersRight() ? Translate("Буквы верны") : Translate("Есть ошибки в буквах (красным)");
    switch (judgement.Stress) {
    case practice::TStressResult::srRight: text += Translate("; ударение верно"); break;
    case practice::TStressResult::srMissing: text += Translate("; ударение не поставлено"); break;
    case practice::TStressResult::srMisplaced: text += Translate("; ударение не на месте"); break;
    case practice::TStressResult::srNone: break;
    }
    return text + Translate(". Enter — дальше");
}

std::string WordLine(const practice::TReadingWord& word) {
    // The Russian reading in Russian letters says nothing to another language's learner.
    if (platform::SourceLanguage())
        return word.Word + "  [" + word.Ipa + "]  " + word.TranscriptionRu + " — " + word.MeaningRu;
    return word.Word + "  [" + word.Ipa + "]  — " + word.Meaning(platform::MessageLanguage());
}

std::string ProblemsText(std::size_t count, const std::string& first) {
    return Format(Translate("Таблицы чтения повреждены (%d), пропущено: %s"), {std::to_string(count), first});
}

}  // namespace alphabet
