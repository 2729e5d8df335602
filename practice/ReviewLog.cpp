/*
 * Reads and writes the progress file: comment lines, the line "lirvane-progress 2", then one line
 * per review with the time, the item, the grade or starting box, and the milliseconds, parted by
 * single spaces. ReviewOfFields holds the field checks shared with the CSV reader, with the item
 * test passed in; ParseLogLine feeds it with the well-formedness test. ParseLog walks whole lines,
 * keeps the reviews and, with their numbers, the lines it cannot read, and keeps a last line with
 * no newline apart as torn.
 */
#include "practice/ReviewLog.h"

#include <algorithm>
#include <charconv>

#include "practice/Fsrs.h"
#include "practice/Items.h"
#include "practice/UtcTime.h"

namespace practice {

namespace {

constexpr std::string_view kHeaderWord = "lirvane-progress";
constexpr std::string_view kBox = "box";

// Blank lines and lines starting with # are skipped wherever they stand, before the header too.
bool Ignored(std::string_view line) { return line.empty() || line[0] == '#'; }

std::string_view WithoutReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The whole text as a number from least to most, or nothing.
std::optional<int> Number(std::string_view text, int least, int most) {
    int value = 0;
    // At most nine characters keep from_chars inside int. The whole text must be the number, so
    // "12a" and " 5" fail, while "0012" reads as 12.
    if (text.empty() || text.size() > 9) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

}  // namespace

// Only the first line that is not ignored counts: "lirvane-progress 2" gives 2, while
// "lirvane-progress" or another first word gives 0.
int ProgressVersion(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = WithoutReturn(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (Ignored(line)) continue;
        if (!line.starts_with(kHeaderWord) || line.size() < kHeaderWord.size() + 2 || line[kHeaderWord.size()] != ' ')
            return 0;
        return Number(line.substr(kHeaderWord.size() + 1), 1, 1'000'000).value_or(0);
    }
    return 0;
}

std::string LogHeader() {
    return "# Lirvane: every answer: the time (UTC), the item, the grade (1 missed,\n"
           "# 2 hard, 3 good, 4 easy) and the milliseconds it took.\n" +
           std::string(kHeaderWord) + " 2\n";
}

std::string FormatLogLine(const TReview& review) {
    std::string line = FormatUtc(review.time);
    line += ' ';
    line += review.item;
    line += ' ';
    // A starting state is written as box2 to box5 in place of the grade, so the grade is written
    // only when startBox is 0.
    line += review.startBox ? std::string(kBox) + std::to_string(review.startBox) : std::to_string(review.grade);
    line += ' ';
    line += std::to_string(review.durationMs);
    line += '\n';
    return line;
}

std::optional<TReview> ReviewOfFields(std::string_view timeText, std::string_view item, std::string_view grade,
                                      std::string_view durationText, bool (*accepts)(std::string_view),
                                      std::string* why) {
    // The reason reaches the caller only when why is given; ParseLogLine passes none.
    const auto refuse = [why](std::string reason) -> std::optional<TReview> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    const auto quoted = [](std::string_view text) { return '"' + std::string(text) + '"'; };
    // The checks run in order, time, item, duration, then grade, and the first that fails gives
    // the reason.
    const auto time = ParseUtc(timeText);
    if (!time) return refuse(quoted(timeText) + " is no UTC time like 2025-03-14T09:26:53Z");
    if (!accepts(item)) return refuse("unknown item " + quoted(item));
    const auto duration = Number(durationText, 0, LongestAnswerMs);
    if (!duration)
        return refuse("the answer time " + quoted(durationText) + " is no whole number of milliseconds from 0 to " +
                      std::to_string(LongestAnswerMs));
    TReview review{*time, std::string(item), 0, *duration, 0};
    if (grade.starts_with(kBox)) {
        const auto box = Number(grade.substr(kBox.size()), 2, 5);
        if (!box) return refuse("the grade " + quoted(grade) + " is none of 1 to 4 (or box2 to box5)");
        // A starting state is no answer, so its time must be 0.
        if (*duration != 0) return refuse("a starting state (" + std::string(grade) + ") takes no answer time");
        review.startBox = *box;
    } else {
        const auto number = Number(grade, FirstGrade, LastGrade);
        if (!number) return refuse("the grade " + quoted(grade) + " is none of 1 to 4 (or box2 to box5)");
        review.grade = *number;
    }
    return review;
}

std::optional<TReview> ParseLogLine(std::string_view line) {
    line = WithoutReturn(line);
    std::string_view fields[4];
    for (int i = 0; i < 4; ++i) {
        const std::size_t space = line.find(' ');
        // The first three fields must each end at a space, and the fourth must hold none: "t i 3"
        // and "t i 3 0 x" both fail.
        if ((i < 3) == (space == std::string_view::npos)) return std::nullopt;
        fields[i] = line.substr(0, space);
        line = i < 3 ? line.substr(space + 1) : std::string_view();
    }
    return ReviewOfFields(fields[0], fields[1], fields[2], fields[3], IsWellFormedItem);
}

std::optional<TLogText> ParseLog(std::string_view text, bool header, int firstLine) {
    TLogText log;
    // One review per newline at most, so this is an upper bound.
    log.reviews.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    bool headerRead = !header;
    // Lines are numbered from firstLine, so a caller reading part of a file can keep the file's
    // numbering.
    int number = firstLine;
    std::size_t at = 0;
    for (; at < text.size(); ++number) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            // Text after the last newline, such as a write a crash cut short, is kept unread and
            // counts in neither wholeLength nor wholeLines.
            log.torn = std::string(text.substr(at));
            break;
        }
        const std::string_view line = WithoutReturn(text.substr(at, end - at));
        at = end + 1;
        log.wholeLength = at;
        ++log.wholeLines;
        if (Ignored(line)) continue;
        if (!headerRead) {
            // The first line that is not ignored must be exactly the version-2 header;
            // "lirvane-progress 1" or anything else refuses the whole text.
            if (line != std::string(kHeaderWord) + " 2") return std::nullopt;
            headerRead = true;
        } else if (auto review = ParseLogLine(line)) {
            log.reviews.push_back(std::move(*review));
        } else {
            // A bad line is kept with its number instead of failing the whole log.
            log.skipped.emplace_back(number, std::string(line));
        }
    }
    // An empty file is the start of one that a crash stopped before its header.
    if (!headerRead && log.wholeLength > 0) return std::nullopt;
    return log;
}

}  // namespace practice
