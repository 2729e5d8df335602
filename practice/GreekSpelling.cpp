/*
 * SplitGreek turns UTF-8 into letters with a small base and separate capital, tonos and diaeresis
 * flags, and JoinGreek reverses it through LetterText. Nuclei groups vowels by spelling, and
 * SpokenNuclei merges glides to match an IPA vowel count. StressedNucleus, WithStressOn and
 * Syllables all index the word by those nuclei, so they must come from the same word.
 */
#include "practice/GreekSpelling.h"

#include <algorithm>

#include "letters/GreekMarks.h"
#include "platform/core/SysUtils.h"

namespace practice {

namespace {

constexpr char32_t kCombiningAcute = 0x0301, kCombiningDiaeresis = 0x0308;

// Skips the block's gap at U+03A2; IsSmall includes final ς.
bool IsCapital(char32_t c) { return c >= U'Α' && c <= U'Ω' && c != 0x03A2; }
bool IsSmall(char32_t c) { return c >= U'α' && c <= U'ω'; }

TGreekLetter LetterOf(char32_t c) {
    for (const alphabet::TMarkedVowel& v : alphabet::kMarkedVowels) {
        if (c == 0 || (c != v.tonos && c != v.diaeresis && c != v.both)) continue;
        const bool capital = IsCapital(v.plain);
        // Tonos is set for the tonos and both forms, Diaeresis for the diaeresis and both forms; a
        // capital's base moves by the fixed 32-code-point case offset.
        return {capital ? v.plain + (U'α' - U'Α') : v.plain, capital, c != v.diaeresis, c != v.tonos};
    }
    if (IsCapital(c)) return {c + (U'α' - U'Α'), true, false, false};
    // Anything else, ς and non-Greek characters included, keeps its code point.
    return {c, false, false, false};
}

// The consonant pairs that are one sound: a syllable starts before them.
bool OneSound(char32_t first, char32_t second) {
    return (first == U'μ' && second == U'π') || (first == U'ν' && second == U'τ') ||
           (first == U'γ' && (second == U'κ' || second == U'γ')) || (first == U'τ' && (second == U'σ' || second == U'ζ'));
}

TNucleusKind PairKind(char32_t first, char32_t second) {
    if (second == U'ι') {
        switch (first) {
        case U'α': return TNucleusKind::nkAi;
        case U'ε': return TNucleusKind::nkEi;
        case U'ο': return TNucleusKind::nkOi;
        case U'υ': return TNucleusKind::nkYi;
        default: return TNucleusKind::nkSingle;
        }
    }
    if (second == U'υ') {
        switch (first) {
        case U'ο': return TNucleusKind::nkOu;
        case U'α': return TNucleusKind::nkAu;
        case U'ε':
        case U'η': return TNucleusKind::nkEu;
        default: return TNucleusKind::nkSingle;
        }
    }
    return TNucleusKind::nkSingle;
}

int IpaVowels(std::string_view ipa) {
    // Only the ASCII letters a e i o u count, one per spoken vowel; symbols such as ʝ and the
    // stress mark are ignored.
    return static_cast<int>(std::count_if(ipa.begin(), ipa.end(), [](char c) {
        return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
    }));
}

}  // namespace

TGreekWord SplitGreek(std::string_view utf8) {
    TGreekWord word;
    for (char32_t c : platform::Utf8ToUtf32(utf8)) {
        // Marks typed or stored apart from their letter join it.
        if ((c == kCombiningAcute || c == kCombiningDiaeresis) && !word.empty() && IsGreekVowel(word.back().Base)) {
            (c == kCombiningAcute ? word.back().Tonos : word.back().Diaeresis) = true;
            continue;
        }
        // A mark at the start or after a non-vowel falls through and becomes a letter of its own.
        word.push_back(LetterOf(c));
    }
    return word;
}

std::string LetterText(const TGreekLetter& letter) {
    const char32_t plain =
        letter.Capital && IsSmall(letter.Base) && letter.Base != U'ς' ? letter.Base - (U'α' - U'Α') : letter.Base;
    // A precomposed character is preferred; when MarkedVowel gives 0 the marks are appended as
    // combining ones.
    if (letter.Tonos || letter.Diaeresis)
        if (const char32_t marked = alphabet::MarkedVowel(plain, letter.Tonos, letter.Diaeresis))
            return platform::Utf32ToUtf8(std::u32string(1, marked));
    std::u32string text(1, plain);
    // A mark no single character holds (on a consonant, say) follows its letter.
    if (letter.Tonos) text += kCombiningAcute;
    if (letter.Diaeresis) text += kCombiningDiaeresis;
    return platform::Utf32ToUtf8(text);
}

std::string JoinGreek(const TGreekWord& word) {
    std::string text;
    for (const TGreekLetter& letter : word) text += LetterText(letter);
    return text;
}

bool IsGreekVowel(char32_t base) {
    return base == U'α' || base == U'ε' || base == U'η' || base == U'ι' || base == U'ο' || base == U'υ' ||
           base == U'ω';
}

// Bases are small forms, so IsSmall rules out digits and Latin letters, which make this false.
bool CapitalsOnly(const TGreekWord& word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](const TGreekLetter& l) { return l.Capital && IsSmall(l.Base); });
}

