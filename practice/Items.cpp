#include "practice/Items.h"

#include <array>

#include "letters/LetterCatalogue.h"

namespace practice {

namespace {

constexpr std::array<std::string_view, alphabet::LetterCount> kLatinNames = {
    "alpha", "beta", "gamma",   "delta", "epsilon", "zeta", "eta",   "theta", "iota", "kappa", "lambda", "mu",
    "nu",    "xi",   "omicron", "pi",    "rho",     "sigma", "tau",  "upsilon", "phi", "chi",  "psi",    "omega",
};
constexpr std::array<std::string_view, SkillCount> kSkillNames = {"listen", "watch", "write"};
constexpr std::string_view kLetterPrefix = "letter:";
constexpr std::size_t kLongestItem = 100;

}  // namespace

std::string_view LatinName(int letter) { return kLatinNames.at(letter); }

int LetterOfLatinName(std::string_view name) {
    for (int i = 0; i < alphabet::LetterCount; ++i)
        if (kLatinNames[i] == name) return i;
    return -1;
}

std::string_view SkillName(TSkill skill) { return kSkillNames.at(static_cast<int>(skill)); }

std::string LetterItem(int letter, TSkill skill) {
    return std::string(kLetterPrefix) + std::string(LatinName(letter)) + ':' + std::string(SkillName(skill));
}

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
    for (int s = 0; s < SkillCount; ++s)
        if (letter >= 0 && kSkillNames[s] == skill) return TLetterItem{letter, static_cast<TSkill>(s)};
    return std::nullopt;
}

bool IsWellFormedItem(std::string_view id) {
    if (id.empty() || id.size() > kLongestItem || id[0] < 'a' || id[0] > 'z') return false;
    int parts = 1;
    char previous = 0;
    for (char c : id) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (c == ':') {
            if (previous == ':') return false;
            ++parts;
        } else if (!word) {
            return false;
        }
        previous = c;
    }
    return previous != ':' && parts >= 2 && parts <= 8;
}

bool IsKnownItem(std::string_view id) { return ParseLetterItem(id).has_value(); }

}  // namespace practice
