#include "practice/ReadingDistractors.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "practice/GreekSpelling.h"

namespace practice {

namespace {

// --- misreadings ----------------------------------------------------------------------------------

bool IsVoicedSound(std::string_view s) {
    for (std::string_view v : {"b", "d", "g", "ɟ", "v", "ð", "ɣ", "ʝ", "z", "m", "n", "ɲ", "ŋ", "l", "ʎ", "r", "dz"})
        if (s == v) return true;
    return false;
}

bool FrontVowelAt(const TGreekWord& w, std::size_t i) {
    if (i >= w.size()) return false;
    const char32_t c = w[i].Base;
    if (c == U'ε' || c == U'η' || c == U'ι' || c == U'υ') return true;
    return (c == U'α' || c == U'ε' || c == U'ο' || c == U'υ') && i + 1 < w.size() && w[i + 1].Base == U'ι' &&
           !w[i].Tonos && !w[i + 1].Diaeresis;
}

int CountPair(const TGreekWord& w, char32_t first, char32_t second) {
    int count = 0;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) count += w[i].Base == first && w[i + 1].Base == second;
    return count;
}

// γ, κ or χ soft before the sound [e] or [i]: not the nasal γ of a pair, nor
// the κ or γ that a γ before it makes one sound with.
int CountSoft(const TGreekWord& w, char32_t letter) {
    int count = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i].Base != letter) continue;
        if (i > 0 && w[i - 1].Base == U'γ' && (letter == U'γ' || letter == U'κ')) continue;
        if (letter == U'γ' && i + 1 < w.size() &&
            (w[i + 1].Base == U'γ' || w[i + 1].Base == U'κ' || w[i + 1].Base == U'χ' || w[i + 1].Base == U'ξ'))
            continue;
        count += FrontVowelAt(w, i + 1);
    }
    return count;
}

int CountVoicedS(const TGreekWord& w) {
    int count = 0;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        const char32_t next = w[i + 1].Base;
        count += w[i].Base == U'σ' && (next == U'β' || next == U'γ' || next == U'δ' || next == U'λ' ||
                                      next == U'μ' || next == U'ν' || next == U'ρ');
    }
    return count;
}

struct TSoundSwap {
    std::vector<std::string_view> from, to;
};

// A consonant unit read letter by letter: its sounds wherever they are, in
// as many places as the spelling has the unit.
struct TConsonantRule {
    std::string_view unit;
    std::vector<TSoundSwap> swaps;
    int (*count)(const TGreekWord&);
    bool beforeVoiced = false;  // the swap's sounds only before a voiced consonant
};

const std::vector<TConsonantRule>& ConsonantRules() {
    static const std::vector<TConsonantRule> rules = {
        {"mp", {{{"m", "b"}, {"m", "p"}}, {{"b"}, {"m", "p"}}}, [](const TGreekWord& w) { return CountPair(w, U'μ', U'π'); }},
        {"nt", {{{"n", "d"}, {"n", "t"}}, {{"d"}, {"n", "t"}}}, [](const TGreekWord& w) { return CountPair(w, U'ν', U'τ'); }},
        {"gk",
         {{{"ŋ", "g"}, {"ɣ", "k"}}, {{"ɲ", "ɟ"}, {"ɣ", "c"}}, {{"g"}, {"ɣ", "k"}}, {{"ɟ"}, {"ɣ", "c"}}},
         [](const TGreekWord& w) { return CountPair(w, U'γ', U'κ'); }},
        {"gg", {{{"ŋ", "g"}, {"ɣ", "ɣ"}}, {{"ɲ", "ɟ"}, {"ɣ", "ʝ"}}}, [](const TGreekWord& w) { return CountPair(w, U'γ', U'γ'); }},
        {"gch", {{{"ŋ", "x"}, {"ɣ", "x"}}, {{"ɲ", "ç"}, {"ɣ", "ç"}}}, [](const TGreekWord& w) { return CountPair(w, U'γ', U'χ'); }},
        {"gx", {{{"ŋ", "k", "s"}, {"ɣ", "k", "s"}}}, [](const TGreekWord& w) { return CountPair(w, U'γ', U'ξ'); }},
        {"ts", {{{"ts"}, {"t", "s"}}}, [](const TGreekWord& w) { return CountPair(w, U'τ', U'σ') + CountPair(w, U'τ', U'ς'); }},
        {"tz", {{{"dz"}, {"t", "z"}}}, [](const TGreekWord& w) { return CountPair(w, U'τ', U'ζ'); }},
        // Soft κ and χ read hard are written as the soft ones are (к, х), so
        // they make no wrong reading; soft γ read hard does (ɣ for й).
        {"soft-g", {{{"ʝ"}, {"ɣ"}}}, [](const TGreekWord& w) { return CountSoft(w, U'γ'); }},
        {"voiced-s", {{{"z"}, {"s"}}}, CountVoicedS, true},
    };
    return rules;
}