std::vector<TNucleus> Nuclei(const TGreekWord& word) {
    std::vector<TNucleus> nuclei;
    const int count = static_cast<int>(word.size());
    for (int i = 0; i < count; ++i) {
        if (!IsGreekVowel(word[i].Base)) continue;
        // A pair is a nucleus only if its first letter has no tonos and its second no diaeresis;
        // its mark goes on the second letter: παιδί gives αι at 1 with the mark at 2, then ί at 4.
        if (i + 1 < count && !word[i].Tonos && !word[i + 1].Diaeresis) {
            const TNucleusKind kind = PairKind(word[i].Base, word[i + 1].Base);
            if (kind != TNucleusKind::nkSingle) {
                nuclei.push_back({i, 2, i + 1, kind});
                ++i;
                continue;
            }
        }
        nuclei.push_back({i, 1, i, TNucleusKind::nkSingle});
    }
    return nuclei;
}

std::vector<TNucleus> SpokenNuclei(const TGreekWord& word, std::string_view ipa) {
    const std::vector<TNucleus> spelled = Nuclei(word);
    std::vector<TNucleus> nuclei = spelled;
    const std::size_t spoken = static_cast<std::size_t>(IpaVowels(ipa));
    // Example: παιδιά spells αι, ι, ά, and its IPA has two vowels, so the ι after δ joins ά as one
    // nucleus starting at 4, with the mark still at 5.
    while (nuclei.size() > spoken) {
        bool merged = false;
        for (std::size_t k = 0; k + 1 < nuclei.size() && !merged; ++k) {
            const TNucleus& glide = nuclei[k];
            const TGreekLetter& letter = word[glide.First];
            const bool afterConsonant = glide.First > 0 && !IsGreekVowel(word[glide.First - 1].Base);
            if (glide.Kind != TNucleusKind::nkSingle || (letter.Base != U'ι' && letter.Base != U'υ') ||
                letter.Tonos || letter.Diaeresis || !afterConsonant || nuclei[k + 1].First != glide.First + 1)
                continue;
            nuclei[k + 1].First = glide.First;
            ++nuclei[k + 1].Length;
            nuclei.erase(nuclei.begin() + static_cast<std::ptrdiff_t>(k));
            merged = true;
        }
        // If no glide can merge, every partial merge is dropped and the spelled nuclei return;
        // fewer spelled nuclei than IPA vowels skip the loop.
        if (!merged) return spelled;
    }
    return nuclei;
}

// The first nucleus with a marked letter wins, a merged glide's letter included.
int StressedNucleus(const TGreekWord& word, const std::vector<TNucleus>& nuclei) {
    for (std::size_t k = 0; k < nuclei.size(); ++k)
        for (int i = nuclei[k].First; i < nuclei[k].First + nuclei[k].Length; ++i)
            if (word[i].Tonos) return static_cast<int>(k);
    return -1;
}

TGreekWord WithStressOn(TGreekWord word, const std::vector<TNucleus>& nuclei, int nucleus) {
    for (TGreekLetter& letter : word) letter.Tonos = false;
    // An out-of-range nucleus, -1 included, leaves the word unmarked.
    if (nucleus >= 0 && nucleus < static_cast<int>(nuclei.size())) word[nuclei[nucleus].MarkAt].Tonos = true;
    return word;
}

std::vector<std::string> Syllables(const TGreekWord& word, const std::vector<TNucleus>& nuclei) {
    // A word with no vowel is one syllable.
    if (nuclei.empty()) return {JoinGreek(word)};
    std::vector<std::string> syllables;
    int start = 0;
    for (std::size_t k = 0; k + 1 < nuclei.size(); ++k) {
        const int runStart = nuclei[k].First + nuclei[k].Length;
        const int run = nuclei[k + 1].First - runStart;
        // Example: άνθρωπος has nuclei at 0, 4 and 6; the run νθρ is cut after ν and the lone π
        // goes forward, giving άν, θρω, πος.
        const bool toNext = run <= 1 || (run == 2 && OneSound(word[runStart].Base, word[runStart + 1].Base));
        const int cut = toNext ? runStart : runStart + 1;
        syllables.push_back(JoinGreek(TGreekWord(word.begin() + start, word.begin() + cut)));
        start = cut;
    }
    // The last syllable takes every letter after the last cut, trailing consonants included.
    syllables.push_back(JoinGreek(TGreekWord(word.begin() + start, word.end())));
    return syllables;
}

}  // namespace practice
