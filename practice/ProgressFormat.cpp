/*
 * Writes and reads the plain box file. FormatProgress writes a comment, the header, then one "name
 * box" line per letter in alphabet order. ReadProgress scans line by line, keeping each good
 * letter line while noting any damage. ParseProgress accepts only a reading with no damage.
 */
#include "practice/ProgressFormat.h"

#include <array>
#include <sstream>

#include "practice/Items.h"

namespace practice {

namespace {

constexpr std::string_view kHeader = "lirvane-progress 1";

}  // namespace

std::string FormatProgress(const TLetterBoxes& boxes) {
    std::string text = "# Lirvane: the box (1 to 5) of every Greek letter.\n";
    text += kHeader;
    text += '\n';
    for (int i = 0; i < alphabet::LetterCount; ++i)
        text += std::string(LatinName(i)) + ' ' + std::to_string(boxes.Box(i)) + '\n';
    return text;
}

TProgressReading ReadProgress(std::string_view text) {
    TProgressReading reading;
    std::array<bool, alphabet::LetterCount> seen{};
    bool headerRead = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        // The carriage return is stripped so that files with CRLF endings read the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Only the first line that is neither blank nor a comment is checked as the header.
        if (!headerRead) {
            headerRead = true;
            if (line == kHeader) continue;
            // Another version's lines mean other things: none of them is read.
            if (line.starts_with("lirvane-progress")) return {{}, 0, true};
            // No header at all: the letters below may still be there.
            reading.Damaged = true;
        }
        std::istringstream fields(line);
        std::string name, box, extra;
        // A line needs exactly two whitespace-separated fields; a third field makes it bad.
        const bool twoFields = (fields >> name >> box) && !(fields >> extra);
        const int letter = twoFields ? LetterOfLatinName(name) : -1;
        // The box must be one digit from FirstBox to TopBox, so "3" passes while "03" and "10"
        // fail. A letter already seen makes the later line bad, so its first line wins.
        if (letter < 0 || seen[letter] || box.size() != 1 || box[0] < '0' + FirstBox || box[0] > '0' + TopBox) {
            reading.Damaged = true;
            continue;
        }
        seen[letter] = true;
        ++reading.LettersRead;
        reading.Boxes.SetBox(letter, box[0] - '0');
    }
    // Missing letters mark the file damaged too.
    if (reading.LettersRead < alphabet::LetterCount) reading.Damaged = true;
    return reading;
}

std::optional<TLetterBoxes> ParseProgress(std::string_view text) {
    TProgressReading reading = ReadProgress(text);
    if (reading.Damaged) return std::nullopt;
    return reading.Boxes;
}

}  // namespace practice
