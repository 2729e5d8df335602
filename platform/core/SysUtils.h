// Run-time basics the program and the engine stand on: the exception family,
// number and text helpers, files, the local clock and code-page conversion.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Base of every error the platform, the engine and the program raise. The
// message is UTF-8 text, shown as it stands in the error box.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }

private:
    std::string message_;
};

// The silent exception: handlers that catch it show nothing.
class EAbort : public Exception { using Exception::Exception; };
class EResNotFound : public Exception { using Exception::Exception; };
class EInvalidGraphic : public Exception { using Exception::Exception; };
class EInvalidGraphicOperation : public Exception { using Exception::Exception; };
class EOutOfMemory : public Exception { using Exception::Exception; };
class EStreamError : public Exception { using Exception::Exception; };
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
class EListError : public Exception { using Exception::Exception; };
class EThread : public Exception { using Exception::Exception; };
// A call into the operating system or a library failed; the message says what
// was being done and what the library answered.
class EOSError : public Exception { using Exception::Exception; };
// The display cannot show the program's windows: nothing the program does
// can be seen, so it cannot go on.
class EDisplayError : public EOSError { using EOSError::EOSError; };

// The platform's text for memory that could not be had: what the learner sees
// of any allocation that failed, whatever library it failed in.
inline constexpr const char* SOutOfMemory = "Out of memory";

// Raises EAbort with an empty message.
[[noreturn]] void Abort();

// Formats with the system's %s and %d rules ("Resource %s not found").
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

std::string IntToStr(long long value);

// True for an existing regular file, false for a folder or nothing. A
// backslash separates folders, as in the paths the program builds.
bool FileExists(std::string_view path);

// Turns a path written with backslashes into the one the file system reads.
std::string NativePath(std::string_view path);

// a * b / c with a 64-bit product, rounded to nearest with halves away from
// zero; -1 when c is 0, as the system's routine answers.
int MulDiv(int a, int b, int c);

// Local date and time as days since 1899-12-30 with the time of day as fraction.
using TDateTime = double;
TDateTime Now();
void DecodeTime(TDateTime time, unsigned short& hour, unsigned short& minute,
                unsigned short& second, unsigned short& millisecond);
// Builds a TDateTime for a given local date and time; tests use it to set the clock.
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond = 0);

// The clock Now() reads. Tests replace it to set the hour; null restores the
// real local clock.
using TNowSource = TDateTime (*)();
void SetNowSource(TNowSource source);

// Single-byte code pages to UTF-8. Every byte maps; unassigned ones become U+FFFD.
std::string Win1253ToUtf8(std::string_view bytes);
std::string Win1251ToUtf8(std::string_view bytes);
// UTF-8 back to the code page; characters it lacks become '?'.
std::string Utf8ToWin1253(std::string_view text);
std::string Utf8ToWin1251(std::string_view text);
// UTF-8 to code points and back; a malformed byte becomes U+FFFD.
std::u32string Utf8ToUtf32(std::string_view text);
std::string Utf32ToUtf8(std::u32string_view text);

}  // namespace platform
