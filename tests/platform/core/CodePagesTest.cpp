/*
 * Checks conversion between single-byte code pages and UTF-8 in both directions, and what each
 * direction puts in place of a character or byte it cannot map.
 */
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePages, GreekBytesBecomeUtf8AndBack) {
    // "Α, α (άλφα)" as stored: 11 bytes of Windows-1253.
    const std::string alpha = "\xC1, \xE1 (\xDC\xEB\xF6\xE1)";
    EXPECT_EQ(Win1253ToUtf8(alpha), "Α, α (άλφα)");
    EXPECT_EQ(Utf8ToWin1253("Α, α (άλφα)"), alpha);
    EXPECT_EQ(Win1253ToUtf8("\xF2"), "ς");
}

TEST(CodePages, CyrillicBytesBecomeUtf8AndBack) {
    EXPECT_EQ(Win1251ToUtf8("\xC0\xEB\xF4\xE0\xE2\xE8\xF2"), "Алфавит");
    EXPECT_EQ(Utf8ToWin1251("Написание"), "\xCD\xE0\xEF\xE8\xF1\xE0\xED\xE8\xE5");
}

TEST(CodePages, UnknownCharactersAndUnassignedBytesAreMarked) {
    // A character that the target code page lacks becomes a question mark, the same mark used
    // below for a cut UTF-8 sequence.
    EXPECT_EQ(Utf8ToWin1253("Ж"), "?");
    EXPECT_EQ(Win1253ToUtf8("\xAA"), "\xEF\xBF\xBD");  // unassigned in 1253
    EXPECT_EQ(Utf8ToWin1251("\xC3"), "?");              // a cut UTF-8 sequence
}