// A stress mark between two consonants of a match is stepped over and put
// back after it: it belongs to the vowel that comes next either way.
std::optional<TSounds> MisreadConsonants(const TGreekWord& spelling, const TSounds& sounds, const TConsonantRule& rule) {
    TSounds out;
    int found = 0;
    for (std::size_t i = 0; i < sounds.size();) {
        const TSoundSwap* match = nullptr;
        std::size_t end = i, marks = 0;
        for (const TSoundSwap& swap : rule.swaps) {
            end = i, marks = 0;
            bool matches = true;
            for (std::string_view sound : swap.from) {
                while (end < sounds.size() && sounds[end] == StressSound && end > i) ++end, ++marks;
                if (end == sounds.size() || sounds[end] != sound) {
                    matches = false;
                    break;
                }
                ++end;
            }
            if (!matches || (rule.beforeVoiced && (end == sounds.size() || !IsVoicedSound(sounds[end])))) continue;
            match = &swap;
            break;
        }
        if (!match) {
            out.push_back(sounds[i++]);
            continue;
        }
        out.insert(out.end(), match->to.begin(), match->to.end());
        out.insert(out.end(), marks, StressSound);
        i = end;
        ++found;
    }
    if (found == 0 || found != rule.count(spelling)) return std::nullopt;
    return out;
}

// A vowel pair read letter by letter: the nucleus's vowel becomes two, the
// stress (if it had it) on the one the mark stands over.
struct TVowelRule {
    std::string_view unit;
    TNucleusKind kind;
    std::string_view sound;
    std::vector<std::string_view> letters;
    std::size_t stressOn;
    bool consonantAfter = false;  // αυ, ευ: the [v] or [f] goes too
};

const std::vector<TVowelRule>& VowelRules() {
    static const std::vector<TVowelRule> rules = {
        {"ai", TNucleusKind::nkAi, "e", {"a", "i"}, 1},  {"ei", TNucleusKind::nkEi, "i", {"e", "i"}, 1},
        {"oi", TNucleusKind::nkOi, "i", {"o", "i"}, 1},  {"yi", TNucleusKind::nkYi, "i", {"u", "i"}, 1},
        {"ou", TNucleusKind::nkOu, "u", {"o", "u"}, 1},  {"au", TNucleusKind::nkAu, "a", {"a", "u"}, 0, true},
        {"eu", TNucleusKind::nkEu, "e", {"e", "u"}, 0, true},
    };
    return rules;
}

constexpr std::pair<std::string_view, std::string_view> kHardened[] = {
    {"c", "k"}, {"ɟ", "g"}, {"ç", "x"}, {"ʎ", "l"}, {"ɲ", "n"}};

// Where the stress mark of the vowel at at stands (the IPA puts it before
// its syllable, consonants and all), or nothing when the vowel has none.
std::optional<std::size_t> MarkOf(const TSounds& sounds, std::size_t at) {
    for (std::size_t i = at; i-- > 0 && !IsVowelSound(sounds[i]);)
        if (sounds[i] == StressSound) return i;
    return std::nullopt;
}

