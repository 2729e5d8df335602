// The review log as CSV, to move progress between machines or into a
// spreadsheet: a header line, then one line an entry, UTC times:
//
//   time,item,grade,duration_ms
//   2025-03-14T09:00:00Z,letter:beta:listen,box3,0
//   2025-03-14T09:26:53Z,letter:alpha:listen,3,1840
//
// The fields are those of the progress file (ReviewLog.h), starting states
// from version-1 boxes included (grade box2 to box5), so that a learner's
// states come out the same from the file and from its CSV. Reading takes
// Windows line ends, a byte-order mark, blank lines and fields in double
// quotes; it takes only items this program knows, and refuses the first
// wrong line with its number and what is wrong in it. It reads in pieces and
// stops at MaxImportBytes, so no input makes it hold more than about that.
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "practice/ReviewLog.h"

namespace practice {

inline constexpr std::uint64_t MaxImportBytes = 32u << 20;
inline constexpr std::size_t LongestCsvLine = 1024;

class TImportError : public std::runtime_error {
public:
    // line: the line at fault (from 1), 0 for the file as a whole; file:
    // the file's name, when known.
    TImportError(int line, const std::string& reason, const std::string& file = "")
        : std::runtime_error((file.empty() ? "" : file + ": ") +
                             (line ? "line " + std::to_string(line) + ": " : "") + reason),
          line_(line), reason_(reason) {}
    int Line() const { return line_; }
    // The same error, said of the file.
    TImportError In(const std::string& file) const { return TImportError(line_, reason_, file); }

private:
    int line_;
    std::string reason_;
};

std::string FormatCsv(const std::vector<TReview>& log);
// The entries of CSV text; throws TImportError.
std::vector<TReview> ReadCsv(std::istream& in);

}  // namespace practice
