/*
 * Converts instants to and from UTC text laid out as YYYY-MM-DDTHH:MM:SS, followed by an optional
 * fraction and a final Z. FormatUtc adds the fraction only when the sub-second count is non-zero.
 * ParseUtc accepts only that layout, with one to nine fraction digits, and rejects impossible
 * dates.
 */
#include "practice/UtcTime.h"

#include <cstdio>

namespace practice {

namespace chr = std::chrono;

std::string FormatUtc(TInstant time) {
    // Flooring to whole days keeps the date right for instants before the epoch and makes the time
    // of day non-negative.
    const auto day = chr::floor<chr::days>(time);
    const chr::year_month_day date{day};
    // time - day lies in [0, 24h), so hh_mm_ss splits it into fields that are never negative.
    const chr::hh_mm_ss clock{time - day};
    char text[40];
    const int ms = static_cast<int>(clock.subseconds().count());
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    std::string result = text;
    if (ms != 0) {
        std::snprintf(text, sizeof text, ".%03d", ms);
        result += text;
    }
    return result + 'Z';
}

namespace {

// The number written by count digits at text[at], or -1.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    // Returns -1 for out-of-range or non-digit input; a valid result is never negative, so callers
    // test for < 0.
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<TInstant> ParseUtc(std::string_view text) {
    // 0123456789012345678
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    // Month and day ranges are left to date.ok() below, which rejects, for example, day 30 of
    // month 2.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return std::nullopt;
    const chr::year_month_day date{chr::year{year}, chr::month(static_cast<unsigned>(month)),
                                   chr::day(static_cast<unsigned>(day))};
    if (!date.ok()) return std::nullopt;
    std::size_t at = 19;
    int ms = 0;
    if (text[at] == '.') {
        std::size_t digits = 0;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
            if (digits < 3) ms = ms * 10 + (text[at] - '0');
        if (digits == 0 || digits > 9) return std::nullopt;
        // Pads short fractions to milliseconds: ".5" gives 5, then 500.
        for (; digits < 3; ++digits) ms *= 10;
    }
    // Exactly one Z must end the text, right after the seconds or the fraction.
    if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
    return TInstant{chr::sys_days{date}} + chr::hours{hour} + chr::minutes{minute} + chr::seconds{second} +
           chr::milliseconds{ms};
}

}  // namespace practice
