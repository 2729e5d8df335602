// The reading tables as the program reads them: the real ones whole, and a
// damaged row told by file and line and left out while the rest is read.
#include "practice/ReadingContent.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using practice::TPlacedSound;
using practice::TReadingContent;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The program's own tables, found under the source folder the build names; they are read whole in
// several tests below.
const std::string kTables = std::string(LIRVANE_SOURCE_DIR) + "/assets/reading/";

const std::string kUnitsHeader = "# units\nid\tspelling\tipa\tsound_ru\trule_ru\texamples\n";
// The ipa and sound fields are places joined by "; ", each PLACE=SOUND with variants split by "|".
// The example μπύρα names the word in kGoodWord, so the two tables refer to each other.
const std::string kGoodUnit = "mp\tμπ\tinitial=b; medial=mb|b\tinitial=б; medial=мб|б\tПравило.\tμπύρα\n";
const std::string kWordsHeader = "word\tipa\ttranscription_ru\tmeaning_ru\tunits\tpair\tspeech\n";
const std::string kGoodWord = "μπύρα\tˈbira\tби́ра\tпиво\tmp\t\t\n";

// Parses text rather than files; the names u.tsv and w.tsv are only what problems are told with.
TReadingContent Read(const std::string& units, const std::string& words) {
    return TReadingContent::Parse(units, "u.tsv", words, "w.tsv");
}

}  // namespace

// The real tables must read with no problem at all, so any damaged row added to them fails this
// test.
TEST(ReadingContent, TheProgramsTablesReadWhole) {
    const TReadingContent content = TReadingContent::Load(kTables + "units.tsv", kTables + "words.tsv");
    EXPECT_THAT(content.Problems(), ElementsAre());
    EXPECT_EQ(content.Units().size(), 22u);
    EXPECT_GE(content.Words().size(), 300u);

    const practice::TReadingUnit* mp = content.FindUnit("mp");
    ASSERT_NE(mp, nullptr);
    EXPECT_EQ(mp->Spelling, "μπ");
    // "initial=b; medial=mb|b" becomes two placed sounds, the second with two variants.
    EXPECT_EQ(mp->Ipa, (std::vector<TPlacedSound>{{"initial", {"b"}}, {"medial", {"mb", "b"}}}));
    // A sound written without a place gets an empty place name.
    EXPECT_EQ(content.FindUnit("ou")->Ipa, (std::vector<TPlacedSound>{{"", {"u"}}}));
    for (const practice::TReadingUnit& unit : content.Units()) {
        EXPECT_GE(content.WordsShowing(unit.Id).size(), 8u) << unit.Id;
        for (const std::string& example : unit.Examples) EXPECT_NE(content.FindWord(example), nullptr) << example;
    }

    const practice::TReadingWord* word = content.FindWord("μπαμπάς");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->Ipa, "baˈbas");
    EXPECT_EQ(word->TranscriptionRu, "баба́с");
    EXPECT_EQ(word->MeaningRu, "папа");
    EXPECT_THAT(word->Units, ElementsAre("mp", "stress", "final-s"));
    // FindWord matches the spelling exactly, stress mark included: ποτέ is found and unmarked ποτε
    // is not.
    EXPECT_EQ(content.FindWord("ποτέ")->Pair, "πότε");
    EXPECT_EQ(content.FindWord("ποτε"), nullptr);
    EXPECT_EQ(content.FindUnit("xx"), nullptr);
}

