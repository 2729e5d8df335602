// The review log's text: the progress file of version 2, one line an answer,
// in the order they were given, in plain ASCII a person can read and mend:
//
//   # Lirvane: every answer: the time (UTC), the item, the grade (1 missed,
//   # 2 hard, 3 good, 4 easy) and the milliseconds it took.
//   lirvane-progress 2
//   2025-03-14T09:00:00Z letter:beta:listen box3 0
//   2025-03-14T09:26:53Z letter:alpha:listen 3 1840
//   2025-03-14T09:27:01.250Z letter:alpha:watch 1 5210
//
// Lines starting with "#" and blank lines are ignored; the first other line
// names the format and its version. Each entry is four fields apart by
// one space: the time (UtcTime.h), the item (Items.h), the grade and the answer
// time in milliseconds (0 to 86,400,000). A grade "box2" to "box5" is no
// answer: it is where a letter stood in the boxes of a version-1 file when it
// was moved to this one, and gives the item its starting memory state
// (MemoryStates.h). Every line ends with a newline: a last line without one
// was cut short by a crash and is not read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/Clock.h"

namespace practice {

inline constexpr int LongestAnswerMs = 86'400'000;

struct TReview {
    TInstant time;
    std::string item;
    int grade = 0;       // 1 to 4; 0 for a starting state
    int durationMs = 0;
    int startBox = 0;    // 2 to 5 for a starting state from a version-1 box; else 0
    bool operator==(const TReview&) const = default;
};

// The version a progress file's text names in its first line that is no
// comment ("lirvane-progress N"), 0 when it names none.
int ProgressVersion(std::string_view text);

std::string LogHeader();
// The entry's line, with its newline.
std::string FormatLogLine(const TReview& review);
// The entry of four fields (time, item, grade, milliseconds), taking the
// items accepts takes; nothing when a field is wrong, and why in *why when
// asked.
std::optional<TReview> ReviewOfFields(std::string_view time, std::string_view item, std::string_view grade,
                                      std::string_view duration, bool (*accepts)(std::string_view item),
                                      std::string* why = nullptr);
// The entry a line holds (without its newline; a '\r' at its end is allowed);
// nothing when it is no entry.
std::optional<TReview> ParseLogLine(std::string_view line);

struct TLogText {
    std::vector<TReview> reviews;
    // Lines that are no entry: their number (from 1) and text.
    std::vector<std::pair<int, std::string>> skipped;
    // The text of a last line without its newline, dropped.
    std::optional<std::string> torn;
    // The bytes up to the end of the last whole line, and those lines.
    std::size_t wholeLength = 0;
    int wholeLines = 0;
};

// The entries of a whole file (header = true: it must start with the
// version-2 header; nothing when it does not) or of lines appended to one,
// numbering them from firstLine.
std::optional<TLogText> ParseLog(std::string_view text, bool header = true, int firstLine = 1);

}  // namespace practice
