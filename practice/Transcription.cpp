/*
 * Cuts a broad IPA string into sounds, writes sounds back as IPA or as a Russian transcription,
 * and finds or moves the stress mark among them. IpaSounds tries, at each position, the stress
 * mark, then a one-byte vowel, then the consonant table. TranscriptionRu maps each sound through
 * small tables: the previous sound chooses the vowel letter, and a pending stress mark adds an
 * acute after the next vowel. VowelPlaces, StressedVowel and WithStressOnVowel all count vowels
 * with IsVowelSound, so a vowel index means the same thing in all three.
 */
#include "practice/Transcription.h"

#include <algorithm>
#include <array>
#include <utility>

namespace practice {

const std::string StressSound = "ˈ";

namespace {

// Longest first where one symbol starts another ("ts" before "t").
constexpr std::array<std::string_view, 27> kConsonants = {
    "ts", "dz", "p", "b", "t", "d", "k", "g", "c", "ɟ", "f", "v", "θ", "ð",
    "s",  "z",  "x", "ɣ", "ç", "ʝ", "m", "n", "ɲ", "ŋ", "l", "ʎ", "r",
};
// Every sound in kConsonants has an entry; the sounds Russian lacks map to themselves, and one
// maps to two letters.
constexpr std::pair<std::string_view, std::string_view> kRussianConsonants[] = {
    {"p", "п"}, {"b", "б"}, {"t", "т"}, {"d", "д"}, {"k", "к"}, {"g", "г"}, {"c", "к"},  {"ɟ", "г"},
    {"f", "ф"}, {"v", "в"}, {"θ", "θ"}, {"ð", "ð"}, {"s", "с"}, {"z", "з"}, {"x", "х"},  {"ɣ", "ɣ"},
    {"ç", "х"}, {"ʝ", "й"}, {"m", "м"}, {"n", "н"}, {"ɲ", "н"}, {"ŋ", "н"}, {"l", "л"},  {"ʎ", "л"},
    {"r", "р"}, {"ts", "ц"}, {"dz", "дз"},
};
constexpr std::pair<std::string_view, std::string_view> kRussianVowels[] = {
    {"a", "а"}, {"e", "е"}, {"i", "и"}, {"o", "о"}, {"u", "у"}};
// After a soft consonant the vowel letter carries the softness.
constexpr std::pair<std::string_view, std::string_view> kRussianAfterPalatal[] = {
    {"a", "я"}, {"e", "е"}, {"i", "и"}, {"o", "ьо"}, {"u", "ю"}};
constexpr std::string_view kAcute = "\u0301";

// A linear search; a sound missing from the table gives an empty view, so it adds nothing to the
// text.
std::string_view Lookup(const auto& table, std::string_view sound) {
    for (const auto& [from, to] : table)
        if (from == sound) return to;
    return {};
}

// The consonants after which the next vowel is written with the letters that carry softness.
bool IsPalatal(std::string_view sound) {
    return sound == "c" || sound == "ɟ" || sound == "ç" || sound == "ʎ" || sound == "ɲ";
}

}  // namespace

bool IsVowelSound(std::string_view sound) {
    return sound == "a" || sound == "e" || sound == "i" || sound == "o" || sound == "u";
}

// The empty string gives an empty list, not nullopt.
std::optional<TSounds> IpaSounds(std::string_view ipa) {
    TSounds sounds;
    while (!ipa.empty()) {
        std::string_view sound;
        if (ipa.starts_with(StressSound)) sound = StressSound;
        else if (IsVowelSound(ipa.substr(0, 1))) sound = ipa.substr(0, 1);
        // Assigns only while nothing has matched yet, so the first fitting table entry wins:
        // "ˈtsa" gives ˈ, ts, a.
        for (std::string_view c : kConsonants)
            if (sound.empty() && ipa.starts_with(c)) sound = c;
        // Any other symbol, including a multibyte character missing from the tables, makes the
        // whole result nullopt.
        if (sound.empty()) return std::nullopt;
        sounds.emplace_back(sound);
        ipa.remove_prefix(sound.size());
    }
    return sounds;
}

std::string IpaText(const TSounds& sounds) {
    std::string text;
    for (const std::string& sound : sounds) text += sound;
    return text;
}

std::string Reading(const TSounds& sounds, TReadingScript script) {
    return script == TReadingScript::rsRussian ? TranscriptionRu(sounds) : IpaText(sounds);
}

std::string TranscriptionRu(const TSounds& sounds) {
    std::string text;
    // stressed holds a stress mark until the next vowel; a consonant between them does not clear
    // it.
    bool stressed = false;
    const std::string* previous = nullptr;
    for (const std::string& sound : sounds) {
        if (sound == StressSound) {
            stressed = true;
            continue;
        }
        if (IsVowelSound(sound)) {
            // For example, c then a gives the consonant's letter followed by the soft form of a;
            // an e at the start of a word or after a vowel gets its own letter.
            if (previous && IsPalatal(*previous)) text += Lookup(kRussianAfterPalatal, sound);
            else if (sound == "e" && (!previous || IsVowelSound(*previous))) text += "э";
            else text += Lookup(kRussianVowels, sound);
            // The combining acute follows the whole vowel spelling, so for a two-letter spelling
            // it comes after the second letter.
            if (stressed) text += kAcute;
            stressed = false;
        } else {
            text += Lookup(kRussianConsonants, sound);
        }
        // Points into sounds, which outlives the loop; a stress mark never becomes previous,
        // because its step ends before this line.
        previous = &sound;
    }
    return text;
}

std::vector<std::size_t> VowelPlaces(const TSounds& sounds) {
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < sounds.size(); ++i)
        if (IsVowelSound(sounds[i])) places.push_back(i);
    return places;
}

// Counts the vowels before the first mark: for p, ˈ, a the result is 0.
int StressedVowel(const TSounds& sounds) {
    int vowel = 0;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (sounds[i] == StressSound) return vowel;
        if (IsVowelSound(sounds[i])) ++vowel;
    }
    return -1;
}

// Removes every mark, then puts one right before the chosen vowel. Given ˈ p a t o and vowel 1,
// the vowel places are 1 and 3, so the result is p a t ˈ o. A vowel index out of range leaves the
// word with no mark.
TSounds WithStressOnVowel(TSounds sounds, std::size_t vowel) {
    std::erase(sounds, StressSound);
    const std::vector<std::size_t> places = VowelPlaces(sounds);
    if (vowel < places.size()) sounds.insert(sounds.begin() + static_cast<std::ptrdiff_t>(places[vowel]), StressSound);
    return sounds;
}

}  // namespace practice
