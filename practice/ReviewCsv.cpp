/*
 * Moves the review log to and from CSV. FormatCsv writes the header and then each entry in the
 * progress file's line format, with its spaces turned into commas. ReadCsv takes lines from
 * TCsvReader, which reads the input in 64 KiB pieces and counts lines. It drops a byte-order mark,
 * skips blank lines, requires the header before any entry, and splits each line into four fields
 * for ReviewOfFields to check. The first bad line throws TImportError with its number.
 */
#include "practice/ReviewCsv.h"

#include <array>

#include "practice/Items.h"

namespace practice {

namespace {

constexpr std::string_view kHeader = "time,item,grade,duration_ms";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Quotes are removed only when they stand at both ends, and after the line has been split, so a
// comma inside quotes still splits the field.
std::string_view Unquoted(std::string_view field) {
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
    return field;
}

class TCsvReader {
public:
    explicit TCsvReader(std::istream& in) : in_(in) {}

    // The next line without its end; false at the end of the input.
    bool NextLine(std::string& line) {
        line.clear();
        for (;;) {
            // A last line with no newline is still returned, while a tail that is only the end of
            // input returns false.
            if (at_ == size_ && !Fill()) {
                if (line.empty()) return false;
                ++number_;
                return true;
            }
            const char c = buffer_[at_++];
            if (c == '\n') {
                ++number_;
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return true;
            }
            // The check comes before appending, so a line of exactly LongestCsvLine characters
            // passes; number_ counts finished lines, so number_ + 1 is the line at fault.
            if (line.size() == LongestCsvLine)
                throw TImportError(number_ + 1, "longer than " + std::to_string(LongestCsvLine) + " characters");
            line += c;
        }
    }
    int Number() const { return number_; }

private:
    bool Fill() {
        // Once MaxImportBytes are read, one probe byte tells an input that ends exactly there from
        // one that goes on, which is refused. Each read is capped so total_ never passes the
        // limit.
        if (total_ >= MaxImportBytes) {
            char probe;
            if (in_.read(&probe, 1).gcount() == 0) return false;
            throw TImportError(0, "too large: at most " + std::to_string(MaxImportBytes >> 20) + " MiB are read");
        }
        in_.read(buffer_.data(), static_cast<std::streamsize>(
                                     std::min<std::uint64_t>(buffer_.size(), MaxImportBytes - total_)));
        size_ = static_cast<std::size_t>(in_.gcount());
        at_ = 0;
        total_ += size_;
        return size_ > 0;
    }

    std::istream& in_;
    std::array<char, 1 << 16> buffer_;
    std::size_t at_ = 0, size_ = 0;
    std::uint64_t total_ = 0;
    int number_ = 0;
};

}  // namespace

std::string FormatCsv(const std::vector<TReview>& log) {
    std::string text = std::string(kHeader) + '\n';
    text.reserve(log.size() * 48);
    for (const TReview& review : log) {
        std::string line = FormatLogLine(review);
        // FormatLogLine parts its fields with single spaces and ends with a newline, so this makes
        // the CSV line.
        for (char& c : line)
            if (c == ' ') c = ',';
        text += line;
    }
    return text;
}

std::vector<TReview> ReadCsv(std::istream& in) {
    TCsvReader reader(in);
    std::vector<TReview> log;
    std::string line;
    bool headerRead = false;
    while (reader.NextLine(line)) {
        std::string_view rest = line;
        if (!headerRead && reader.Number() == 1 && rest.starts_with(kByteOrderMark)) rest.remove_prefix(3);
        if (rest.empty()) continue;
        if (!headerRead) {
            if (rest != kHeader) throw TImportError(reader.Number(), "the first line must be " + std::string(kHeader));
            headerRead = true;
            continue;
        }
        std::array<std::string_view, 4> fields;
        std::size_t count = 0;
        // Every comma splits. Fields past four are counted but not kept, so the error can say how
        // many there were: "a,b,c,d,e" gives 5.
        for (;;) {
            const std::size_t comma = rest.find(',');
            if (count < fields.size()) fields[count] = Unquoted(rest.substr(0, comma));
            ++count;
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        if (count != fields.size())
            throw TImportError(reader.Number(), std::to_string(count) + " fields where " + std::string(kHeader) +
                                                    " takes 4");
        std::string why;
        // Only items IsKnownItem accepts are taken here, where the progress file takes any
        // well-formed item.
        auto review = ReviewOfFields(fields[0], fields[1], fields[2], fields[3], IsKnownItem, &why);
        if (!review) throw TImportError(reader.Number(), why);
        log.push_back(std::move(*review));
    }
    // Reached by an input of only blank lines, or with nothing in it.
    if (!headerRead) throw TImportError(0, "empty: the first line must be " + std::string(kHeader));
    return log;
}

}  // namespace practice
