/*
 * Builds and checks practice item ids. Letter items are letter:name:skill built from the two name
 * tables, and ParseLetterItem inverts LetterItem. Any other id must pass IsWellFormedItem, and
 * IsKnownItem then accepts only unit ids with skill read, and word ids with a Greek name and skill
 * hear, stress or type.
 */
#include "practice/Items.h"

#include <array>

#include "letters/LetterCatalogue.h"

namespace practice {

namespace {

// A letter's number indexes this array, and LetterOfLatinName searches it back, giving -1 for an
// unknown name.
constexpr std::array<std::string_view, alphabet::LetterCount> kLatinNames = {
    "alpha", "beta", "gamma",   "delta", "epsilon", "zeta", "eta",   "theta", "iota", "kappa", "lambda", "mu",
    "nu",    "xi",   "omicron", "pi",    "rho",     "sigma", "tau",  "upsilon", "phi", "chi",  "psi",    "omega",
};
constexpr std::array<std::string_view, SkillCount> kSkillNames = {"listen", "watch", "write"};
constexpr std::string_view kLetterPrefix = "letter:";
constexpr std::size_t kLongestItem = 100;

// The length in bytes of the Greek letter at the start of text (U+0386 to
// U+03CE, the monotonic alphabet's letters), or 0.
std::size_t GreekLetterAt(std::string_view text) {
    // UTF-8 lead 0xCE with a continuation byte from 0x86 to 0xBF covers U+0386 to U+03BF; lead
    // 0xCF with 0x80 to 0x8E covers U+03C0 to U+03CE.
    if (text.size() < 2) return 0;
    const auto lead = static_cast<unsigned char>(text[0]), next = static_cast<unsigned char>(text[1]);
    // Not the ano teleia (U+0387) nor the block's gaps (U+038B, U+038D, U+03A2).
    if (lead == 0xCE)
        return next >= 0x86 && next <= 0xBF && next != 0x87 && next != 0x8B && next != 0x8D && next != 0xA2 ? 2 : 0;
    if (lead == 0xCF) return next >= 0x80 && next <= 0x8E ? 2 : 0;
    return 0;
}

}  // namespace

std::string_view LatinName(int letter) { return kLatinNames.at(letter); }

int LetterOfLatinName(std::string_view name) {
    for (int i = 0; i < alphabet::LetterCount; ++i)
        if (kLatinNames[i] == name) return i;
    return -1;
}

std::string_view SkillName(TSkill skill) { return kSkillNames.at(static_cast<int>(skill)); }

std::string LetterItem(int letter, TSkill skill) {
    // Letter 0 with the first skill gives letter:alpha:listen.
    return std::string(kLetterPrefix) + std::string(LatinName(letter)) + ':' + std::string(SkillName(skill));
}

// Letter-major: every skill of one letter comes before the next letter.
std::vector<std::string> LetterItems() {
    std::vector<std::string> items;
    for (int letter = 0; letter < alphabet::LetterCount; ++letter)
        for (int skill = 0; skill < SkillCount; ++skill) items.push_back(LetterItem(letter, static_cast<TSkill>(skill)));
    return items;
}

std::optional<TLetterItem> ParseLetterItem(std::string_view id) {
    if (!id.starts_with(kLetterPrefix)) return std::nullopt;
    id.remove_prefix(kLetterPrefix.size());
    const std::size_t colon = id.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const int letter = LetterOfLatinName(id.substr(0, colon));
    const std::string_view skill = id.substr(colon + 1);
    // An unknown name or skill, or a third colon as in letter:alpha:listen:x, fails.
    for (int s = 0; s < SkillCount; ++s)
        if (letter >= 0 && kSkillNames[s] == skill) return TLetterItem{letter, static_cast<TSkill>(s)};
    return std::nullopt;
}

bool IsWellFormedItem(std::string_view id) {
    // At most 100 bytes, a lowercase Latin first byte, 2 to 8 parts with none empty, and only a-z,
    // 0-9, _, - or Greek letters.
    if (id.empty() || id.size() > kLongestItem || id[0] < 'a' || id[0] > 'z') return false;
    int parts = 1;
    char previous = 0;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (c == ':') {
            if (previous == ':') return false;
            ++parts;
        } else if (const std::size_t greek = GreekLetterAt(id.substr(i)); greek > 0) {
            // A Greek letter is two bytes; the loop's increment steps past its second.
            i += greek - 1;
        } else if (!word) {
            return false;
        }
        previous = c;
    }
    // Since the first byte is a letter, only a doubled or trailing colon can leave a part empty.
    return previous != ':' && parts >= 2 && parts <= 8;
}

bool IsKnownItem(std::string_view id) {
    if (ParseLetterItem(id)) return true;
    if (!IsWellFormedItem(id)) return false;
    const std::size_t first = id.find(':'), last = id.rfind(':');
    // Exactly two colons: kind, name and skill.
    if (first == last || id.find(':', first + 1) != last) return false;
    const std::string_view kind = id.substr(0, first), name = id.substr(first + 1, last - first - 1),
                           skill = id.substr(last + 1);
    if (kind == "unit") return skill == "read";
    // A word's name is checked two bytes at a time, so Latin letters, digits or _ in it fail.
    if (kind != "word" || (skill != "hear" && skill != "stress" && skill != "type")) return false;
    // A word is Greek letters only.
    for (std::size_t i = 0; i < name.size(); i += 2)
        if (GreekLetterAt(name.substr(i)) == 0) return false;
    return true;
}

}  // namespace practice
