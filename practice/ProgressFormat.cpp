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

std::optional<TLetterBoxes> ParseProgress(std::string_view text) {
    TLetterBoxes boxes;
    std::array<bool, alphabet::LetterCount> seen{};
    bool headerRead = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!headerRead) {
            if (line != kHeader) return std::nullopt;
            headerRead = true;
            continue;
        }
        std::istringstream fields(line);
        std::string name, box, extra;
        if (!(fields >> name >> box) || (fields >> extra)) return std::nullopt;
        const int letter = LetterOfLatinName(name);
        if (letter < 0 || seen[letter] || box.size() != 1 || box[0] < '0' + FirstBox || box[0] > '0' + TopBox)
            return std::nullopt;
        seen[letter] = true;
        boxes.SetBox(letter, box[0] - '0');
    }
    for (bool s : seen)
        if (!s) return std::nullopt;
    return boxes;
}

}  // namespace practice
