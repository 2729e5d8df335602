#include "alphabet/Texts.h"

#include <array>

#include "letters/LetterCatalogue.h"
#include "platform/core/SysUtils.h"

namespace alphabet {

const std::string KeysHelpCaption = "Клавиши";
// One paragraph a line; the box breaks them where they grow too wide.
const std::string KeysHelpText =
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
    "F1: эта подсказка.";

const std::string ListenCaption = "Слушай и найди";
const std::string WatchCaption = "Смотри и найди";
const std::string StopCaption = "Стоп";
const std::string ListenHint = "F2: услышишь букву — найди её";
const std::string WatchHint = "F3: букву напишут — найди её";
const std::string WriteHint = "F4: напиши показанную букву сам";
const std::string ReviewHint = "F8: повтори то, что пора повторить";
const std::string ProgressHint = "F9: как идут дела";
const std::string ReadingHint = "F7: окно «Чтение»: сочетания букв, ударение, слова";
const std::string QuestionLabel = "?";

std::string MarkText(int mark, int letter, bool formsInOrder) {
    std::string text = "Оценка: " + std::to_string(mark);
    if (!formsInOrder && letter >= 0) {
        const std::string heading = SheetHeading(letter, 0);
        text += " — пиши " + heading.substr(0, heading.find(" · "));
    }
    return text;
}

std::string ScoreText(int score, int questions) {
    return std::to_string(score) + " / " + std::to_string(questions);
}

const std::string InvitationText = "Нажми на букву или F1";
const std::string ChooseLetterText = "Сначала выбери букву";
const std::string NotInRoundText = "Писать — после упражнения";

std::string WrongAnswerText(int chosen) { return "Это " + LetterForms(chosen) + " — ещё раз"; }

std::string RoundEndText(int score, int questions) {
    return "Итог: " + std::to_string(score) + " из " + std::to_string(questions);
}

std::string MissedText(const std::vector<int>& missed) {
    if (missed.empty()) return "Все буквы найдены сразу!";
    std::string text = "Не сразу: ";
    for (std::size_t k = 0; k < missed.size(); ++k) {
        const std::string forms = LetterForms(missed[k]);
        text += (k == 0 ? "" : ", ") + forms.substr(0, forms.find(','));
    }
    return text;
}

std::string LetterForms(int letter) {
    const std::string name = platform::Win1253ToUtf8(LetterNames.at(letter));
    return name.substr(0, name.find(" ("));
}

std::string SheetHeading(int letter, int strokes) {
    // "Σ, σ, ς": the capital, then the rest.
    const std::string forms = LetterForms(letter);
    const std::size_t comma = forms.find(", ");
    std::string text = forms.substr(0, comma) + ", затем ";
    const std::string rest = forms.substr(comma + 2);
    const std::size_t second = rest.find(", ");
    text += second == std::string::npos ? rest : rest.substr(0, second) + " и " + rest.substr(second + 2);
    const int last = strokes % 10, tens = strokes % 100 / 10;
    const char* word = tens == 1 || last == 0 || last >= 5 ? "черт" : last == 1 ? "черта" : "черты";
    return text + " · " + std::to_string(strokes) + " " + word;
}

const std::string ProgressNoticeCaption = "Файл прогресса";

std::string ProgressNoticeText(const std::vector<std::string>& lines) {
    std::string text = "С сохранённым прогрессом вот что:\n";
    for (const std::string& line : lines)
        text += "\n" + (line.starts_with("lirvane: ") ? line.substr(9) : line);
    return text;
}

std::string DueText(int due) { return "К повторению: " + std::to_string(due); }

const std::string ProgressCaption = "Прогресс";
const std::string RecallHeading = "Что помнится сегодня: вероятность вспомнить, %";
const std::string SkillRowNames[3] = {"Слушай", "Смотри", "Пиши"};
const std::string UnitsHeading = "Чтение: сочетания и правила; у слов — в среднем по словам с ними, %";
const std::string ReadingRowNames[4] = {"Слушай", "Прочитай", "Ударение", "Напиши"};
const std::string ComingHeading = "К повторению в ближайшие 14 дней";
const std::string TodayName = "сегодня";
const std::string PastHeading = "Ответы за 30 дней";
const std::string AnswersLegend = "ответов за день";
const std::string FirstTryLegend = "верно с первой попытки, %";
const std::string NoAnswersYet = "Ответов пока нет";
const std::string NewItemName = "новая";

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
const std::string& LetterSound(int letter) {
    static const std::array<std::string, LetterCount> sounds = {
        "[a] — а",
        "[v] — в, как русская В (не б)",
        "[ɣ] — г, как в «ага»; перед е, и [ʝ] — почти й",
        "[ð] — звонкое th, как в англ. this; Δ — не д",
        "[e] — е, но без й и не смягчая, как э",
        "[z] — з",
        "[i] — и; Η, η — не н",
        "[θ] — глухое th, как в англ. think",
        "[i] — и",
        "[k] — к; перед е, и [c] — кь",
        "[l] — л светлое, мягче русского, но не ль",
        "[m] — м",
        "[n] — н; Ν — не И, ν — не в",
        "[ks] — кс",
        "[o] — о, и без ударения тоже о, не а",
        "[p] — п",
        "[r] — р, как русская Р; с одним ударом языка",
        "[s] — с; перед звонкой согласной [z] — з",
        "[t] — т",
        "[i] — и; Υ, υ — не у",
        "[f] — ф",
        "[x] — х, как русская Х; перед е, и [ç] — хь",
        "[ps] — пс",
        "[o] — о, как ο; и без ударения о, не а",
    };
    return sounds.at(letter);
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
