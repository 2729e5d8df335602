// Everything a learner can be asked is an item with a stable text id, kept in
// the progress file: each letter is three items, one a skill,
//   letter:alpha:listen   hear it, find it
//   letter:alpha:watch    watch it written, find it
//   letter:alpha:write    write it yourself
// with the letters' Latin names (alpha ... omega). Reading practice asks
// units by their table's Latin id and words by their Greek spelling:
//   unit:ou:read          read it in a word (choose the reading)
//   word:μπαμπάς:hear     hear it, choose it among look-alikes
//   word:μπαμπάς:stress   hear it, find its stressed syllable
//   word:μπαμπάς:type     hear it, type it
// The store and the scheduler take any well-formed id.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace practice {

enum class TSkill { skListen, skWatch, skWrite };
inline constexpr int SkillCount = 3;

// "alpha" .. "omega", by letter index.
std::string_view LatinName(int letter);
// The letter of a Latin name; -1 for none.
int LetterOfLatinName(std::string_view name);
std::string_view SkillName(TSkill skill);

std::string LetterItem(int letter, TSkill skill);
// Every letter's three items, alpha's first.
std::vector<std::string> LetterItems();

struct TLetterItem {
    int letter;
    TSkill skill;
};
std::optional<TLetterItem> ParseLetterItem(std::string_view id);

// Two to eight parts of lower-case Latin letters, digits, '_' or '-', or
// Greek letters (in UTF-8: the monotonic alphabet, capitals and marked
// letters too), separated by ':', the first a Latin letter, at most 100
// bytes: an id the progress file can hold whether or not this program asks
// it. It holds no space or comma, so a line of the log or the CSV keeps it whole.
bool IsWellFormedItem(std::string_view id);
// An item this program can ask: a letter's, or a reading item of the shapes
// above (whether the tables still hold that unit or word is not asked).
bool IsKnownItem(std::string_view id);

}  // namespace practice
