#include "alphabet/Texts.h"

#include <array>

#include "letters/LetterCatalogue.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Translation.h"

namespace alphabet {

using platform::Format;
using platform::Translate;

std::string CodePageCaption(const char* source, platform::TFont& font) {
    if (platform::SourceLanguage()) return platform::Utf8ToWin1251(source);
    const std::string shown = Translate(source);
    const std::string bytes = platform::Utf8ToWin1251(shown);
    if (platform::Win1251ToUtf8(bytes) == shown) return bytes;
    font.SetCharset(platform::UTF8_CHARSET);
    return shown;
}

const TText KeysHelpCaption{N_("Клавиши")};
// One paragraph a line; the box breaks them where they grow too wide.
// TRANSLATORS: the keys of your own keyboard stay as they are; name the
// buttons as your translation of their captions does.
const TText KeysHelpText{N_(
    "Буква: её клавиша на греческой раскладке при любой раскладке "
    "(A B G D E Z H U I K L M N J O P R S T Y F X C V, сигма ещё и W), сама греческая буква, "
    "строчная или заглавная, или щелчок по ней левой кнопкой мыши.\n"
    "Tab, Shift+Tab: рамка по кнопкам окна слева направо, сверху вниз: буквы, «Слушай и найди», "
    "кнопка с графиком, кнопка с книгой, «Смотри и найди», карандаш, «К повторению», панель. Стрелки: рамка по "
    "буквам. Пробел, Enter: нажать кнопку в рамке.\n"
    "F5, щелчок по панели «Написание» или Пробел на ней: написать букву ещё раз; в упражнении: "
    "повторить вопрос; на листе: показать, как она пишется.\n"
    "F6: показать или скрыть, как звучит буква (под её названием).\n"
    "F2: «Слушай и найди»: найти букву, которую слышно. F3: «Смотри и найди»: найти букву, "
    "которую пишут. Esc: закончить упражнение.\n"
    "F8 или кнопка «К повторению»: «Повторение»: спросить то, что пора повторить (услышать, "
    "увидеть, написать), и до 10 новых в день. F9 или кнопка с графиком: окно прогресса "
    "(Esc, F9: закрыть).\n"
    "Полоска под буквой: как хорошо она помнится сегодня, от красной (новая, забыта) до зелёной "
    "(знаешь); чёрная: эту букву выбрали не так.\n"
    "F4 или карандаш: «Напиши сам» на листе. Сначала заглавная, затем строчная (у сигмы: Σ, затем "
    "σ и ς), левой кнопкой мыши, каждая черта одним движением, в порядке и в направлении, как в "
    "анимации. Правая кнопка мыши или Backspace: стереть последнюю черту. Enter: проверить сразу. "
    "Esc или F4: выйти с листа.\n"
    "Черты после проверки: зелёная — верно, оранжевая — не по порядку, лиловая — не в ту сторону, "
    "красная — не та форма или лишняя; поверх неверных — как надо, со стрелкой и номером.\n"
    "F7 или кнопка с книгой: окно «Чтение»: сочетания букв, ударение и слова: послушать, прочитать, "
    "найти ударение, написать.\n"
    "F1: эта подсказка.")};

const TText ListenCaption{N_("Слушай и найди")};
const TText WatchCaption{N_("Смотри и найди")};
const TText StopCaption{N_("Стоп")};
const TText ListenHint{N_("F2: услышишь букву — найди её")};
const TText WatchHint{N_("F3: букву напишут — найди её")};
const TText WriteHint{N_("F4: напиши показанную букву сам")};
const TText ReviewHint{N_("F8: повтори то, что пора повторить")};
const TText ProgressHint{N_("F9: как идут дела")};
const TText ReadingHint{N_("F7: окно «Чтение»: сочетания букв, ударение, слова")};
const TText QuestionLabel{N_("?")};

std::string MarkText(int mark, int letter, bool formsInOrder) {
    if (formsInOrder || letter < 0) return Format(Translate("Оценка: %d"), {std::to_string(mark)});
    const std::string heading = SheetHeading(letter, 0);
    // TRANSLATORS: the mark, then the order the forms are written in ("Α, then α").
    return Format(Translate("Оценка: %d — пиши %s"), {std::to_string(mark), heading.substr(0, heading.find(" · "))});
}

std::string ScoreText(int score, int questions) {
    return std::to_string(score) + " / " + std::to_string(questions);
}

const TText InvitationText{N_("Нажми на букву или F1")};
const TText ChooseLetterText{N_("Сначала выбери букву")};
const TText NotInRoundText{N_("Писать — после упражнения")};

// TRANSLATORS: %s is the letter chosen in its forms, "Ξ, ξ".
std::string WrongAnswerText(int chosen) { return Format(Translate("Это %s — ещё раз"), {LetterForms(chosen)}); }

// TRANSLATORS: right answers, then the round's questions.
std::string RoundEndText(int score, int questions) { return Format(Translate("Итог: %d из %d"), {std::to_string(score), std::to_string(questions)}); }

std::string MissedText(const std::vector<int>& missed) {
    if (missed.empty()) return Translate("Все буквы найдены сразу!");
    std::string letters;
    for (std::size_t k = 0; k < missed.size(); ++k) {
        const std::string forms = LetterForms(missed[k]);
        letters += (k == 0 ? "" : ", ") + forms.substr(0, forms.find(','));
    }
    // TRANSLATORS: the capitals of the letters not found at the first try.
    return Format(Translate("Не сразу: %s"), {letters});
}

std::string LetterForms(int letter) {
    const std::string name = platform::Win1253ToUtf8(LetterNames.at(letter));
    return name.substr(0, name.find(" ("));
}

std::string SheetHeading(int letter, int strokes) {
    // "Σ, σ, ς": the capital, then the rest.
    const std::string forms = LetterForms(letter);
    const std::size_t comma = forms.find(", ");
    std::string rest = forms.substr(comma + 2);
    if (const std::size_t second = rest.find(", "); second != std::string::npos)
        // TRANSLATORS: sigma's two small forms, "σ and ς".
        rest = Format(Translate("%s и %s"), {rest.substr(0, second), rest.substr(second + 2)});
    // TRANSLATORS: the capital first, then the small form: "Α, then α".
    const std::string order = Format(Translate("%s, затем %s"), {forms.substr(0, comma), rest});
    if (!platform::SourceLanguage())
        return order + " · " + Format(platform::TranslatePlural("%d черта", "%d черт", strokes), {std::to_string(strokes)});
    // Russian has three forms where gettext's source has two.
    const int last = strokes % 10, tens = strokes % 100 / 10;
    const char* word = tens == 1 || last == 0 || last >= 5 ? "черт" : last == 1 ? "черта" : "черты";
    return order + " · " + std::to_string(strokes) + " " + word;
}

const TText ProgressNoticeCaption{N_("Файл прогресса")};

std::string ProgressNoticeText(const std::vector<std::string>& lines) {
    std::string text = Translate("С сохранённым прогрессом вот что:\n");
    for (const std::string& line : lines)
        text += "\n" + (line.starts_with("lirvane: ") ? line.substr(9) : line);
    return text;
}

// TRANSLATORS: on the review's button: how many items are due now.
std::string DueText(int due) { return Format(Translate("К повторению: %d"), {std::to_string(due)}); }

const TText ProgressCaption{N_("Прогресс")};
const TText RecallHeading{N_("Что помнится сегодня: вероятность вспомнить, %")};
const TText SkillRowNames[3] = {TText{N_("Слушай")}, TText{N_("Смотри")}, TText{N_("Пиши")}};
const TText UnitsHeading{N_("Чтение: сочетания и правила; у слов — в среднем по словам с ними, %")};
const TText ReadingRowNames[4] = {TText{N_("Слушай")}, TText{N_("Прочитай")}, TText{N_("Ударение")},
                                  TText{N_("Напиши")}};
const TText ComingHeading{N_("К повторению в ближайшие 14 дней")};
const TText TodayName{N_("сегодня")};
const TText PastHeading{N_("Ответы за 30 дней")};
const TText AnswersLegend{N_("ответов за день")};
const TText FirstTryLegend{N_("верно с первой попытки, %")};
const TText NoAnswersYet{N_("Ответов пока нет")};
const TText NewItemName{N_("новая")};

// Standard Modern Greek as spoken today, checked against the phonetic
// alphabet's own description of the language (A. Arvaniti, "Standard Modern
// Greek", Journal of the International Phonetic Association 29(2), 1999):
// five vowels [i e a o u]; η, ι and υ all sound [i], ο and ω both [o];
// β γ δ are fricatives; κ, γ and χ move forward before [e] and [i]; σ is
// voiced before a voiced consonant. The letter's sound alone: the digraphs
// (ου, αι, ει, μπ, ντ, ...) are words' business, not the alphabet's.
// Where a Russian reader goes wrong, one clause says so: letters that look
// like Russian ones and sound otherwise (Δ, Η, Ν, Υ), or alike (Β, Ρ, Χ);
// an [l] that is clear, not the Russian hard one; [o] kept unstressed, where
// Russian would say [a]; [e] that softens no consonant before it, as the
// Russian е would.
// TRANSLATORS: each line is the letter's sound in the phonetic alphabet and
// the nearest sound of your language, with a word of it where it has one;
// say where your speakers go wrong (po/README).
const std::string& LetterSound(int letter) {
    static const std::array<TText, LetterCount> sounds = {
        TText{N_("[a] — а")},
        TText{N_("[v] — в, как русская В (не б)")},
        TText{N_("[ɣ] — г, как в «ага»; перед е, и [ʝ] — почти й")},
        TText{N_("[ð] — звонкое th, как в англ. this; Δ — не д")},
        TText{N_("[e] — е, но без й и не смягчая, как э")},
        TText{N_("[z] — з")},
        TText{N_("[i] — и; Η, η — не н")},
        TText{N_("[θ] — глухое th, как в англ. think")},
        TText{N_("[i] — и")},
        TText{N_("[k] — к; перед е, и [c] — кь")},
        TText{N_("[l] — л светлое, мягче русского, но не ль")},
        TText{N_("[m] — м")},
        TText{N_("[n] — н; Ν — не И, ν — не в")},
        TText{N_("[ks] — кс")},
        TText{N_("[o] — о, и без ударения тоже о, не а")},
        TText{N_("[p] — п")},
        TText{N_("[r] — р, как русская Р; с одним ударом языка")},
        TText{N_("[s] — с; перед звонкой согласной [z] — з")},
        TText{N_("[t] — т")},
        TText{N_("[i] — и; Υ, υ — не у")},
        TText{N_("[f] — ф")},
        TText{N_("[x] — х, как русская Х; перед е, и [ç] — хь")},
        TText{N_("[ps] — пс")},
        TText{N_("[o] — о, как ο; и без ударения о, не а")},
    };
    return sounds.at(letter).Get();
}

std::string LetterButtonName(int letter) {
    static const std::array<const char*, LetterCount> russian = {
        "альфа", "бета",    "гамма", "дельта", "эпсилон", "дзета", "эта", "тета",
        "йота",  "каппа",   "лямбда", "мю",    "ню",      "кси",   "омикрон", "пи",
        "ро",    "сигма",   "тау",   "ипсилон", "фи",     "хи",    "пси", "омега",
    };
    const std::string name = platform::Win1253ToUtf8(LetterNames.at(letter));
    return name.substr(0, name.find(',')) + " — " + russian.at(letter);
}

const std::string PanelName = "Как пишется буква";

std::string PanelDescription(int letter) {
    if (letter < 0) return "Фотография; нажатая буква пишется здесь";
    return "Рука пишет " + platform::Win1253ToUtf8(LetterNames.at(letter));
}

const std::string SheetName = "Лист: напиши букву";

std::string JudgementText(const practice::TJudgement& judgement) {
    using practice::TStrokeResult;
    std::string text = MarkText(judgement.Mark);
    int number = 0;
    for (const practice::TStrokeVerdict& v : judgement.Strokes) {
        text += number++ == 0 ? ". " : "; ";
        text += "черта " + std::to_string(number) + ": ";
        switch (v.Result) {
        case TStrokeResult::srRight: text += "верно"; break;
        case TStrokeResult::srWrongOrder: text += "не по порядку"; break;
        case TStrokeResult::srWrongDirection: text += "не в ту сторону"; break;
        case TStrokeResult::srWrongShape: text += "не та форма"; break;
        case TStrokeResult::srMissing: text += "пропущена"; break;
        case TStrokeResult::srExtra: text += "лишняя"; break;
        }
    }
    return text;
}

}  // namespace alphabet
