#include "letters/LetterKeys.h"

#include <string>

namespace alphabet {

namespace {

// The Greek layout's letters in alphabet order, named by the US key at their place.
constexpr std::string_view kLayoutKeys = "ABGDEZHUIKLMNJOPRSTYFXCV";

// One code point from a UTF-8 text that holds exactly one; 0 otherwise.
char32_t SingleCodePoint(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    std::size_t length = b(0) < 0x80 ? 1 : (b(0) >> 5) == 0x6 ? 2 : (b(0) >> 4) == 0xE ? 3 : (b(0) >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || s.size() != length) return 0;
    char32_t c = length == 1 ? b(0) : length == 2 ? b(0) & 0x1F : length == 3 ? b(0) & 0x0F : b(0) & 0x07;
    for (std::size_t i = 1; i < length; ++i) {
        if ((b(i) >> 6) != 0x2) return 0;
        c = (c << 6) | (b(i) & 0x3F);
    }
    return c;
}

// Accented and diaeresis forms of the monotonic alphabet, with the plain
// small letter each stands for.
struct TMarked {
    char32_t marked, plain;
};
constexpr TMarked kMarked[] = {
    {U'Ά', U'α'}, {U'Έ', U'ε'}, {U'Ή', U'η'}, {U'Ί', U'ι'}, {U'Ό', U'ο'}, {U'Ύ', U'υ'}, {U'Ώ', U'ω'},
    {U'ά', U'α'}, {U'έ', U'ε'}, {U'ή', U'η'}, {U'ί', U'ι'}, {U'ό', U'ο'}, {U'ύ', U'υ'}, {U'ώ', U'ω'},
    {U'Ϊ', U'ι'}, {U'Ϋ', U'υ'}, {U'ϊ', U'ι'}, {U'ϋ', U'υ'}, {U'ΐ', U'ι'}, {U'ΰ', U'υ'},
};

}  // namespace

int LetterOfLayoutKey(platform::TKeyCode physicalKey) {
    if (physicalKey == 'W') return 17;
    const std::size_t at = kLayoutKeys.find(static_cast<char>(physicalKey));
    return physicalKey != 0 && physicalKey < 0x80 && at != std::string_view::npos ? static_cast<int>(at) : -1;
}

int LetterOfTypedText(std::string_view utf8) {
    char32_t c = SingleCodePoint(utf8);
    for (const TMarked& m : kMarked)
        if (c == m.marked) c = m.plain;
    if (c == U'ς') return 17;
    // Capitals and smalls run in the same order; neither block has a letter
    // between rho and sigma (the capitals' gap, the smalls' final sigma).
    if (c >= U'Α' && c <= U'Ω' && c != 0x03A2) c += U'α' - U'Α';
    if (c >= U'α' && c <= U'ρ') return static_cast<int>(c - U'α');
    if (c >= U'σ' && c <= U'ω') return static_cast<int>(c - U'α') - 1;
    return -1;
}

}  // namespace alphabet
