// Typing a Greek word: on the Greek layout (its characters typed, the dead
// key right of L giving the stress mark to the next vowel), on a layout that
// types no Greek (the letters by their places), with an input method that
// composes the marked vowel itself, and Backspace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "letters/GreekTyping.h"

using namespace platform;

namespace {

struct TPress {
    TKeyCode place;
    std::string text;
    TShiftState shift = 0;
    TKeyCode key = 0;
};

std::string Typed(const std::vector<TPress>& presses) {
    alphabet::TGreekTyping typing;
    for (const TPress& p : presses) typing.Key(TKeyPress{p.key, p.place, p.text, false, p.shift});
    return typing.Text();
}

TEST(GreekTyping, WordsTypedOnEveryLayoutWithTheMarkByTheDeadKey) {
    const TPress back{0, "", 0, vkBack};
    const struct {
        const char* what;
        std::vector<TPress> presses;
        const char* text;
    } cases[] = {
        // The Greek layout: the dead key types nothing and marks the vowel after it.
        {"greek", {{'B', "μ"}, {'P', "π"}, {'A', "α"}, {'B', "μ"}, {'P', "π"}, {';', ""}, {'A', "α"}, {'W', "ς"}},
         "μπαμπάς"},
        {"greek, diaeresis by Shift", {{'P', "π"}, {'A', "α"}, {';', "", ssShift}, {'I', "ι"}}, "παϊ"},
        {"greek, both dead keys", {{';', "", ssShift}, {';', ""}, {'I', "ι"}}, "ΐ"},
        {"the mark's key before a letter with the diaeresis", {{';', ""}, {'I', "ϊ"}}, "ΐ"},
        // An input method sends the marked vowel as one character.
        {"composed", {{'G', "γ"}, {'E', "έ"}, {'R', "ρ"}, {'O', "ο"}, {'W', "ς"}}, "γέρος"},
        // A lone mark typed as a character works as the dead key.
        {"spacing mark", {{0, "΄"}, {'O', "ο"}, {0, "΅"}, {'I', "ι"}}, "όΐ"},
        // A Latin layout: the places; ';' is the mark, Shift a capital.
        {"latin", {{'A', "A", ssShift}, {'U', "u"}, {';', ";"}, {'H', "h"}, {'N', "n"}, {'A', "a"}}, "Αθήνα"},
        // A Russian layout: the places too; its letter on the mark's key is the mark.
        {"russian", {{'L', "д"}, {'O', "щ"}, {'G', "п"}, {';', "ж"}, {'O', "щ"}, {'W', "ц"}}, "λογός"},
        // The mark before a consonant is lost; Backspace takes one character back.
        {"mark on a consonant", {{';', ""}, {'K', "κ"}, {'A', "α"}}, "κα"},
        {"backspace", {{'P', "π"}, {';', ""}, {'O', "ο"}, back, {'O', "ο"}, back, back, back}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Typed(c.presses), c.text) << c.what;
}

TEST(GreekTyping, KeysThatTypeNoLetterAreLeftToTheWindow) {
    alphabet::TGreekTyping typing;
    EXPECT_FALSE(typing.Key(TKeyPress{vkReturn, 0, "\r"}));
    EXPECT_FALSE(typing.Key(TKeyPress{'1', '1', "1"}));
    EXPECT_FALSE(typing.Key(TKeyPress{'A', 'A', "a", false, ssCtrl}));
    EXPECT_TRUE(typing.Key(TKeyPress{0, ';', ""}));
    EXPECT_TRUE(typing.MarkPending());
    EXPECT_EQ(typing.Text(), "");
}

}  // namespace