// The IPA's vowel places, one to one with the spoken nuclei, or nothing.
std::optional<std::vector<std::size_t>> AlignedVowels(const TGreekWord& spelling, const std::vector<TNucleus>& nuclei,
                                                      const TSounds& sounds) {
    std::vector<std::size_t> places = VowelPlaces(sounds);
    if (places.size() != nuclei.size() || spelling.empty()) return std::nullopt;
    return places;
}

// Every nucleus of the pair is misread, as a learner who reads it so does;
// from the last, so that the places before it stay where they are.
std::optional<TSounds> MisreadVowels(const TReadingWord& word, const TGreekWord& spelling, TSounds sounds,
                                     const TVowelRule& rule) {
    const std::vector<TNucleus> nuclei = SpokenNuclei(spelling, word.Ipa);
    const auto places = AlignedVowels(spelling, nuclei, sounds);
    if (!places) return std::nullopt;
    bool found = false;
    for (std::size_t k = nuclei.size(); k-- > 0;) {
        if (nuclei[k].Kind != rule.kind) continue;
        std::size_t at = (*places)[k];
        if (sounds[at] != rule.sound) return std::nullopt;
        std::size_t end = at + 1;
        if (rule.consonantAfter) {
            if (end == sounds.size() || (sounds[end] != "v" && sounds[end] != "f")) return std::nullopt;
            ++end;
        }
        const auto mark = MarkOf(sounds, at);
        if (mark) {
            sounds.erase(sounds.begin() + static_cast<std::ptrdiff_t>(*mark));
            --at, --end;
        }
        const bool stressed = mark.has_value();
        // Before [a], [o] or [u] a consonant is no longer soft: και read [kai].
        if (at > 0 && (rule.letters[0] == "a" || rule.letters[0] == "o" || rule.letters[0] == "u"))
            for (const auto& [soft, hard] : kHardened)
                if (sounds[at - 1] == soft) sounds[at - 1] = hard;
        TSounds letters;
        for (std::size_t i = 0; i < rule.letters.size(); ++i) {
            if (stressed && i == rule.stressOn) letters.push_back(StressSound);
            letters.emplace_back(rule.letters[i]);
        }
        sounds.erase(sounds.begin() + static_cast<std::ptrdiff_t>(at), sounds.begin() + static_cast<std::ptrdiff_t>(end));
        sounds.insert(sounds.begin() + static_cast<std::ptrdiff_t>(at), letters.begin(), letters.end());
        found = true;
    }
    if (!found) return std::nullopt;
    return sounds;
}

// A pair the diaeresis breaks (αϊ, εϊ, οϊ) read as the pair it is not.
std::optional<TSounds> MisreadDiaeresis(const TReadingWord& word, const TGreekWord& spelling, const TSounds& sounds) {
    const std::vector<TNucleus> nuclei = SpokenNuclei(spelling, word.Ipa);
    const auto places = AlignedVowels(spelling, nuclei, sounds);
    if (!places) return std::nullopt;
    for (std::size_t k = 1; k < nuclei.size(); ++k) {
        const TNucleus& first = nuclei[k - 1];
        const TNucleus& second = nuclei[k];
        const TGreekLetter& broken = spelling[second.First];
        if (!broken.Diaeresis || broken.Base != U'ι' || first.Length != 1 || first.First + 1 != second.First) continue;
        const char32_t before = spelling[first.First].Base;
        if (before != U'α' && before != U'ε' && before != U'ο') return std::nullopt;
        const std::size_t from = (*places)[k - 1], to = (*places)[k] + 1;
        const auto firstMark = MarkOf(sounds, from);
        const bool stressed = firstMark || MarkOf(sounds, to - 1);
        TSounds out;
        for (std::size_t i = 0; i < from; ++i)
            if (i != firstMark) out.push_back(sounds[i]);
        if (stressed) out.push_back(StressSound);
        out.emplace_back(before == U'α' ? "e" : "i");
        out.insert(out.end(), sounds.begin() + static_cast<std::ptrdiff_t>(to), sounds.end());
        return out;
    }
    return std::nullopt;
}

