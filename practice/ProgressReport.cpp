/*
 * Renders the memory states as a table or as JSON for the command line. Both walk the list from
 * ItemsToShow and ask Find for each item. That list is the letter items in alphabet order, then
 * the log's other items in id order. A letter never answered therefore still appears, as new.
 */
#include "practice/ProgressReport.h"

#include <charconv>
#include <cstdio>

#include "practice/Items.h"
#include "practice/UtcTime.h"

namespace practice {

namespace {

// The letter items first, in the alphabet's order, then the log's others.
std::vector<std::string> ItemsToShow(const TMemoryStates& states) {
    std::vector<std::string> items = LetterItems();
    for (const auto& [item, state] : states.All())
        if (!ParseLetterItem(item)) items.push_back(item);
    return items;
}

// The item and spaces to make it width characters wide (a Greek letter is
// two bytes of UTF-8 but one character on the terminal).
std::string Padded(const std::string& item, std::size_t width) {
    std::size_t characters = 0;
    // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), one per character. For
    // example, "letter:alpha" counts 12, and a two-byte Greek letter counts 1.
    for (char c : item) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // An item wider than width gets no padding, so the unsigned subtraction never wraps.
    return item + std::string(width > characters ? width - characters : 0, ' ');
}

// The shortest text that reads back as the same number.
std::string Number(double value) {
    char text[32];
    // to_chars with no format gives the shortest form that reads back exactly.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

std::string FormatProgressTable(const TMemoryStates& states, const TFsrs& fsrs, TInstant now) {
    std::string text = "item                     recall  stability  difficulty  due\n";
    char line[160];
    for (const std::string& item : ItemsToShow(states)) {
        const TMemoryState state = states.Find(item);
        if (state.state == TCardState::csNew) {
            // New items show dashes under the same column widths as known ones.
            std::snprintf(line, sizeof line, "%s %6s %10s %11s  new\n", Padded(item, 24).c_str(), "-", "-", "-");
        } else {
            // Retrievability is scaled to a whole percent, so 0.9 prints as "   90%".
            std::snprintf(line, sizeof line, "%s %5.0f%% %8.2f d %11.2f  %s\n", Padded(item, 24).c_str(),
                          100 * fsrs.Retrievability(state, now), state.stability, state.difficulty,
                          FormatUtc(state.due).c_str());
        }
        text += line;
    }
    return text;
}

std::string FormatProgressJson(const TMemoryStates& states, const TFsrs& fsrs, TInstant now) {
    std::string text = "[";
    // The first entry is preceded by a newline alone and every later one by ",\n", so no trailing
    // comma appears before the closing bracket.
    const char* separator = "\n";
    for (const std::string& item : ItemsToShow(states)) {
        const TMemoryState state = states.Find(item);
        const bool known = state.state != TCardState::csNew;
        text += separator;
        text += "  {\"id\": \"" + item + "\", \"state\": \"" + CardStateName(state.state) + "\", \"stability\": ";
        text += Number(state.stability) + ", \"difficulty\": " + Number(state.difficulty) + ", \"due\": ";
        if (known) {
            text += '"';
            text += FormatUtc(state.due);
            text += '"';
        } else {
            // A new item's due is written as JSON null rather than a time.
            text += "null";
        }
        text += ", \"retrievability\": " + Number(fsrs.Retrievability(state, now)) +
                ", \"reps\": " + std::to_string(state.reps) + ", \"lapses\": " + std::to_string(state.lapses) + "}";
        separator = ",\n";
    }
    return text + "\n]\n";
}

}  // namespace practice
