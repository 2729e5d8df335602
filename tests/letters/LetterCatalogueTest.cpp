/*
 * Checks that the letter catalogue keeps each letter's name text as Greek code-page bytes, not
 * UTF-8, and that the picture, pronunciation and animation names are built from the letter's
 * index. Each name case is checked three ways: byte for byte, by its byte count, and by its
 * conversion to UTF-8.
 */
#include "letters/LetterCatalogue.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

using namespace alphabet;

TEST(LetterCatalogue, NameTextsAreStoredAsGreekCodePageBytes) {
    struct Case {
        int index;
        const char* bytes;
        const char* utf8;
        // A count of bytes; in the code page each character, Greek letter or not, is one byte, so
        // it equals the character count of the UTF-8 text.
        size_t length;
    } cases[] = {
        {0, "\xC1, \xE1 (\xDC\xEB\xF6\xE1)", "Α, α (άλφα)", 11},
        {8, "\xC9, \xE9 (\xE3\xE9\xFE\xF4\xE1)", "Ι, ι (γιώτα)", 12},
        {9, "\xCA, \xEA (\xEA\xDC\xF0\xE1)", "Κ, κ (κάπα)", 11},
        {11, "\xCC, \xEC (\xEC\xE9)", "Μ, μ (μι)", 9},
        {17, "\xD3, \xF3, \xF2 (\xF3\xDF\xE3\xEC\xE1)", "Σ, σ, ς (σίγμα)", 15},
        {23, "\xD9, \xF9 (\xF9\xEC\xDD\xE3\xE1)", "Ω, ω (ωμέγα)", 12},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(LetterNames[k.index], k.bytes) << k.index;
        EXPECT_EQ(LetterNames[k.index].size(), k.length) << k.index;
        EXPECT_EQ(platform::Win1253ToUtf8(LetterNames[k.index]), k.utf8) << k.index;
    }
    // Every name must fall within the 9 to 15 bytes seen in the cases above, from index 11 at 9
    // bytes to index 17 at 15.
    for (const std::string& name : LetterNames) {
        EXPECT_GE(name.size(), 9u);
        EXPECT_LE(name.size(), 15u);
    }
}

TEST(LetterCatalogue, NamesBuiltFromTheIndex) {
    struct Case {
        int index;
        const char *released, *pressed, *pronunciation, *animation;
    } cases[] = {
        {0, "0U", "0D", "LETTER_0", "Gifs\\\\0.gif"},
        {9, "9U", "9D", "LETTER_9", "Gifs\\\\9.gif"},
        {17, "17U", "17D", "LETTER_17", "Gifs\\\\17.gif"},
        {23, "23U", "23D", "LETTER_23", "Gifs\\\\23.gif"},
    };
    // For index 9 the released and pressed pictures are "9U" and "9D", the pronunciation
    // "LETTER_9" and the animation the Gifs path with the index as the file name.
    for (const Case& k : cases) {
        EXPECT_EQ(ReleasedPictureName(k.index), k.released);
        EXPECT_EQ(PressedPictureName(k.index), k.pressed);
        EXPECT_EQ(PronunciationName(k.index), k.pronunciation);
        EXPECT_EQ(AnimationPath(k.index), k.animation);
    }
    // Both backslash characters are in the text itself.
    EXPECT_EQ(AnimationPath(5).size(), std::string("Gifs").size() + 2 + std::string("5.gif").size());
}
