#include "letters/GreekTyping.h"

#include "letters/GreekMarks.h"
#include "letters/LetterKeys.h"
#include "platform/core/SysUtils.h"

namespace alphabet {

using namespace platform;

namespace {

constexpr TKeyCode kMarkKey = ';';
// Final sigma's key (W's place), apart from the 24 letters' places.
constexpr int kFinalSigma = -2;

bool IsGreekLetter(char32_t c) {
    return (c >= 0x0386 && c <= 0x03CE && c != 0x0387 && c != 0x038B && c != 0x038D && c != 0x03A2);
}

// The small letter at a letter index (final sigma is not one of the 24).
char32_t SmallLetter(int letter) { return U'α' + static_cast<char32_t>(letter < 17 ? letter : letter + 1); }

}  // namespace

void TGreekTyping::Clear() {
    text_.clear();
    tonos_ = diaeresis_ = false;
}

void TGreekTyping::Type(char32_t letter) {
    // The marks waiting join those the letter has (ϊ after the stress mark's key is ΐ).
    for (const TMarkedVowel& v : kMarkedVowels) {
        const bool tonos = tonos_ || letter == v.tonos || letter == v.both;
        const bool diaeresis = diaeresis_ || letter == v.diaeresis || letter == v.both;
        if (letter != v.plain && letter != v.tonos && letter != v.diaeresis && letter != v.both) continue;
        const char32_t marked = tonos && diaeresis ? v.both : tonos ? v.tonos : diaeresis ? v.diaeresis : v.plain;
        if (marked != 0) letter = marked;
        break;
    }
    // A mark before a consonant is lost, as the dead key's is.
    tonos_ = diaeresis_ = false;
    text_ += Utf32ToUtf8(std::u32string(1, letter));
}

bool TGreekTyping::Key(const TKeyPress& key) {
    if (key.shift & (ssCtrl | ssAlt)) return false;
    if (key.key == vkBack) {
        // Back over one character, whatever its length in bytes.
        while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
        if (!text_.empty()) text_.pop_back();
        tonos_ = diaeresis_ = false;
        return true;
    }
    const std::u32string typed = Utf8ToUtf32(key.text);
    const char32_t c = typed.size() == 1 ? typed[0] : 0;
    bool tonos = false, diaeresis = false;
    if (c == U'΄' || c == U'´') tonos = true;
    else if (c == U'¨') diaeresis = true;
    else if (c == U'΅') tonos = diaeresis = true;
    else if (key.physicalKey == kMarkKey && !IsGreekLetter(c)) ((key.shift & ssShift) ? diaeresis : tonos) = true;
    if (tonos || diaeresis) {
        // The two dead keys one after the other make ΐ and ΰ.
        tonos_ = tonos_ || tonos;
        diaeresis_ = diaeresis_ || diaeresis;
        return true;
    }
    if (IsGreekLetter(c)) {
        Type(c);
        return true;
    }
    const int letter = key.physicalKey == 'W' ? kFinalSigma : LetterOfLayoutKey(key.physicalKey);
    if (letter == -1) return false;
    // Shift, or Caps Lock (the layout's own letter typed as a capital).
    const bool capital = (key.shift & ssShift) || (c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я');
    char32_t greek = letter == kFinalSigma ? U'ς' : SmallLetter(letter);
    if (capital) greek = letter == kFinalSigma ? U'Σ' : greek - (U'α' - U'Α');
    Type(greek);
    return true;
}

}  // namespace alphabet
