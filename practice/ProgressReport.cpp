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

// The shortest text that reads back as the same number.
std::string Number(double value) {
    char text[32];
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
            std::snprintf(line, sizeof line, "%-24s %6s %10s %11s  new\n", item.c_str(), "-", "-", "-");
        } else {
            std::snprintf(line, sizeof line, "%-24s %5.0f%% %8.2f d %11.2f  %s\n", item.c_str(),
                          100 * fsrs.Retrievability(state, now), state.stability, state.difficulty,
                          FormatUtc(state.due).c_str());
        }
        text += line;
    }
    return text;
}

std::string FormatProgressJson(const TMemoryStates& states, const TFsrs& fsrs, TInstant now) {
    std::string text = "[";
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
            text += "null";
        }
        text += ", \"retrievability\": " + Number(fsrs.Retrievability(state, now)) +
                ", \"reps\": " + std::to_string(state.reps) + ", \"lapses\": " + std::to_string(state.lapses) + "}";
        separator = ",\n";
    }
    return text + "\n]\n";
}

}  // namespace practice
