// The Greek vowels with the marks the monotonic alphabet puts on them: the
// stress mark (tonos), the diaeresis, or both. Typing puts marks on a vowel
// from this table; reading practice takes them off with it.
#pragma once

namespace alphabet {

// A vowel, small or capital, and the single characters of it with its marks
// (0 where there is none: no capital takes both).
struct TMarkedVowel {
    char32_t plain, tonos, diaeresis, both;
};

inline constexpr TMarkedVowel kMarkedVowels[] = {
    {U'α', U'ά', 0, 0},      {U'ε', U'έ', 0, 0},      {U'η', U'ή', 0, 0},      {U'ι', U'ί', U'ϊ', U'ΐ'},
    {U'ο', U'ό', 0, 0},      {U'υ', U'ύ', U'ϋ', U'ΰ'}, {U'ω', U'ώ', 0, 0},      {U'Α', U'Ά', 0, 0},
    {U'Ε', U'Έ', 0, 0},      {U'Η', U'Ή', 0, 0},      {U'Ι', U'Ί', U'Ϊ', 0},   {U'Ο', U'Ό', 0, 0},
    {U'Υ', U'Ύ', U'Ϋ', 0},   {U'Ω', U'Ώ', 0, 0},
};

// The character of the vowel plain with the marks asked for: plain without
// any; 0 when no single character has them (or plain is no vowel).
constexpr char32_t MarkedVowel(char32_t plain, bool tonos, bool diaeresis) {
    for (const TMarkedVowel& v : kMarkedVowels)
        if (v.plain == plain) return tonos && diaeresis ? v.both : tonos ? v.tonos : diaeresis ? v.diaeresis : v.plain;
    return 0;
}

}  // namespace alphabet
