// The review log's texts: times in UTC, the progress file's lines (a torn
// last line dropped, a wrong line skipped by number), the CSV form (a round
// trip, what a spreadsheet adds, every wrong line refused with its number,
// bounded reading of endless input).
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "practice/Items.h"
#include "practice/ReviewCsv.h"
#include "practice/ReviewLog.h"
#include "practice/UtcTime.h"

using namespace practice;
using namespace std::chrono;

namespace {

// Builds a UTC instant from calendar fields through sys_days, with optional milliseconds.
TInstant At(int y, unsigned m, unsigned d, int hh, int mm, int ss, int ms = 0) {
    return TInstant{sys_days{year{y} / month{m} / day{d}}} + hours{hh} + minutes{mm} + seconds{ss} +
           milliseconds{ms};
}

// Cases: whole seconds with no fraction, three fraction digits for milliseconds, a leap day, and a
// time before 1970.
TEST(UtcTime, WrittenToTheSecondOrMillisecondAndReadBack) {
    const struct {
        TInstant time;
        const char* text;
    } cases[] = {
        {At(2025, 3, 14, 9, 26, 53), "2025-03-14T09:26:53Z"},
        {At(2025, 3, 14, 9, 26, 53, 250), "2025-03-14T09:26:53.250Z"},
        {At(2024, 2, 29, 23, 59, 59, 1), "2024-02-29T23:59:59.001Z"},
        {At(1969, 12, 31, 0, 0, 0), "1969-12-31T00:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatUtc(c.time), c.text);
        EXPECT_EQ(ParseUtc(c.text), c.time) << c.text;
    }
    // What other programs write: a fraction of other lengths, kept to the millisecond.
    EXPECT_EQ(ParseUtc("2025-03-14T09:26:53.5Z"), At(2025, 3, 14, 9, 26, 53, 500));
    EXPECT_EQ(ParseUtc("2025-03-14T09:26:53.123456789Z"), At(2025, 3, 14, 9, 26, 53, 123));
}

TEST(UtcTime, AnythingButAWholeUtcTimeIsRefused) {
    // Refused: a date alone, no Z, a space for T, an offset, 29 February of a non-leap year, month
    // 13 or 0, hour 24, minute or second 60, an empty or ten-digit fraction, trailing text, a
    // signed or unpadded field, and lower-case t and z.
    for (const char* text : {"", "2025-03-14", "2025-03-14T09:26:53", "2025-03-14 09:26:53Z", "2025-03-14T09:26:53+01:00",
                             "2025-02-29T00:00:00Z", "2025-13-01T00:00:00Z", "2025-00-10T00:00:00Z",
                             "2025-03-14T24:00:00Z", "2025-03-14T09:60:00Z", "2025-03-14T09:26:60Z",
                             "2025-03-14T09:26:53.Z", "2025-03-14T09:26:53.1234567890Z", "2025-03-14T09:26:53Zx",
                             "+025-03-14T09:26:53Z", "2025-3-14T09:26:53Z", "2025-03-14t09:26:53z"})
        EXPECT_FALSE(ParseUtc(text).has_value()) << text;
}

TEST(ReviewLog, EntriesRoundTripThroughTheirLines) {
    // Fields are time, item, grade, duration in ms and starting box. A grade of 0 with a box marks
    // a starting state, not an answer.
    const TReview entries[] = {
        {At(2025, 3, 14, 9, 26, 53), "letter:alpha:listen", 3, 1840, 0},
        {At(2025, 3, 14, 9, 27, 1, 250), "letter:omega:write", 1, 0, 0},
        {At(2025, 3, 14, 9, 0, 0), "letter:beta:watch", 0, 0, 4},
        {At(2031, 1, 1, 0, 0, 0), "word:logos:hear", 4, LongestAnswerMs, 0},
    };
    EXPECT_EQ(FormatLogLine(entries[0]), "2025-03-14T09:26:53Z letter:alpha:listen 3 1840\n");
    // A starting state writes box followed by its number in the grade field, with a duration of 0.
    EXPECT_EQ(FormatLogLine(entries[2]), "2025-03-14T09:00:00Z letter:beta:watch box4 0\n");
    for (const TReview& entry : entries) {
        std::string line = FormatLogLine(entry);
        // The newline is dropped before parsing. A trailing CR is taken too, for CRLF files.
        line.pop_back();
        EXPECT_EQ(ParseLogLine(line), entry) << line;
        EXPECT_EQ(ParseLogLine(line + "\r"), entry) << line;
    }
}

TEST(ReviewLog, ALineThatIsNoEntryIsRefused) {
    // Single spaces only, grades 1 to 4, boxes 2 to 5, durations from 0 to a bound (86400001 is
    // over it), and lower-case ids of at least two non-empty parts.
    for (const char* line : {
             "2025-03-14T09:26:53Z letter:alpha:listen 3",            // a field short
             "2025-03-14T09:26:53Z letter:alpha:listen 3 1840 x",     // a field over
             "2025-03-14T09:26:53Z  letter:alpha:listen 3 1840",      // two spaces
             "2025-03-14T09:26:53Z\tletter:alpha:listen\t3\t1840",    // tabs
             "2025-03-14T09:26:53Z letter:alpha:listen 0 1840",       // grades are 1 to 4
             "2025-03-14T09:26:53Z letter:alpha:listen 5 1840",
             "2025-03-14T09:26:53Z letter:alpha:listen +3 1840",
             "2025-03-14T09:26:53Z letter:alpha:listen box1 0",       // starting boxes are 2 to 5
             "2025-03-14T09:26:53Z letter:alpha:listen box6 0",
             "2025-03-14T09:26:53Z letter:alpha:listen box3 12",      // a starting state took no time
             "2025-03-14T09:26:53Z letter:alpha:listen 3 -1",
             "2025-03-14T09:26:53Z letter:alpha:listen 3 86400001",
             "2025-03-14T09:26:53Z letter:alpha:listen 3 1e3",
             "2025-03-14T09:26:53 letter:alpha:listen 3 1840",
             "2025-03-14T09:26:53Z Letter:Alpha:listen 3 1840",       // ids are lower case
             "2025-03-14T09:26:53Z letter 3 1840",                    // and have two parts at least
             "2025-03-14T09:26:53Z letter::listen 3 1840",
             "2025-03-14T09:26:53Z letter:alpha: 3 1840",
             "2025-03-14T09:26:53Z :alpha:listen 3 1840",
         })
        EXPECT_FALSE(ParseLogLine(line).has_value()) << line;
}

TEST(ReviewLog, AFileIsReadToItsLastWholeLineAndItsWrongLinesAreNamed) {
    // Lines are numbered from 1 across the header, the blank line and the comment line. The
    // grade-9 line falls on 7 and is skipped, not fatal.
    const std::string text = LogHeader() +
                             "\n"
                             "# mended by hand\n"
                             "2025-03-14T09:26:53Z letter:alpha:listen 3 1840\r\n"
                             "2025-03-14T09:27:00Z letter:alpha:listen 9 1840\n"
                             "2025-03-14T09:28:00Z letter:beta:watch 2 900\n";
    // A last line with no newline is kept apart as torn, not parsed.
    const std::string torn = "2025-03-14T09:29:00Z letter:gamma:wri";
    const auto log = ParseLog(text + torn);
    ASSERT_TRUE(log.has_value());
    // The CRLF line and the beta line are read; the grade-9 line is only named in skipped.
    ASSERT_EQ(log->reviews.size(), 2u);
    EXPECT_EQ(log->reviews[1], (TReview{At(2025, 3, 14, 9, 28, 0), "letter:beta:watch", 2, 900, 0}));
    ASSERT_EQ(log->skipped.size(), 1u);
    EXPECT_EQ(log->skipped[0].first, 7);
    EXPECT_EQ(log->skipped[0].second, "2025-03-14T09:27:00Z letter:alpha:listen 9 1840");
    EXPECT_EQ(log->torn, torn);
    // wholeLength covers the text up to and including its last newline, not the torn tail.
    EXPECT_EQ(log->wholeLength, text.size());
    // Lines appended later are numbered on from those read before.
    const auto appended = ParseLog("bad\n", false, 8);
    ASSERT_TRUE(appended.has_value());
    EXPECT_EQ(appended->skipped.at(0).first, 8);
}

TEST(ReviewLog, TheVersionIsReadFromTheHeaderAndAnotherHeaderIsNoLog) {
    // The version is the number on the header line, found past leading comment and blank lines;
    // with no header it is 0.
    EXPECT_EQ(ProgressVersion(LogHeader()), 2);
    EXPECT_EQ(ProgressVersion("# boxes\nlirvane-progress 1\nalpha 1\n"), 1);
    EXPECT_EQ(ProgressVersion("\nlirvane-progress 3\n"), 3);
    EXPECT_EQ(ProgressVersion("alpha 1\n"), 0);
    EXPECT_EQ(ProgressVersion(""), 0);
    // A version-1 file, or lines with no header, is not a log.
    EXPECT_FALSE(ParseLog("lirvane-progress 1\nalpha 1\n").has_value());
    EXPECT_FALSE(ParseLog("2025-03-14T09:26:53Z letter:alpha:listen 3 1840\n").has_value());
    // An empty file is one a crash stopped before its first line.
    EXPECT_TRUE(ParseLog("").has_value());
}

// One starting state, then four answers, the last two for the same item.
std::vector<TReview> Sample() {
    return {
        {At(2025, 3, 14, 9, 0, 0), "letter:beta:listen", 0, 0, 3},
        {At(2025, 3, 14, 9, 26, 53), "letter:alpha:listen", 3, 1840, 0},
        {At(2025, 3, 14, 9, 27, 1, 250), "letter:omega:write", 1, 5210, 0},
        {At(2025, 3, 15, 18, 0, 0), "letter:alpha:watch", 4, 700, 0},
        {At(2025, 3, 15, 18, 0, 5), "letter:alpha:watch", 2, 1200, 0},
    };
}

std::vector<TReview> Read(const std::string& text) {
    std::istringstream in(text);
    return ReadCsv(in);
}

TEST(ReviewCsv, TheLogComesBackFromItsCsv) {
    // The header is 27 characters, so its newline is at index 27. Searching from 30 finds the end
    // of the first data row.
    const std::string csv = FormatCsv(Sample());
    EXPECT_EQ(csv.substr(0, csv.find('\n', 30) + 1),
              "time,item,grade,duration_ms\n2025-03-14T09:00:00Z,letter:beta:listen,box3,0\n");
    EXPECT_EQ(Read(csv), Sample());
}

TEST(ReviewCsv, WhatASpreadsheetAddsIsTaken) {
    // Leading bytes before the header, quoted fields, CRLF endings, a blank line and no final
    // newline are all taken.
    const std::string csv = "\xEF\xBB\xBFtime,item,grade,duration_ms\r\n"
                            "\"2025-03-14T09:26:53Z\",\"letter:alpha:listen\",3,\"1840\"\r\n"
                            "\r\n"
                            "2025-03-14T09:27:01.250Z,letter:omega:write,1,5210";
    EXPECT_EQ(Read(csv), (std::vector<TReview>{Sample()[1], Sample()[2]}));
}

TEST(ReviewCsv, EveryWrongLineIsRefusedWithItsNumberAndWhatIsWrong) {
    const std::string head = "time,item,grade,duration_ms\n2025-03-14T09:26:53Z,letter:alpha:listen,3,1840\n";
    const struct {
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {head + "2025-03-14T09:27:00Z,letter:alfa:listen,3,100\n", 3, "unknown item \"letter:alfa:listen\""},
        {head + "2025-03-14T09:27:00Z,word:logos:hear,3,100\n", 3, "unknown item \"word:logos:hear\""},
        {head + "2025-03-14T09:27:00Z,letter:alpha:listen,5,100\n", 3, "the grade \"5\" is none of 1 to 4"},
        {head + "2025-03-14T09:27:00Z,letter:alpha:listen,0,100\n", 3, "the grade \"0\" is none of 1 to 4"},
        {head + "14.03.2025 09:27,letter:alpha:listen,3,100\n", 3, "\"14.03.2025 09:27\" is no UTC time"},
        {head + "2025-02-30T09:27:00Z,letter:alpha:listen,3,100\n", 3, "is no UTC time"},
        {head + "2025-03-14T09:27:00Z,letter:alpha:listen,3,-5\n", 3, "the answer time \"-5\" is no whole number"},
        {head + "2025-03-14T09:27:00Z,letter:alpha:listen,3\n", 3, "3 fields where time,item,grade,duration_ms takes 4"},
        {head + "\n\n2025-03-14T09:27:00Z,letter:alpha:listen,3,1,2\n", 5, "5 fields"},
        {"time;item;grade;duration_ms\n", 1, "the first line must be time,item,grade,duration_ms"},
        {"\n2025-03-14T09:26:53Z,letter:alpha:listen,3,1840\n", 2, "the first line must be"},
        {head + std::string(2000, 'x') + "\n", 3, "longer than 1024 characters"},
        {"", 0, "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 200));
        // Read must throw. If it returns, the case is marked as a failure.
        try {
            Read(c.text);
            ADD_FAILURE() << "taken";
        } catch (const TImportError& e) {
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // Case 0, the empty input, has no line to name, so the prefix check is skipped.
            if (c.line) {
                // rfind at position 0 tests that the message starts with "line N: ".
                EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << e.what();
            }
        }
    }
}

// Endless input, made up as it is read.
class TEndless : public std::streambuf {
public:
    // The head is given once, then the same 64 KiB chunk of the fill character forever.
    explicit TEndless(std::string head, char fill) : head_(std::move(head)), chunk_(1 << 16, fill) {}

protected:
    // Each call hands out the head on the first call (or the chunk if the head is empty), then the
    // chunk again. It never returns end-of-file, so the stream never ends.
    int_type underflow() override {
        std::string& next = headGiven_ || head_.empty() ? chunk_ : head_;
        headGiven_ = true;
        setg(next.data(), next.data(), next.data() + next.size());
        return traits_type::to_int_type(next[0]);
    }

private:
    std::string head_;
    std::string chunk_;
    bool headGiven_ = false;
};

TEST(ReviewCsv, EndlessInputIsRefusedWithinItsBounds) {
    {
        // Endless blank lines: nothing is kept, and the reading stops at the limit.
        TEndless source("time,item,grade,duration_ms\n", '\n');
        std::istream in(&source);
        try {
            ReadCsv(in);
            ADD_FAILURE() << "taken";
        } catch (const TImportError& e) {
            EXPECT_NE(std::string(e.what()).find("too large: at most 32 MiB"), std::string::npos) << e.what();
        }
    }
    {
        // An endless line stops at its length.
        TEndless source("", 'x');
        std::istream in(&source);
        EXPECT_THROW(ReadCsv(in), TImportError);
    }
}

}  // namespace
