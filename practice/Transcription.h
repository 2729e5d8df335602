// A word's sounds as the reading tables write them: the broad IPA cut into
// its sounds, and the Russian transcription those sounds make (Cyrillic for
// what Russian has, θ ð ɣ for the three sounds it lacks, an acute after the
// stressed vowel). The rules are assets/tools/reading_tables.py's, which made
// the tables' own transcriptions, so a reading made here from other sounds
// (a wrong one, for a question) is written the way the table writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace practice {

// "ˈ", the mark before a stressed vowel.
extern const std::string StressSound;

using TSounds = std::vector<std::string>;

// The IPA's sounds in order, stress marks among them; nothing when a symbol
// is none of the tables'.
std::optional<TSounds> IpaSounds(std::string_view ipa);
bool IsVowelSound(std::string_view sound);
std::string TranscriptionRu(const TSounds& sounds);
// The sounds written back in the IPA, as the tables write a word's ipa.
std::string IpaText(const TSounds& sounds);

// How a reading is written for the learner: the Russian transcription, or
// the IPA for a learner who does not read Russian.
enum class TReadingScript { rsRussian, rsIpa };
std::string Reading(const TSounds& sounds, TReadingScript script);
// Where the vowels are among the sounds, in order.
std::vector<std::size_t> VowelPlaces(const TSounds& sounds);
// The same sounds with the stress on the vowel-th vowel instead.
TSounds WithStressOnVowel(TSounds sounds, std::size_t vowel);
// The vowel the stress mark stands before; -1 for none.
int StressedVowel(const TSounds& sounds);

}  // namespace practice
