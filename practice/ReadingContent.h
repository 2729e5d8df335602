// The reading content: the units (letter pairs and reading rules) and the
// words that show them, read from the two tables under assets/reading/
// (units.tsv and words.tsv; their columns are described in the tables' own
// comment blocks and in assets/README.md). The tables are mended by hand, so
// a damaged row is left out with a message naming the file and the line, and
// the rest is read: a damaged table never stops the program.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace practice {

// A sound as the unit table gives it: where in the word it applies (empty
// where anywhere; "initial", "medial", "before-e-i", ...) and its variants.
struct TPlacedSound {
    std::string Place;
    std::vector<std::string> Variants;
    bool operator==(const TPlacedSound&) const = default;
};

struct TReadingUnit {
    std::string Id;                   // "ou": the items are named by it (unit:ou:read)
    std::string Spelling;             // "ου"
    std::vector<TPlacedSound> Ipa;
    std::vector<TPlacedSound> SoundRu;
    std::string RuleRu;
    // Every language's (sound_ru, sound_en, ... : "ru", "en"), Russian's too.
    std::map<std::string, std::vector<TPlacedSound>> Sounds;
    std::map<std::string, std::string> Rules;
    std::vector<std::string> Examples;  // words of the word table, in the order they are spoken
    int Line = 0;                     // where it stands in its table

    // In the learner's language (platform::MessageLanguage()), else English,
    // else Russian.
    const std::vector<TPlacedSound>& Sound(const std::string& language) const;
    const std::string& Rule(const std::string& language) const;
};

struct TReadingWord {
    std::string Word;                 // the spelling with its stress mark: the word's name
    std::string Ipa;
    std::string TranscriptionRu;
    std::string MeaningRu;
    std::map<std::string, std::string> Meanings;  // by language, as Sounds
    std::vector<std::string> Units;   // ids of the units it shows
    std::string Pair;                 // the word it makes a stress or diaeresis pair with, or empty
    int Line = 0;

    // As TReadingUnit::Rule.
    const std::string& Meaning(const std::string& language) const;
};

class TReadingContent {
public:
    // Reads the two tables' texts; the names go into the messages.
    static TReadingContent Parse(std::string_view unitsText, std::string_view unitsName, std::string_view wordsText,
                                 std::string_view wordsName);
    // Reads the two files; one that cannot be read is a message too.
    static TReadingContent Load(const std::string& unitsPath, const std::string& wordsPath);
    // Reads units.tsv and words.tsv where the program's data is found
    // (alphabet::ReadingFile).
    static TReadingContent Load();

    const std::vector<TReadingUnit>& Units() const { return units_; }
    const std::vector<TReadingWord>& Words() const { return words_; }
    // Null when there is none of that id or spelling.
    const TReadingUnit* FindUnit(std::string_view id) const;
    const TReadingWord* FindWord(std::string_view word) const;
    // The words that show the unit, in the table's order.
    std::vector<const TReadingWord*> WordsShowing(std::string_view unitId) const;
    // One line per damaged row or table: "FILE:LINE: what is wrong".
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    // Parse, where a missing text is a file that could not be read.
    static TReadingContent Read(std::optional<std::string_view> unitsText, std::string_view unitsName,
                                std::optional<std::string_view> wordsText, std::string_view wordsName);

    std::vector<TReadingUnit> units_;
    std::vector<TReadingWord> words_;
    std::vector<std::string> problems_;
};

}  // namespace practice
