// The wrong answers a reading question offers, made from the word itself so
// that each one is a mistake a learner really makes:
//
// - Misreadings, for "read and choose": one unit of the word read letter by
//   letter wherever it stands (μπ as [mp], ου as [o-u], αι as [a-i], ντ as
//   [nt], soft γ as [ɣ], σ before a voiced consonant as [s], a pair broken by
//   the diaeresis read as a pair), or the stress on another syllable; written
//   as Russian transcriptions the way the word table writes its own.
// - Look-alikes, for "hear and choose": the word written with a unit that
//   sounds otherwise (ουρανός as ορανός, μπύρα as πύρα, παιδί as παϊδί), or
//   with the stress mark on another syllable; each sounds unlike the word.
//
// A misreading is made only where the unit's sounds can be found in the IPA
// for certain: as many places in the sounds as the spelling has the unit's
// letters (the consonant pairs), or the vowel nuclei one to one with the
// IPA's vowels (the vowel pairs). Elsewhere there is none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/ReadingContent.h"
#include "practice/Transcription.h"

namespace practice {

// The word's sounds with the unit read letter by letter; nothing where the
// unit has no such misreading (stress, final-s) or cannot be placed.
std::optional<TSounds> MisreadUnit(const TReadingWord& word, std::string_view unit);

// The word's right reading, written in script.
std::string RightReading(const TReadingWord& word, TReadingScript script);

// Up to count wrong readings of the word written in script, the unit's
// misreading first, then the stress on the nearest other syllables, the two
// together, and the word's other units misread; fewer when the word has too few.
std::vector<std::string> WrongReadings(const TReadingWord& word, std::string_view unit, std::size_t count,
                                       TReadingScript script = TReadingScript::rsRussian);

// Up to count spellings that look like the word and sound otherwise: its
// pair (pair), the unit swaps, then the stress mark moved.
std::vector<std::string> LookAlikes(const TReadingWord& word, std::size_t count);

}  // namespace practice
