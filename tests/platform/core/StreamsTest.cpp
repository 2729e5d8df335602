/*
 * Checks the memory and file streams: how many bytes a read returns, where seeks land and when
 * they throw. It also checks that the file stream reads exactly what a memory stream over the same
 * bytes reads, for any mix of moves.
 */
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace platform;

TEST(Streams, ReadReportsHowManyBytesArrived) {
    TMemoryStream stream({1, 2, 3, 4, 5});
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 3), 3);
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    // Once at the end, Read returns 0 rather than throwing; it is ReadBuffer that throws on a
    // short read.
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
    // From position 3, stepping back 5 would land at -2, so the seek throws. The position stays at
    // 3, as the read of 40 below shows.
    EXPECT_THROW(stream.Seek(-5, TSeekOrigin::soCurrent), EStreamError);
    std::uint8_t b = 0;
    stream.ReadBuffer(&b, 1);
    EXPECT_EQ(b, 40);
    EXPECT_THROW(stream.ReadBuffer(&b, 1), EReadError);
}

// Reads that step back, jump ahead, cross the stream's buffer, run past the
// end or are larger than the buffer give the file's bytes and positions.
TEST(Streams, FileStreamReadsEveryWayAsTheMemoryOfTheFile) {
    std::vector<std::uint8_t> bytes(300000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    const auto path = std::filesystem::temp_directory_path() / "lirvane_stream_reads.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    TFileStream file(path.string(), TFileMode::fmOpenRead);
    TReadOnlyMemoryStream memory(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    struct TMove {
        std::int64_t offset;
        TSeekOrigin origin;
        std::int64_t count;  // bytes asked for after the seek
    };
    // Traced through, the seeks land at 0, 9, 65530, 65520, 65620, 299995, 300100, 131072, 0 and
    // 299990. The seek past the end is allowed, and the read there must match the memory stream's.
    // The last read gets only 10 of its 255 bytes.
    const TMove moves[] = {
        {0, TSeekOrigin::soBeginning, 10},      {-1, TSeekOrigin::soCurrent, 1},
        {65530, TSeekOrigin::soBeginning, 20},  {-30, TSeekOrigin::soCurrent, 100},
        {0, TSeekOrigin::soCurrent, 140000},    {-5, TSeekOrigin::soEnd, 50},
        {100, TSeekOrigin::soEnd, 10},          {131072, TSeekOrigin::soBeginning, 1},
        {-131073, TSeekOrigin::soCurrent, 255}, {299990, TSeekOrigin::soBeginning, 255},
    };
    for (const TMove& m : moves) {
        SCOPED_TRACE(m.offset);
        EXPECT_EQ(file.Seek(m.offset, m.origin), memory.Seek(m.offset, m.origin));
        std::vector<std::uint8_t> fromFile(m.count), fromMemory(m.count);
        const std::int64_t got = file.Read(fromFile.data(), m.count);
        ASSERT_EQ(got, memory.Read(fromMemory.data(), m.count));
        // Only the bytes actually read are compared, since a short read near the end leaves the
        // rest of both buffers untouched.
        EXPECT_TRUE(std::equal(fromFile.begin(), fromFile.begin() + got, fromMemory.begin()));
        EXPECT_EQ(file.Position(), memory.Position());
    }
    EXPECT_EQ(file.Size(), 300000);
    EXPECT_THROW(file.Seek(-1, TSeekOrigin::soBeginning), EStreamError);
    // Seeking before the start throws whichever origin is used: 300001 back from the end is one
    // byte before the beginning.
    EXPECT_THROW(file.Seek(-300001, TSeekOrigin::soEnd), EStreamError);
    std::filesystem::remove(path);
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
        // The doubled backslash is kept as given, and the exception message repeats the path
        // unchanged.
        TFileStream missing("Gifs\\\\99.gif", TFileMode::fmOpenRead);
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_STREQ(e.what(), "Cannot open file Gifs\\\\99.gif");
    }
}
