// A Greek word as reading practice sees it: letters with their marks apart,
// the vowel nuclei (one a syllable), where the stress mark stands, and the
// same word with the mark elsewhere or a letter pair written otherwise.
//
// A vowel pair (αι ει οι υι ου) is one nucleus unless its first letter has
// the stress mark (τσάι) or its second the diaeresis (παϊδάκια); in αυ, ευ
// and ηυ the υ is a consonant ([v] or [f]). Spoken words may run an unmarked
// ι or υ into the next vowel (παιδιά: [peˈðʝa], two syllables): given the
// word's IPA, the nuclei follow what is spoken.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace practice {

struct TGreekLetter {
    // The small letter without marks (ς stays apart from σ); any other
    // character as it is.
    char32_t Base = 0;
    bool Capital = false;
    bool Tonos = false;
    bool Diaeresis = false;
    bool operator==(const TGreekLetter&) const = default;
};
using TGreekWord = std::vector<TGreekLetter>;

TGreekWord SplitGreek(std::string_view utf8);
std::string JoinGreek(const TGreekWord& word);
// One letter as text, with its marks.
std::string LetterText(const TGreekLetter& letter);
bool IsGreekVowel(char32_t base);
// Whether the word has letters and all of them are capitals (a sign: ΕΞΟΔΟΣ).
bool CapitalsOnly(const TGreekWord& word);

// The vowel pairs and vowel-consonant pairs a nucleus can be.
enum class TNucleusKind { nkSingle, nkAi, nkEi, nkOi, nkYi, nkOu, nkAu, nkEu };

struct TNucleus {
    int First = 0;   // its first letter
    int Length = 1;  // its letters, a glide before it included
    int MarkAt = 0;  // the letter that carries the stress mark when it is stressed
    TNucleusKind Kind = TNucleusKind::nkSingle;
};

// The nuclei by the spelling alone.
std::vector<TNucleus> Nuclei(const TGreekWord& word);
// The nuclei as the IPA says the word: an unmarked ι or υ after a consonant
// runs into the vowel after it until there are as many nuclei as the IPA
// has vowels. When that cannot be done, the spelling's nuclei.
std::vector<TNucleus> SpokenNuclei(const TGreekWord& word, std::string_view ipa);
// The nucleus whose letter has the stress mark; -1 for none.
int StressedNucleus(const TGreekWord& word, const std::vector<TNucleus>& nuclei);
// The word with its stress mark on that nucleus only (-1: on none).
TGreekWord WithStressOn(TGreekWord word, const std::vector<TNucleus>& nuclei, int nucleus);
// The word cut into written syllables, one a nucleus: a lone consonant (or
// a pair that is one sound: μπ ντ γκ γγ τσ τζ) goes with the vowel after
// it; of a longer run the first letter stays with the vowel before.
std::vector<std::string> Syllables(const TGreekWord& word, const std::vector<TNucleus>& nuclei);

}  // namespace practice