// The other vowels, nearest to the stressed one first (the earlier of two as near).
std::vector<std::size_t> OtherVowels(const TSounds& sounds) {
    const int stressed = StressedVowel(sounds);
    const std::size_t vowels = VowelPlaces(sounds).size();
    std::vector<std::size_t> others;
    if (stressed < 0) return others;
    for (std::size_t v = 0; v < vowels; ++v)
        if (static_cast<int>(v) != stressed) others.push_back(v);
    std::stable_sort(others.begin(), others.end(), [stressed](std::size_t a, std::size_t b) {
        return std::abs(static_cast<int>(a) - stressed) < std::abs(static_cast<int>(b) - stressed);
    });
    return others;
}

// --- look-alikes --------------------------------------------------------------------------------

// Leaves the letter out: a capital passes to the letter after it, the stress
// mark to keepMark (-1: it goes).
TGreekWord Drop(TGreekWord word, std::size_t at, int keepMark = -1) {
    if (word[at].Capital && at + 1 < word.size()) word[at + 1].Capital = true;
    if (word[at].Tonos && keepMark >= 0) word[static_cast<std::size_t>(keepMark)].Tonos = true;
    word.erase(word.begin() + static_cast<std::ptrdiff_t>(at));
    return word;
}

std::optional<std::size_t> FindPair(const TGreekWord& w, char32_t first, char32_t second) {
    for (std::size_t i = 0; i + 1 < w.size(); ++i)
        if (w[i].Base == first && w[i + 1].Base == second) return i;
    return std::nullopt;
}

std::optional<TNucleus> FindNucleus(const TGreekWord& w, TNucleusKind kind) {
    for (const TNucleus& n : Nuclei(w))
        if (n.Kind == kind) return n;
    return std::nullopt;
}

// The word with the unit written as another sound (variant 0 or 1); nothing
// where the unit has no such variant.
std::optional<TGreekWord> Swapped(const TGreekWord& w, std::string_view unit, int variant) {
    for (const TVowelRule& rule : VowelRules()) {
        if (rule.unit != unit) continue;
        const auto n = FindNucleus(w, rule.kind);
        if (!n) return std::nullopt;
        const std::size_t first = static_cast<std::size_t>(n->First), second = first + 1;
        if (rule.kind == TNucleusKind::nkYi) {
            if (variant != 0) return std::nullopt;
            TGreekWord out = Drop(w, second, static_cast<int>(first));
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(first), TGreekLetter{U'ο', out[first].Capital});
            out[first + 1].Capital = false;
            return out;
        }
        if (rule.kind == TNucleusKind::nkOu && variant == 1) return Drop(w, first, static_cast<int>(first));
        if (variant == 1 && (rule.kind == TNucleusKind::nkAi || rule.kind == TNucleusKind::nkEi ||
                             rule.kind == TNucleusKind::nkOi)) {
            TGreekWord out = w;
            out[second].Diaeresis = true;
            return out;
        }
        if (variant != 0) return std::nullopt;
        return Drop(w, second, static_cast<int>(first));
    }
    struct TConsonantSwap {
        std::string_view unit;
        char32_t first, second;
        int drop[2];  // the letter of the pair each variant leaves out; -1: no such variant
    };
    static constexpr TConsonantSwap kSwaps[] = {
        {"mp", U'μ', U'π', {0, 1}},  {"nt", U'ν', U'τ', {0, 1}},   {"gk", U'γ', U'κ', {0, -1}},
        {"gg", U'γ', U'γ', {1, -1}}, {"gch", U'γ', U'χ', {0, -1}}, {"gx", U'γ', U'ξ', {0, -1}},
        {"ts", U'τ', U'σ', {1, 0}},  {"tz", U'τ', U'ζ', {0, 1}},
    };
    for (const TConsonantSwap& swap : kSwaps) {
        if (swap.unit != unit) continue;
        const auto at = FindPair(w, swap.first, swap.second);
        if (!at || swap.drop[variant] < 0) return std::nullopt;
        return Drop(w, *at + static_cast<std::size_t>(swap.drop[variant]));
    }
    if (unit == "diaeresis" && variant == 0) {
        TGreekWord out = w;
        for (TGreekLetter& letter : out)
            if (letter.Diaeresis) {
                letter.Diaeresis = false;
                return out;
            }
    }
    return std::nullopt;
}

