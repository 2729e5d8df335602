/*
 * Implements run-time helpers: abort, placeholder formatting, path and file checks, rounded
 * MulDiv, and a local clock that tests can replace. Dates are TDateTime values, days since
 * 1899-12-30 plus the time of day as a fraction.
 */
#include "platform/core/SysUtils.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <ctime>

namespace platform {

void Abort() { throw EAbort(""); }

// Each %s or %d takes the next argument, and %% gives '%'. A placeholder with no argument left, or
// a trailing '%', is copied literally. Format("Resource %s not found", {"X"}) gives "Resource X
// not found".
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char kind = pattern[i + 1];
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
            if ((kind == 's' || kind == 'd') && next != args.end()) {
                out += *next++;
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string IntToStr(long long value) { return std::to_string(value); }

// Only backslashes are replaced; every other character is kept.
std::string NativePath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool FileExists(std::string_view path) {
    struct stat info {};
    // stat follows links, so a link to a regular file counts.
    return ::stat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// 3*5/2: product 15, quotient 7, remainder 1, and 2 >= 2 rounds up to 8. -3*5/2 truncates to -7
// and, signs differing, rounds to -8.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long product = static_cast<long long>(a) * b;
    long long quotient = product / c;
    const long long remainder = product % c;
    // Round half away from zero: compare twice the remainder with the divisor.
    if (2 * std::llabs(remainder) >= std::llabs(static_cast<long long>(c)))
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    // An out-of-range result also gives -1, the same as a zero divisor.
    if (quotient > INT32_MAX || quotient < INT32_MIN) return -1;
    return static_cast<int>(quotient);
}

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Days from 1899-12-30 (day 0 of TDateTime) to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;

TDateTime RealNow() {
    const auto now = std::chrono::system_clock::now();
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm local {};
    if (::localtime_r(&seconds, &local) == nullptr)
        throw EOSError("Cannot read the local time");
    // tm_gmtoff shifts UTC seconds to local time. Zero microseconds at offset 0 gives 25569.0.
    const double utcOffset = static_cast<double>(local.tm_gmtoff);
    return kUnixEpochDays + (static_cast<double>(micros) / 1e6 + utcOffset) / kSecondsPerDay;
}

// Null means Now reads the real clock.
TNowSource nowSource = nullptr;

}  // namespace

void SetNowSource(TNowSource source) { nowSource = source; }

TDateTime Now() { return nowSource ? nowSource() : RealNow(); }

void DecodeTime(TDateTime time, unsigned short& hour, unsigned short& minute,
                unsigned short& second, unsigned short& millisecond) {
    // fabs makes the time of day the same for dates before day 0.
    const double fraction = std::fabs(time - std::trunc(time));
    long long ms = std::llround(fraction * kSecondsPerDay * 1000.0);
    // Rounding a fraction just below 1 would give 86400000 ms, hour 24, so it is clamped to
    // 23:59:59.999. A fraction of 0.5 gives 12:00:00.000.
    if (ms >= 86400000LL) ms = 86399999LL;
    hour = static_cast<unsigned short>(ms / 3600000);
    minute = static_cast<unsigned short>(ms / 60000 % 60);
    second = static_cast<unsigned short>(ms / 1000 % 60);
    millisecond = static_cast<unsigned short>(ms % 1000);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
    // Days from the civil date, valid for the proleptic Gregorian calendar.
    const int y = year - (month <= 2 ? 1 : 0);
    // Floors the division for negative years. 1970-01-01 gives y 1969, era 4, yoe 369, doy 306,
    // doe 135080 and daysSinceUnix 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long daysSinceUnix = static_cast<long long>(era) * 146097 + doe - 719468;
    const double timeOfDay =
        ((hour * 60.0 + minute) * 60.0 + second + millisecond / 1000.0) / kSecondsPerDay;
    return kUnixEpochDays + static_cast<double>(daysSinceUnix) + timeOfDay;
}

}  // namespace platform