TEST(ReadingContent, ADamagedRowIsToldByFileAndLineAndLeftOut) {
    struct Case {
        const char* what;
        std::string units, words;  // each row planted on line 3 of its table, after a good one
        const char* told;
        bool kept = false;  // the row is read all the same, less what is wrong
    } cases[] = {
        {"a field too few", "", "γάλα\tˈɣala\tɣа́ла\tмолоко\t\t\n", "w.tsv:3: γάλα: 6 fields where the header names 7"},
        {"a field too many", "", "γάλα\tˈɣala\tɣа́ла\tмолоко\t\t\t\tx\n", "w.tsv:3: γάλα: 8 fields"},
        {"an empty IPA", "", "γάλα\t\tɣа́ла\tмолоко\t\t\t\n", "w.tsv:3: γάλα: no ipa"},
        {"no meaning", "", "γάλα\tˈɣala\tɣа́ла\t\t\t\t\n", "w.tsv:3: γάλα: no meaning_ru"},
        {"a Latin o", "", "γάλo\tˈɣalo\tɣа́ло\tмолоко\t\t\t\n", "w.tsv:3: γάλo: a spelling is made of Greek letters"},
        {"a slash", "", "γά/λα\tˈɣala\tɣа́ла\tмолоко\t\t\t\n", "w.tsv:3: γά/λα: a spelling is made of Greek"},
        {"a colon", "", "γάλα:\tˈɣala\tɣа́ла\tмолоко\t\t\t\n", "w.tsv:3: γάλα:: a spelling is made of Greek"},
        {"broken UTF-8", "", "γά\xCE\tˈɣala\tɣа́ла\tмолоко\t\t\t\n", "w.tsv:3: not UTF-8 text"},
        {"a word twice", "", kGoodWord, "w.tsv:3: μπύρα: written twice (first on line 2)"},
        {"an unknown unit", "", "γάλα\tˈɣala\tɣа́ла\tмолоко\txx\t\t\n",
         "w.tsv:3: γάλα: unit xx is not in the unit table; left out", true},
        {"a pair not in the table", "", "γάλα\tˈɣala\tɣа́ла\tмолоко\t\tγαλά\t\n",
         "w.tsv:3: γάλα: its pair γαλά is not in the word table; left out", true},
        {"a capital in a unit's id", "Ou\tου\tu\tу\tПравило.\t\n", "",
         "u.tsv:3: Ou: a unit's id is made of small Latin letters"},
        {"a unit twice", kGoodUnit, "", "u.tsv:3: mp: written twice (first on line 2)"},
        {"a unit without its rule", "ou\tου\tu\tу\t\t\n", "", "u.tsv:3: ou: no rule_ru"},
        {"an empty variant", "ou\tου\tu|\tу\tПравило.\t\n", "", "u.tsv:3: ou: a sound is not [PLACE=]SOUND"},
        {"an empty place", "ou\tου\t=u\tу\tПравило.\t\n", "", "u.tsv:3: ou: a sound is not"},
        {"an example not in the word table", "ou\tου\tu\tу\tПравило.\tνερό\n", "",
         "u.tsv:3: ou: example νερό is not in the word table; left out", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Line 1 the header (after a comment for the units), line 2 a good row, line 3 the planted one.
        const std::string units = "id\tspelling\tipa\tsound_ru\trule_ru\texamples\n" + kGoodUnit + k.units;
        const TReadingContent content = Read(units, kWordsHeader + kGoodWord + k.words);
        // Each planted fault yields exactly one problem; the good rows before it yield none.
        ASSERT_EQ(content.Problems().size(), 1u) << testing::PrintToString(content.Problems());
        EXPECT_THAT(content.Problems()[0], HasSubstr(k.told));
        // The first eight bytes of each expected text are "w.tsv:3:" or "u.tsv:3:", so the file
        // and line must lead the message.
        EXPECT_TRUE(content.Problems()[0].starts_with(std::string(k.told).substr(0, 8)));
        // The good rows are read as they are.
        ASSERT_NE(content.FindWord("μπύρα"), nullptr);
        EXPECT_THAT(content.FindWord("μπύρα")->Units, ElementsAre("mp"));
        EXPECT_THAT(content.FindUnit("mp")->Examples, ElementsAre("μπύρα"));
        // The good rows give one unit and one word, so the total is 2 when the planted row is
        // dropped and 3 when it is kept.
        const std::size_t planted = k.kept ? 2 : 1;
        EXPECT_EQ(content.Words().size() + content.Units().size(), planted + 1);
    }
}

TEST(ReadingContent, AKeptRowLosesOnlyWhatIsWrong) {
    // Each kept row drops only its bad references: xx and the pair γαλά from γάλα, and νερό from
    // ou's examples, one problem each, three in all.
    const TReadingContent content =
        Read(kUnitsHeader + kGoodUnit + "ou\tου\tu\tу\tПравило.\tνερό μπύρα\n",
             kWordsHeader + kGoodWord + "γάλα\tˈɣala\tɣа́ла\tмолоко\tmp xx\tγαλά\t\n");
    EXPECT_THAT(content.FindWord("γάλα")->Units, ElementsAre("mp"));
    EXPECT_EQ(content.FindWord("γάλα")->Pair, "");
    EXPECT_THAT(content.FindUnit("ou")->Examples, ElementsAre("μπύρα"));
    EXPECT_EQ(content.Problems().size(), 3u);
}

TEST(ReadingContent, AHeaderWithoutItsColumnsLeavesItsTableOutAndTheOtherRead) {
    const TReadingContent content = Read(kUnitsHeader + kGoodUnit, "# words\n\nword\tipa\tmeaning_ru\n" + kGoodWord);
    // mp's example is gone with the word table, and told.
    EXPECT_THAT(content.Problems(),
                ElementsAre("w.tsv:3: the header lacks the columns transcription_ru, units, pair; "
                            "nothing of this table is read",
                            "u.tsv:3: mp: example μπύρα is not in the word table; left out"));
    EXPECT_TRUE(content.Words().empty());
    EXPECT_EQ(content.Units().size(), 1u);
    // An empty table has no header line at all, so its problem names the file with no line number.
    EXPECT_EQ(Read(kUnitsHeader + kGoodUnit, "").Problems(),
              (std::vector<std::string>{"w.tsv: no header line; nothing of this table is read",
                                        "u.tsv:3: mp: example μπύρα is not in the word table; left out"}));
}

TEST(ReadingContent, WindowsLineEndsAByteOrderMarkAndOtherColumnsAreRead) {
    // A byte order mark and CRLF line ends must not spoil the header or the last field of a row.
    const std::string units = "\xEF\xBB\xBFid\tspelling\tipa\tsound_ru\trule_ru\texamples\r\n" + kGoodUnit;
    // Columns in another order, one more for another language.
    const std::string words = "meaning_en\tword\tipa\ttranscription_ru\tmeaning_ru\tunits\tpair\r\n"
                              "beer\tμπύρα\tˈbira\tби́ра\tпиво\tmp\t\r\n";
    // Columns are found by name, not position, and an unknown meaning_en column raises no problem.
    const TReadingContent content = Read(units, words);
    EXPECT_THAT(content.Problems(), ElementsAre());
    ASSERT_NE(content.FindWord("μπύρα"), nullptr);
    EXPECT_EQ(content.FindWord("μπύρα")->MeaningRu, "пиво");
    EXPECT_THAT(content.FindWord("μπύρα")->Units, ElementsAre("mp"));
}

TEST(ReadingContent, TablesThatCannotBeReadAreToldAndNothingIsRead) {
    // The second path is a folder, which cannot be read as a table either; each failure is told
    // with its path.
    const TReadingContent content = TReadingContent::Load("/nonexistent/units.tsv", kTables);
    EXPECT_THAT(content.Problems(), ElementsAre("/nonexistent/units.tsv: cannot be read", kTables + ": cannot be read"));
    EXPECT_TRUE(content.Units().empty());
    EXPECT_TRUE(content.Words().empty());
}

// Each language's column is read; a language without one gets English, and a
// table without English gets Russian. A damaged sound of another language is
// told and left out, the unit kept.
TEST(ReadingContent, EachLanguageHasItsMeaningsSoundsAndRules) {
    const TReadingContent content = Read(
        "id\tspelling\tipa\tsound_ru\trule_ru\tsound_en\trule_en\tsound_uk\trule_uk\texamples\n"
        "mp\tμπ\tinitial=b\tinitial=б\tПравило.\tinitial=b\tA rule.\tsomewhere=\tПравило укр.\tμπύρα\n",
        "word\tipa\ttranscription_ru\tmeaning_ru\tmeaning_uk\tunits\tpair\nμπύρα\tˈbira\tби́ра\tпиво\tпиво укр.\tmp\t\n");
    EXPECT_THAT(content.Problems(), ElementsAre(HasSubstr("u.tsv:2: mp: sound_uk")));
    const practice::TReadingUnit& mp = *content.FindUnit("mp");
    const practice::TReadingWord& beer = *content.FindWord("μπύρα");
    // ru reads its own columns. uk has its own rule and meaning, but its sound falls back to
    // English because the damaged sound_uk was dropped. en has no meaning_en, so its meaning falls
    // back to Russian. de has no columns of its own, so it gets the English rule and sound and the
    // Russian meaning.
    const struct {
        const char* language;
        const char* rule;
        const char* sound;
        const char* meaning;
    } cases[] = {{"ru", "Правило.", "б", "пиво"},
                 {"uk", "Правило укр.", "b", "пиво укр."},
                 {"en", "A rule.", "b", "пиво"},
                 {"de", "A rule.", "b", "пиво"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(mp.Rule(c.language), c.rule);
        EXPECT_EQ(mp.Sound(c.language), (std::vector<TPlacedSound>{{"initial", {c.sound}}}));
        EXPECT_EQ(beer.Meaning(c.language), c.meaning);
    }
    // The real tables carry English and Ukrainian columns of their own.
    const TReadingContent real = TReadingContent::Load(kTables + "units.tsv", kTables + "words.tsv");
    EXPECT_EQ(real.FindWord("νερό")->Meaning("en"), "water");
    EXPECT_EQ(real.FindWord("νερό")->Meaning("uk"), "вода");
    EXPECT_EQ(real.FindUnit("ts")->Sound("uk"), (std::vector<TPlacedSound>{{"", {"ц"}}}));
}
