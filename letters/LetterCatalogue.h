// The letter catalogue: from a letter index (Alpha = 0 to Omega = 23) the
// window finds the letter's name text, its button pictures, its recording and
// its handwriting animation.
#pragma once

#include <array>
#include <string>

namespace alphabet {

inline constexpr int LetterCount = 24;

// Name texts in Windows-1253 bytes ("Α, α (άλφα)" and so on), shown through a
// font of the Greek character set. Filled at module start, entry 0 first;
// released at module end, entry 23 first.
extern std::array<std::string, LetterCount> LetterNames;

// "0U" .. "23U": the released button bitmap.
std::string ReleasedPictureName(int index);
// "0D" .. "23D": the pressed button bitmap.
std::string PressedPictureName(int index);
// "LETTER_0" .. "LETTER_23": the recording.
std::string PronunciationName(int index);
// Gifs, two backslashes, the index, ".gif": relative to the current directory.
std::string AnimationPath(int index);

}  // namespace alphabet
