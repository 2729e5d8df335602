#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;

TEST(Streams, ReadReportsHowManyBytesArrived) {
    TMemoryStream stream({1, 2, 3, 4, 5});
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 3), 3);
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    EXPECT_EQ(stream.Position(), 5);
}

TEST(Streams, SeeksRelativeAndAbsolute) {
    const std::uint8_t bytes[] = {10, 20, 30, 40};
    TReadOnlyMemoryStream stream(bytes, 4);
    EXPECT_EQ(stream.Seek(2, TSeekOrigin::soBeginning), 2);
    EXPECT_EQ(stream.Seek(-1, TSeekOrigin::soCurrent), 1);
    EXPECT_EQ(stream.Seek(-1, TSeekOrigin::soEnd), 3);
    EXPECT_EQ(stream.Size(), 4);
    EXPECT_THROW(stream.Seek(-5, TSeekOrigin::soCurrent), EStreamError);
    std::uint8_t b = 0;
    stream.ReadBuffer(&b, 1);
    EXPECT_EQ(b, 40);
    EXPECT_THROW(stream.ReadBuffer(&b, 1), EReadError);
}

TEST(Streams, FileStreamReadsAndNamesAMissingFileAsGiven) {
    const auto path = std::filesystem::temp_directory_path() / "lirvane_stream.bin";
    std::ofstream(path, std::ios::binary) << "GIF89a";
    TFileStream file(path.string(), TFileMode::fmOpenRead);
    EXPECT_EQ(file.Size(), 6);
    char head[3];
    file.ReadBuffer(head, 3);
    EXPECT_EQ(std::string(head, 3), "GIF");
    std::filesystem::remove(path);
    try {
        TFileStream missing("Gifs\\\\99.gif", TFileMode::fmOpenRead);
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_STREQ(e.what(), "Cannot open file Gifs\\\\99.gif");
    }
}
