// The commands' arguments: one table of every option with the value it
// takes, one table of the commands' positional arguments and options, and
// the parser both serve.
#include <algorithm>
#include <cstdio>

#include "tools/gif/Commands.h"

namespace giftool {

namespace {

// A colour written #RRGGBB; false for anything else.
bool ParseColour(const std::string& text, platform::TColor& colour) {
    // Only '#' and exactly six hex digits of either case pass: "#A6CAF0" builds 0xA6CAF0, and the
    // shifts with uint8_t casts give red 0xA6, green 0xCA, blue 0xF0.
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned value = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    colour = platform::RGB(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                           static_cast<std::uint8_t>(value));
    return true;
}

// A decimal count of at most nine digits; false for anything else.
bool ParseCount(const std::string& text, int& count) {
    // Nine digits keep the value at most 999,999,999, inside an int; count is written digit by
    // digit, so a refused text leaves a partial number in it.
    if (text.empty() || text.size() > 9) return false;
    count = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        count = count * 10 + (c - '0');
    }
    return true;
}

// One row per option. take stores the value into the parsed arguments and returns false to refuse
// it; an option without a placeholder gets its own name as the value.
struct TOption {
    const char* name;
    const char* placeholder;  // the value in the synopsis; null for an option without one
    const char* wants;        // what the value must be, for the message that refuses one
    bool (*take)(const std::string& value, TArguments& parsed);
};

const TOption kOptions[] = {
    {"--pixels", nullptr, nullptr, [](const std::string&, TArguments& p) { p.pixels = true; return true; }},
    {"--frame", "N", "a frame number", [](const std::string& v, TArguments& p) { return ParseCount(v, p.frame); }},
    {"--dither", nullptr, nullptr, [](const std::string&, TArguments& p) { p.dither = true; return true; }},
    {"--canvas", "#RRGGBB", "a colour as #RRGGBB",
     [](const std::string& v, TArguments& p) { return ParseColour(v, p.canvas); }},
    {"--passes", "N", "a number of passes from 1",
     [](const std::string& v, TArguments& p) { return ParseCount(v, p.passes) && p.passes >= 1; }},
    {"--lines", nullptr, nullptr, [](const std::string&, TArguments& p) { p.lines = true; return true; }},
    {"--jobs", "N", "a number of threads from 1", [](const std::string& v, TArguments& p) {
         // Giving --jobs also turns on lines, so info with --jobs writes JSON lines; check accepts
         // --jobs too but never reads lines.
         p.lines = true;
         // "0" parses as a count but fails the >= 1 test, so it is refused with the "from 1"
         // message.
         return ParseCount(v, p.jobs) && p.jobs >= 1;
     }},
};

struct TCommandArguments {
    const char* command;
    std::vector<const char*> positional;
    std::vector<const char*> options;
};

// The positional names feed both the synopsis and the "is needed" message; each option listed here
// must also have a row in kOptions, since Synopsis uses FindOption's result unchecked.
const TCommandArguments kCommandArguments[] = {
    {"info", {"FILE..."}, {"--lines", "--pixels", "--jobs"}},
    {"check", {"PATH..."}, {"--jobs"}},
    {"render", {"FILE", "OUT.png"}, {"--frame", "--dither", "--canvas"}},
    {"frames", {"FILE", "OUTDIR"}, {"--canvas", "--passes"}},
    {"play", {"FILE"}, {}},
};

// An unknown command gets info's row.
const TCommandArguments& ArgumentsOf(const std::string& command) {
    for (const TCommandArguments& c : kCommandArguments)
        if (command == c.command) return c;
    return kCommandArguments[0];  // every caller names one of the table's
}

// An option is found only when the command lists it: "--frame" given to check is not an option
// there and, check being variadic, becomes a path.
const TOption* FindOption(const TCommandArguments& command, const std::string& name) {
    for (const char* taken : command.options)
        if (name == taken)
            for (const TOption& option : kOptions)
                if (name == option.name) return &option;
    return nullptr;
}

// A command whose last positional argument is written "PATH..." takes any number of them.
bool Variadic(const TCommandArguments& command) {
    // "PATH..." (7 characters ending in "...") counts as variadic; "..." on its own, 3 characters,
    // does not.
    const std::string last = command.positional.empty() ? "" : command.positional.back();
    return last.size() > 3 && last.compare(last.size() - 3, 3, "...") == 0;
}

// "FILE and OUT.png are needed", "FILE is needed".
std::string Needed(const std::vector<const char*>& names) {
    std::string text;
    // {"FILE", "OUT.png"} gives "FILE and OUT.png are needed"; {"FILE"} gives "FILE is needed".
    for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : " and ") + std::string(names[i]);
    return text + (names.size() == 1 ? " is needed" : " are needed");
}

}  // namespace

// frames gives "frames FILE OUTDIR [--canvas #RRGGBB] [--passes N]": positional names in order,
// then each option in brackets with its placeholder.
std::string Synopsis(const std::string& command) {
    const TCommandArguments& c = ArgumentsOf(command);
    std::string text = c.command;
    for (const char* name : c.positional) text += std::string(" ") + name;
    for (const char* name : c.options) {
        const TOption* option = FindOption(c, name);
        text += std::string(" [") + name + (option->placeholder ? std::string(" ") + option->placeholder : "") + "]";
    }
    return text;
}

int BadUsage(const std::string& command, const std::string& why) {
    std::fprintf(stderr, "lirvane-gif %s: %s\nusage: lirvane-gif %s\n", command.c_str(), why.c_str(),
                 Synopsis(command).c_str());
    return kExitCannotOpen;
}

bool ParseArguments(const std::string& command, const std::vector<std::string>& args, TArguments& parsed,
                    bool allowMissing) {
    const TCommandArguments& c = ArgumentsOf(command);
    std::string why;
    // Stops at the first reason found, since the loop runs only while why is empty.
    for (std::size_t i = 0; i < args.size() && why.empty(); ++i) {
        const std::string& a = args[i];
        if (const TOption* option = FindOption(c, a)) {
            if (!option->placeholder) {
                option->take(a, parsed);
            } else if (i + 1 == args.size()) {
                why = a + " needs a value";
            } else if (const std::string& value = args[++i]; !option->take(value, parsed)) {
                why = a + " wants " + option->wants + ", not '" + value + "'";
            }
        } else if (parsed.positional.size() < c.positional.size() || Variadic(c)) {
            parsed.positional.push_back(a);
        } else {
            why = "unexpected argument '" + a + "'";
        }
    }
    // Only the count is checked, so a variadic command is satisfied by one path; with allowMissing
    // a short list passes and the caller handles it.
    if (why.empty() && !allowMissing && parsed.positional.size() < c.positional.size()) why = Needed(c.positional);
    if (why.empty()) return true;
    // BadUsage's exit code is dropped here; callers return kExitCannotOpen themselves.
    BadUsage(command, why);
    return false;
}

}  // namespace giftool
