/*
 * Checks small system helpers: rounded multiply-divide, file existence with backslash paths,
 * placeholder formatting, integer text, splitting a date-time into the time of day, and the
 * replaceable source behind Now.
 */
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero) {
    struct Case {
        // Each case reads as a * b / c rounded to the nearest integer. For example, 10 * 3 / 4 is
        // 7.5 and gives 8, while a zero divisor gives -1 instead of raising.
        int a, b, c, expected;
    } cases[] = {
        {10, 3, 4, 8},     // 7.5 -> 8
        {10, 1, 4, 3},     // 2.5 -> 3
        {9, 1, 4, 2},      // 2.25 -> 2
        {-10, 3, 4, -8},   // -7.5 -> -8
        {10, -1, 4, -3},   // -2.5 -> -3
        {-9, 1, 4, -2},    // -2.25 -> -2
        {10, 3, -4, -8},   // negative divisor
        {-10, -3, -4, -8}, // three negatives
        {192, 2, 1, 384},
        {1 << 30, 4, 8, 1 << 29},  // the product needs 64 bits
        {5, 5, 0, -1},             // division by zero
    };
    for (const Case& k : cases)
        EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << "*" << k.b << "/" << k.c;
}

TEST(FileExists, TrueForFilesOnlyAndReadsBackslashesAsSeparators) {
    const auto dir = std::filesystem::temp_directory_path() / "lirvane_fileexists";
    std::filesystem::create_directories(dir / "Gifs");
    std::ofstream(dir / "Gifs" / "5.gif") << "x";
    const std::string base = dir.string();
    EXPECT_TRUE(FileExists(base + "/Gifs/5.gif"));
    // A doubled backslash counts as a separator, just as a single one does.
    EXPECT_TRUE(FileExists(base + "/Gifs\\\\5.gif"));
    EXPECT_TRUE(FileExists(base + "/Gifs\\5.gif"));
    // A directory is not a file, so it gives false even though it exists.
    EXPECT_FALSE(FileExists(base + "/Gifs"));
    EXPECT_FALSE(FileExists(base + "/Gifs\\\\6.gif"));
    std::filesystem::remove_all(dir);
}

TEST(Format, FillsPlaceholdersInOrder) {
    EXPECT_EQ(Format("Resource %s not found", {"5D"}), "Resource 5D not found");
    // Each placeholder takes the next argument whatever its letter, so %d takes a string here, and
    // %% writes a single percent sign.
    EXPECT_EQ(Format("%d of %d, 100%%", {"1", "2"}), "1 of 2, 100%");
}

TEST(IntToStr, WritesDecimalWithoutLeadingZeros) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(9), "9");
    EXPECT_EQ(IntToStr(23), "23");
    EXPECT_EQ(IntToStr(-7), "-7");
}

TEST(DecodeTime, SplitsTheTimeOfDay) {
    unsigned short h, m, s, ms;
    DecodeTime(EncodeDateTime(2026, 12, 15, 5, 59, 58, 250), h, m, s, ms);
    EXPECT_EQ((std::array{h, m, s, ms}), (std::array<unsigned short, 4>{5, 59, 58, 250}));
    DecodeTime(EncodeDateTime(2026, 12, 15, 0, 0, 0), h, m, s, ms);
    EXPECT_EQ(h, 0);
    DecodeTime(EncodeDateTime(2026, 12, 15, 23, 59, 0), h, m, s, ms);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(m, 59);
}

TEST(Now, ReadsTheLocalClockOrTheInstalledSource) {
    SetNowSource([] { return EncodeDateTime(2026, 1, 2, 17, 0, 0); });
    unsigned short h, m, s, ms;
    DecodeTime(Now(), h, m, s, ms);
    EXPECT_EQ(h, 17);
    // Passing null puts back the local clock, which the second reading is compared against.
    SetNowSource(nullptr);
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    DecodeTime(Now(), h, m, s, ms);
    // The hour may have just turned over between the two readings.
    EXPECT_TRUE(h == local.tm_hour || h == (local.tm_hour + 1) % 24);
}
