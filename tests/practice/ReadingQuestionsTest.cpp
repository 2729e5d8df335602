// What a reading question is made of, over the program's own tables: a
// word's syllables and stress mark; the Russian transcription made from
// sounds, held to every word of the table; the wrong readings and the
// look-alike spellings offered as choices; a typed word judged letter by
// letter with the stress mark apart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "practice/GreekSpelling.h"
#include "practice/ReadingContent.h"
#include "practice/ReadingDistractors.h"
#include "practice/Transcription.h"
#include "practice/TypedAnswer.h"

using namespace practice;

namespace {

const std::string kTables = std::string(LIRVANE_SOURCE_DIR) + "/assets/reading/";

const TReadingContent& Tables() {
    static const TReadingContent content = TReadingContent::Load(kTables + "units.tsv", kTables + "words.tsv");
    return content;
}

const TReadingWord& Word(const std::string& spelling) {
    const TReadingWord* word = Tables().FindWord(spelling);
    if (!word) throw std::runtime_error("no word " + spelling + " in the table");
    return *word;
}

std::string Joined(const std::vector<std::string>& parts, const std::string& between = "|") {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
    return text;
}

// Every marked vowel of the monotonic alphabet, small and capital, splits
// into its letter and marks and is written back as the one character.
TEST(ReadingQuestions, EveryMarkedVowelSplitsIntoItsLetterAndMarksAndJoinsBack) {
    const std::string marked = "άέήίόύώϊϋΐΰΆΈΉΊΌΎΏΪΫ";
    const TGreekWord letters = SplitGreek(marked);
    ASSERT_EQ(letters.size(), 20u);
    EXPECT_EQ(JoinGreek(letters), marked);
    for (const TGreekLetter& letter : letters) EXPECT_TRUE(letter.Tonos || letter.Diaeresis);
    EXPECT_EQ(letters[9], (TGreekLetter{U'ι', false, true, true}));    // ΐ
    EXPECT_EQ(letters[11], (TGreekLetter{U'α', true, true, false}));   // Ά
    EXPECT_EQ(letters[19], (TGreekLetter{U'υ', true, false, true}));   // Ϋ
    EXPECT_EQ(JoinGreek({TGreekLetter{U'ν', false, true, false}}), "ν\u0301");  // no single character
}

TEST(ReadingQuestions, EveryWordOfTheTableIsTranscribedFromItsSoundsAsTheTableWritesIt) {
    for (const TReadingWord& word : Tables().Words()) {
        const auto sounds = IpaSounds(word.Ipa);
        ASSERT_TRUE(sounds.has_value()) << word.Word;
        EXPECT_EQ(TranscriptionRu(*sounds), word.TranscriptionRu) << word.Word;
        EXPECT_EQ(JoinGreek(SplitGreek(word.Word)), word.Word);
    }
    EXPECT_FALSE(IpaSounds("ba#").has_value());
}

TEST(ReadingQuestions, SyllablesAndTheStressedOneFollowTheSpokenWord) {
    const struct {
        const char* word;
        const char* syllables;
        int stressed;
    } cases[] = {
        {"μπαμπάς", "μπα|μπάς", 1},
        {"ουρανός", "ου|ρα|νός", 2},
        {"άνθρωπος", "άν|θρω|πος", 0},
        // ι runs into the vowel after it where the word is said so.
        {"παιδιά", "παι|διά", 1},
        {"παϊδάκια", "πα|ϊ|δά|κια", 2},
        // A mark on the first letter of a pair, or the diaeresis, breaks it.
        {"τσάι", "τσά|ι", 0},
        {"αύριο", "αύ|ρι|ο", 0},
        {"Ευρώπη", "Ευ|ρώ|πη", 1},
        {"γη", "γη", -1},
    };
    for (const auto& c : cases) {
        const TReadingWord& word = Word(c.word);
        const TGreekWord spelling = SplitGreek(word.Word);
        const auto nuclei = SpokenNuclei(spelling, word.Ipa);
        EXPECT_EQ(Joined(Syllables(spelling, nuclei)), c.syllables) << c.word;
        EXPECT_EQ(StressedNucleus(spelling, nuclei), c.stressed) << c.word;
    }
    const TGreekWord word = SplitGreek("ουρανός");
    const auto nuclei = Nuclei(word);
    EXPECT_EQ(JoinGreek(WithStressOn(word, nuclei, 0)), "ούρανος");
    EXPECT_EQ(JoinGreek(WithStressOn(word, nuclei, -1)), "ουρανος");
}

TEST(ReadingQuestions, AUnitReadLetterByLetterIsTheMistakeItNames) {
    const struct {
        const char* word;
        const char* unit;
        const char* misread;  // "" for none
    } cases[] = {
        {"μπαμπάς", "mp", "мпампа́с"},
        {"άντρας", "nt", "а́нтрас"},
        {"ουρανός", "ou", "оурано́с"},
        // A pair is misread wherever it stands.
        {"λουλούδι", "ou", "лоулоу́ðи"},
        {"παιδί", "ai", "паиðи́"},
        // The κ of και is soft only before [e].
        {"και", "ai", "каи"},
        {"τσάι", "ts", "тса́и"},
        {"κόσμος", "voiced-s", "ко́смос"},
        {"αυγό", "au", "ауɣо́"},
        {"γέρος", "soft-g", "ɣе́рос"},
        // The diaeresis misread is the pair it breaks: the other word of the pair.
        {"παϊδάκια", "diaeresis", "пеðа́кя"},
        {"φεγγάρι", "gg", "феɣɣа́ри"},
        {"μπαμπάς", "final-s", ""},
        {"μπαμπάς", "stress", ""},
        {"χέρι", "soft-ch", ""},
    };
    for (const auto& c : cases) {
        const auto sounds = MisreadUnit(Word(c.word), c.unit);
        EXPECT_EQ(sounds ? TranscriptionRu(*sounds) : "", c.misread) << c.word << " " << c.unit;
    }
}

TEST(ReadingQuestions, WrongReadingsPutTheUnitsMistakeFirstThenTheStress) {
    EXPECT_EQ(Joined(WrongReadings(Word("μπαμπάς"), "mp", 3)), "мпампа́с|ба́бас|мпа́мпас");
    EXPECT_EQ(Joined(WrongReadings(Word("μπαμπάς"), "stress", 3)).substr(0, std::string("ба́бас").size()), "ба́бас");
    // No wrong reading of a unit the word cannot be read wrong in.
    EXPECT_TRUE(WrongReadings(Word("μπαμπάς"), "ou", 3).empty());
    // Every unit with a misreading can be asked in words of the table, and
    // every choice differs from the right reading and from each other.
    std::set<std::string> asked;
    for (const TReadingWord& word : Tables().Words())
        for (const std::string& unit : word.Units) {
            const auto wrong = WrongReadings(word, unit, 3);
            if (wrong.size() < 3) continue;
            asked.insert(unit);
            std::set<std::string> all(wrong.begin(), wrong.end());
            all.insert(word.TranscriptionRu);
            EXPECT_EQ(all.size(), 4u) << word.Word << " " << unit;
        }
    for (const char* unit : {"ai", "ei", "oi", "yi", "ou", "au", "eu", "mp", "nt", "gk", "gg", "gch", "gx", "ts", "tz",
                             "soft-g", "voiced-s", "stress", "diaeresis"})
        EXPECT_TRUE(asked.count(unit)) << unit;
}

TEST(ReadingQuestions, LookAlikesAreThePairTheUnitWrittenOtherwiseAndTheMarkMoved) {
    EXPECT_EQ(Joined(LookAlikes(Word("μπαμπάς"), 3)), "παμπάς|μπάμπας|μαμπάς");
    EXPECT_EQ(Joined(LookAlikes(Word("ουρανός"), 3)), "ορανός|ουράνος|ούρανος");
    EXPECT_EQ(LookAlikes(Word("παιδάκια"), 3).front(), "παϊδάκια");
    EXPECT_EQ(LookAlikes(Word("γέρος"), 1).front(), "γερός");
    for (const TReadingWord& word : Tables().Words()) {
        const auto alike = LookAlikes(word, 3);
        std::set<std::string> all(alike.begin(), alike.end());
        all.insert(word.Word);
        EXPECT_EQ(all.size(), alike.size() + 1) << word.Word;
    }
}

// A judgement as text: right letters as they are, [typed/expected] for a
// wrong one, (-x) for one left out, (+x) for one typed in excess; then the
// stress mark's result and the grade.
std::string Judged(const std::string& typed, const std::string& word) {
    const TTypedJudgement j = JudgeTyped(typed, word);
    std::string text;
    for (const TTypedLetter& l : j.Letters) {
        switch (l.Result) {
        case TLetterResult::lrRight: text += l.Typed; break;
        case TLetterResult::lrWrong: text += "[" + l.Typed + "/" + l.Expected + "]"; break;
        case TLetterResult::lrMissing: text += "(-" + l.Expected + ")"; break;
        case TLetterResult::lrExtra: text += "(+" + l.Typed + ")"; break;
        }
    }
    static const char* stress[] = {"mark right", "mark missing", "mark misplaced", "no mark"};
    return text + "; " + stress[static_cast<int>(j.Stress)] + "; grade " + std::to_string(static_cast<int>(j.Grade()));
}

TEST(ReadingQuestions, ATypedWordIsJudgedLetterByLetterAndItsMarkApart) {
    const struct {
        const char* typed;
        const char* word;
        const char* judged;
    } cases[] = {
        {"μπαμπάς", "μπαμπάς", "μπαμπάς; mark right; grade 3"},
        {"μπαμπας", "μπαμπάς", "μπαμπας; mark missing; grade 2"},
        {"μπάμπας", "μπαμπάς", "μπάμπας; mark misplaced; grade 2"},
        // Final sigma is a letter of its own.
        {"μπαμπάσ", "μπαμπάς", "μπαμπά[σ/ς]; mark right; grade 1"},
        // One slip marks one letter, not the rest of the word.
        {"παμπάς", "μπαμπάς", "(-μ)παμπάς; mark right; grade 1"},
        {"μπααμπάς", "μπαμπάς", "μπα(+α)μπάς; mark right; grade 1"},
        {"ορανός", "ουρανός", "ο(-υ)ρανός; mark right; grade 1"},
        // Case does not count, the diaeresis does; a mark on a letter the
        // word does not have is misplaced.
        {"ΜΠΑΜΠΆΣ", "μπαμπάς", "ΜΠΑΜΠΆΣ; mark right; grade 3"},
        {"παιδάκια", "παϊδάκια", "πα[ι/ϊ]δάκια; mark right; grade 1"},
        {"γή", "γη", "γή; mark misplaced; grade 2"},
        {"γη", "γη", "γη; no mark; grade 3"},
        {"", "γη", "(-γ)(-η); no mark; grade 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Judged(c.typed, c.word), c.judged) << c.typed;
}

}  // namespace
