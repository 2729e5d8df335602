// Item ids: three a letter with the progress file's Latin names, read back to
// their letter and skill; any well-formed id is kept (Greek words in it too),
// only letter and reading items asked.
#include <gtest/gtest.h>

#include <set>

#include "letters/LetterCatalogue.h"
#include "practice/Items.h"

using namespace practice;

namespace {

// The item list has no duplicates, begins with alpha:listen and ends with omega:write. Letter 11
// counted from 0 is named mu. Every pair of letter and skill must parse back to the same letter
// and skill.
TEST(Items, EveryLetterIsThreeItemsThatReadBackToIt) {
    const auto items = LetterItems();
    EXPECT_EQ(std::set<std::string>(items.begin(), items.end()).size(), items.size());
    EXPECT_EQ(items.front(), "letter:alpha:listen");
    EXPECT_EQ(items.back(), "letter:omega:write");
    EXPECT_EQ(LetterItem(11, TSkill::skWatch), "letter:mu:watch");
    for (int letter = 0; letter < alphabet::LetterCount; ++letter)
        for (TSkill skill : {TSkill::skListen, TSkill::skWatch, TSkill::skWrite}) {
            const auto read = ParseLetterItem(LetterItem(letter, skill));
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->letter, letter);
            EXPECT_EQ(read->skill, skill);
        }
}

// The cases allow Greek letters, capitals included, and hyphens and digits inside a part. They
// refuse spaces, commas, a middle dot, the ano teleia, a lone invalid UTF-8 byte, an empty part, a
// trailing space, a first part that is Greek or starts with a capital or a digit, and nine parts.
// Well-formed ids can still be unknown: an unknown letter name, a skill that does not fit the
// kind, a missing skill, a fourth part, or a word that is not Greek.
TEST(Items, WellFormedIdsAreKeptAndOnlyLetterAndReadingItemsAreAsked) {
    const struct {
        const char* id;
        bool wellFormed, known;
    } cases[] = {
        {"letter:omicron:write", true, true},
        {"unit:ou:read", true, true},
        {"unit:ou:hear", true, false},
        {"word:μπαμπάς:hear", true, true},
        {"word:παϊδάκια:stress", true, true},
        {"word:Αθήνα:type", true, true},
        {"word:ΐ:hear", true, true},
        {"word:μπαμπάς:speak", true, false},
        {"word:logos-2:hear", true, false},
        {"word:μπα μπάς:hear", false, false},
        {"word:μπα,μπάς:hear", false, false},
        {"word:α·β:hear", false, false},
        {"word:λόγος\u0387:hear", false, false},  // the ano teleia, a stop
        {"λέξη:μπαμπάς:hear", false, false},
        {"word:\xCE:hear", false, false},
        {"letter:alfa:listen", true, false},
        {"letter:alpha:speak", true, false},
        {"letter:alpha", true, false},
        {"letter:alpha:listen:x", true, false},
        {"letter", false, false},
        {"Letter:alpha:listen", false, false},
        {"letter:alpha:listen ", false, false},
        {"letter::listen", false, false},
        {"1etter:alpha:listen", false, false},
        {"a:b:c:d:e:f:g:h:i", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsWellFormedItem(c.id), c.wellFormed) << c.id;
        EXPECT_EQ(IsKnownItem(c.id), c.known) << c.id;
    }
    // A 103-byte id is refused, so well-formedness also limits the length.
    EXPECT_FALSE(IsWellFormedItem(std::string(101, 'a') + ":b"));
}

}  // namespace