// Appends what is new and not the answer itself.
void Offer(std::vector<std::string>& offered, const std::string& candidate, const std::string& answer) {
    if (candidate != answer && std::find(offered.begin(), offered.end(), candidate) == offered.end())
        offered.push_back(candidate);
}

}  // namespace

std::optional<TSounds> MisreadUnit(const TReadingWord& word, std::string_view unit) {
    const auto sounds = IpaSounds(word.Ipa);
    if (!sounds) return std::nullopt;
    const TGreekWord spelling = SplitGreek(word.Word);
    for (const TConsonantRule& rule : ConsonantRules())
        if (rule.unit == unit) return MisreadConsonants(spelling, *sounds, rule);
    for (const TVowelRule& rule : VowelRules())
        if (rule.unit == unit) return MisreadVowels(word, spelling, *sounds, rule);
    if (unit == "diaeresis") return MisreadDiaeresis(word, spelling, *sounds);
    return std::nullopt;
}

std::string RightReading(const TReadingWord& word, TReadingScript script) {
    if (script == TReadingScript::rsRussian) return word.TranscriptionRu;
    const auto sounds = IpaSounds(word.Ipa);
    return sounds ? IpaText(*sounds) : word.Ipa;
}

std::vector<std::string> WrongReadings(const TReadingWord& word, std::string_view unit, std::size_t count,
                                       TReadingScript script) {
    const auto sounds = IpaSounds(word.Ipa);
    if (!sounds) return {};
    const std::string right = RightReading(word, script);
    const bool stress = unit == "stress";
    const auto misread = stress ? std::nullopt : MisreadUnit(word, unit);
    if (!stress && (!misread || Reading(*misread, script) == right)) return {};
    const std::vector<std::size_t> others = OtherVowels(*sounds);
    if (stress && others.empty()) return {};

    std::vector<TSounds> candidates;
    if (misread) candidates.push_back(*misread);
    if (!others.empty()) candidates.push_back(WithStressOnVowel(*sounds, others.front()));
    if (misread) {
        const std::vector<std::size_t> misreadOthers = OtherVowels(*misread);
        if (!misreadOthers.empty()) candidates.push_back(WithStressOnVowel(*misread, misreadOthers.front()));
    }
    for (const std::string& other : word.Units)
        if (other != unit)
            if (auto wrong = MisreadUnit(word, other)) candidates.push_back(std::move(*wrong));
    for (std::size_t k = 1; k < others.size(); ++k) candidates.push_back(WithStressOnVowel(*sounds, others[k]));

    std::vector<std::string> readings;
    for (const TSounds& candidate : candidates) Offer(readings, Reading(candidate, script), right);
    if (readings.size() > count) readings.resize(count);
    return readings;
}

std::vector<std::string> LookAlikes(const TReadingWord& word, std::size_t count) {
    const TGreekWord spelling = SplitGreek(word.Word);
    std::vector<std::string> words;
    if (!word.Pair.empty()) Offer(words, word.Pair, word.Word);
    for (const std::string& unit : word.Units)
        if (auto swapped = Swapped(spelling, unit, 0)) Offer(words, JoinGreek(*swapped), word.Word);
    const std::vector<TNucleus> nuclei = SpokenNuclei(spelling, word.Ipa);
    const int stressed = StressedNucleus(spelling, nuclei);
    if (stressed >= 0) {
        std::vector<int> others;
        for (int k = 0; k < static_cast<int>(nuclei.size()); ++k)
            if (k != stressed) others.push_back(k);
        std::stable_sort(others.begin(), others.end(),
                         [stressed](int a, int b) { return std::abs(a - stressed) < std::abs(b - stressed); });
        for (int k : others) Offer(words, JoinGreek(WithStressOn(spelling, nuclei, k)), word.Word);
    }
    for (const std::string& unit : word.Units)
        if (auto swapped = Swapped(spelling, unit, 1)) Offer(words, JoinGreek(*swapped), word.Word);
    if (words.size() > count) words.resize(count);
    return words;
}

}  // namespace practice
