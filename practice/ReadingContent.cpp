/*
 * Reads the unit and word tables into TReadingContent and keeps one message per damaged row or
 * table instead of stopping. Each text passes through TTable, which skips blank and '#' lines,
 * takes the first readable line as the header, maps the required columns to their positions and
 * keeps only rows as wide as the header. Read turns unit rows into TReadingUnit and records each
 * accepted id's line, so later duplicates and the words' unit lists can be checked against it;
 * words follow the same way. Word pairs and unit examples are checked last, once every word is
 * known, and dropped with a message when absent. Texts by language fall back from the asked
 * language to English, then Russian.
 */
#include "practice/ReadingContent.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "letters/AnimationFiles.h"

namespace practice {
namespace {

// The header must name each of these, or the whole table is dropped; extra columns such as
// sound_en or meaning_en are allowed and reached through ByLanguage.
const std::vector<std::string> kUnitColumns = {"id", "spelling", "ipa", "sound_ru", "rule_ru", "examples"};
const std::vector<std::string> kWordColumns = {"word", "ipa", "transcription_ru", "meaning_ru", "units", "pair"};

// The code points of valid UTF-8 text, or nothing for anything else
// (overlong forms, surrogates and stray bytes included).
std::optional<std::vector<char32_t>> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    // Worked example: "ά" is the bytes CE AC; CE matches 110xxxxx, so extra = 1 and c = 0x0E, and
    // the next byte gives (0x0E << 6) | 0x2C = 0x3AC, which is at least 0x80 and is kept.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        // The last continuation byte must lie inside the text: a two-byte lead as the final byte
        // has i + 1 == size and gives nothing.
        if (i + extra >= text.size() && extra > 0) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // The least value rejects overlong forms: C0 80 decodes to 0, below 0x80.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

// The Greek letters, capital and small, with and without their marks: what a
// spelling is made of, so no Latin look-alike, space or separator slips in.
bool IsGreekLetter(char32_t c) {
    // The gaps at 0x0387, 0x038B, 0x038D and 0x03A2 fall outside these ranges, so those code
    // points are refused.
    return c == 0x0386 || (c >= 0x0388 && c <= 0x038A) || c == 0x038C || (c >= 0x038E && c <= 0x03A1) ||
           (c >= 0x03A3 && c <= 0x03CE);
}

// Only ASCII small letters, digits and '-'; an empty id is refused here too, though ReadUnit's
// empty-field check catches it first.
bool IsUnitId(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// Example: "a  b" split on " " gives {"a", "", "b"}, or {"a", "b"} with dropEmpty; an empty text
// gives {""} or, with dropEmpty, nothing.
std::vector<std::string> Split(std::string_view text, std::string_view separator, bool dropEmpty) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        const std::string_view part = text.substr(0, at);
        if (!part.empty() || !dropEmpty) parts.emplace_back(part);
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + separator.size());
    }
}

// "initial=b; medial=mb|b", or nothing when a part is empty.
std::optional<std::vector<TPlacedSound>> ParseSounds(std::string_view text) {
    std::vector<TPlacedSound> sounds;
    // Example: "initial=b; medial=mb|b" gives {initial, [b]} and {medial, [mb, b]}; a part with no
    // '=' keeps an empty Place. An empty text splits to one empty part whose only variant is
    // empty, so it fails.
    for (const std::string& part : Split(text, "; ", false)) {
        const std::size_t equals = part.find('=');
        TPlacedSound sound;
        if (equals != std::string::npos) {
            sound.Place = part.substr(0, equals);
            if (sound.Place.empty()) return std::nullopt;
        }
        // "=b" has already failed on its empty place; "a=" yields one empty variant and fails
        // below.
        sound.Variants = Split(equals == std::string::npos ? part : part.substr(equals + 1), "|", false);
        for (const std::string& variant : sound.Variants)
            if (variant.empty()) return std::nullopt;
        sounds.push_back(std::move(sound));
    }
    return sounds;
}

// A table's rows as fields by column name, the damaged ones told and left out.
class TTable {
public:
    // Line counts every line of the file, skipped ones included, so it matches what an editor
    // shows; Fields follow the header's column order.
    struct TRow {
        int Line = 0;
        std::vector<std::string> Fields;
    };

    // No text: the file could not be read.
    TTable(std::optional<std::string_view> source, std::string_view name, const std::vector<std::string>& columns,
           std::vector<std::string>& problems)
        : name_(name), problems_(problems) {
        // Without text the table has no rows and one message with no line number.
        if (!source) {
            Tell(0, "cannot be read");
            return;
        }
        std::string_view text = *source;
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte order mark some editors write
        int line = 0;
        bool headerSeen = false;
        // The text's last '\n' leaves rest empty and ends the loop, so no empty final line is
        // counted.
        for (std::string_view rest = text; !rest.empty() || line == 0;) {
            const std::size_t end = rest.find('\n');
            std::string_view current = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            ++line;
            if (current.ends_with('\r')) current.remove_suffix(1);
            // Skipped lines are still counted, keeping later messages on the file's true line
            // numbers.
            if (current.empty() || current.starts_with('#') ||
                current.find_first_not_of(" \t") == std::string_view::npos)
                continue;
            // Bad bytes before the header drop the whole table, since its columns are unknown;
            // after it, only that line goes.
            if (!CodePoints(current)) {
                Tell(line, "not UTF-8 text");
                if (!headerSeen) return;
                continue;
            }
            std::vector<std::string> fields = Split(current, "\t", false);
            if (!headerSeen) {
                headerSeen = true;
                std::string missing;
                // With a column named twice, std::find and all_.emplace both keep the first
                // position.
                for (const std::string& column : columns) {
                    const auto at = std::find(fields.begin(), fields.end(), column);
                    if (at == fields.end()) missing += (missing.empty() ? "" : ", ") + column;
                    index_[column] = static_cast<std::size_t>(at - fields.begin());
                }
                width_ = fields.size();
                // all_ keeps every header name, the unrequired ones too, for ByLanguage.
                for (std::size_t k = 0; k < fields.size(); ++k) all_.emplace(fields[k], k);
                if (!missing.empty()) {
                    Tell(line, "the header lacks the columns " + missing + "; nothing of this table is read");
                    return;
                }
                continue;
            }
            // fields[0] always exists, since Split gives at least one part. Example: a stray tab
            // makes one field too many and the row is dropped.
            if (fields.size() != width_) {
                Tell(line, fields[0] + ": " + std::to_string(fields.size()) + " fields where the header names " +
                               std::to_string(width_));
                continue;
            }
            rows_.push_back({line, std::move(fields)});
        }
        if (!headerSeen) Tell(0, "no header line; nothing of this table is read");
    }

    const std::vector<TRow>& Rows() const { return rows_; }
    // index_.at throws for a column outside the constructor's list; the readers below ask only
    // listed columns.
    const std::string& Field(const TRow& row, const std::string& column) const { return row.Fields[index_.at(column)]; }
    // The languages of the columns named PREFIX + language ("meaning_en"), with
    // each one's field in the row.
    std::map<std::string, std::string> ByLanguage(const TRow& row, const std::string& prefix) const {
        // Example: with prefix "meaning_", the column meaning_ru becomes language "ru"; a column
        // named just "meaning_" is skipped by the length test.
        std::map<std::string, std::string> fields;
        for (const auto& [column, at] : all_)
            if (column.size() > prefix.size() && column.starts_with(prefix))
                fields.emplace(column.substr(prefix.size()), row.Fields[at]);
        return fields;
    }
    void Tell(int line, const std::string& what) const {
        std::string message = name_;
        if (line > 0) message += ':' + std::to_string(line);
        message += ": ";
        message += what;
        problems_.push_back(std::move(message));
    }

private:
    std::string name_;
    // Refers to the caller's list, which must outlive the table.
    std::vector<std::string>& problems_;
    std::map<std::string, std::size_t> index_, all_;
    std::size_t width_ = 0;
    std::vector<TRow> rows_;
};

// The first empty field among the required ones, or nothing.
std::optional<std::string> EmptyField(const TTable& table, const TTable::TRow& row,
                                      const std::vector<std::string>& required) {
    // Columns are tried in the given order, so the first empty one in that list is the one named.
    for (const std::string& column : required)
        if (table.Field(row, column).empty()) return column;
    return std::nullopt;
}

// A missing path or a directory gives nothing without throwing, through the error_code overload;
// binary mode keeps any '\r', which TTable strips.
std::optional<std::string> ReadFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(file), {}};
    if (file.bad()) return std::nullopt;
    return text;
}

// The line each unit or word was read from, by its id or spelling.
using TLineOf = std::map<std::string, int, std::less<>>;

// A row of the unit table, or nothing when it is told as damaged.
std::optional<TReadingUnit> ReadUnit(const TTable& units, const TTable::TRow& row, const TLineOf& unitLines) {
    // Id is set first so every message names the row; the checks then run in order: empty fields,
    // id shape, repeat, sound syntax.
    TReadingUnit unit;
    unit.Id = units.Field(row, "id");
    unit.Line = row.Line;
    // Examples is not in this list, so a unit may have none.
    if (const auto empty = EmptyField(units, row, {"id", "spelling", "ipa", "sound_ru", "rule_ru"})) {
        units.Tell(row.Line, unit.Id + ": no " + *empty);
        return std::nullopt;
    }
    if (!IsUnitId(unit.Id)) {
        units.Tell(row.Line, unit.Id + ": a unit's id is made of small Latin letters, digits and hyphens");
        return std::nullopt;
    }
    // unitLines holds accepted units only, so a rejected row never makes a later row with its id
    // count as a repeat.
    if (const auto first = unitLines.find(unit.Id); first != unitLines.end()) {
        units.Tell(row.Line, unit.Id + ": written twice (first on line " + std::to_string(first->second) + ")");
        return std::nullopt;
    }
    auto ipa = ParseSounds(units.Field(row, "ipa"));
    auto soundRu = ParseSounds(units.Field(row, "sound_ru"));
    if (!ipa || !soundRu) {
        units.Tell(row.Line, unit.Id + ": a sound is not [PLACE=]SOUND[|SOUND...] parts separated by \"; \"");
        return std::nullopt;
    }
    unit.Spelling = units.Field(row, "spelling");
    unit.Ipa = std::move(*ipa);
    unit.SoundRu = std::move(*soundRu);
    unit.RuleRu = units.Field(row, "rule_ru");
    // Other languages' texts are told when damaged and left out: the unit
    // stays, shown in Russian or English there.
    for (const auto& [language, field] : units.ByLanguage(row, "sound_")) {
        // An empty language field is left out, so InLanguage falls back for that language.
        if (field.empty()) continue;
        if (auto sound = ParseSounds(field))
            unit.Sounds.emplace(language, std::move(*sound));
        else
            units.Tell(row.Line, unit.Id + ": sound_" + language + " is not [PLACE=]SOUND[|SOUND...] parts");
    }
    for (auto& [language, field] : units.ByLanguage(row, "rule_"))
        if (!field.empty()) unit.Rules.emplace(language, std::move(field));
    // Examples absent from the word table are removed later in Read, once all words are known.
    unit.Examples = Split(units.Field(row, "examples"), " ", true);
    return unit;
}

// A row of the word table, or nothing when it is told as damaged; a unit
// the unit table lacks is told and left out of the word.
std::optional<TReadingWord> ReadWord(const TTable& words, const TTable::TRow& row, const TLineOf& unitLines,
                                     const TLineOf& wordLines) {
    TReadingWord word;
    word.Word = words.Field(row, "word");
    word.Line = row.Line;
    if (const auto empty = EmptyField(words, row, {"word", "ipa", "transcription_ru", "meaning_ru"})) {
        words.Tell(row.Line, word.Word + ": no " + *empty);
        return std::nullopt;
    }
    const std::vector<char32_t> letters = *CodePoints(word.Word);  // its line was found UTF-8
    if (!std::all_of(letters.begin(), letters.end(), IsGreekLetter)) {
        words.Tell(row.Line, word.Word + ": a spelling is made of Greek letters alone");
        return std::nullopt;
    }
    // The match is on the exact spelling, stress mark included.
    if (const auto first = wordLines.find(word.Word); first != wordLines.end()) {
        words.Tell(row.Line, word.Word + ": written twice (first on line " + std::to_string(first->second) + ")");
        return std::nullopt;
    }
    word.Ipa = words.Field(row, "ipa");
    word.TranscriptionRu = words.Field(row, "transcription_ru");
    word.MeaningRu = words.Field(row, "meaning_ru");
    for (auto& [language, field] : words.ByLanguage(row, "meaning_"))
        if (!field.empty()) word.Meanings.emplace(language, std::move(field));
    word.Pair = words.Field(row, "pair");
    // The whole unit table is read before any word, so unitLines is complete here; a missing unit
    // drops only that id, not the word.
    for (std::string& unit : Split(words.Field(row, "units"), " ", true)) {
        if (unitLines.contains(unit))
            word.Units.push_back(std::move(unit));
        else
            words.Tell(row.Line, word.Word + ": unit " + unit + " is not in the unit table; left out");
    }
    return word;
}

}  // namespace

// The texts always count as read, so this path never gives the "cannot be read" message.
TReadingContent TReadingContent::Parse(std::string_view unitsText, std::string_view unitsName,
                                       std::string_view wordsText, std::string_view wordsName) {
    return Read(unitsText, unitsName, wordsText, wordsName);
}

TReadingContent TReadingContent::Read(std::optional<std::string_view> unitsText, std::string_view unitsName,
                                      std::optional<std::string_view> wordsText, std::string_view wordsName) {
    TReadingContent content;
    std::vector<std::string>& problems = content.problems_;
    TLineOf unitLines, wordLines;

    // Units come first because ReadWord checks unit ids against unitLines.
    const TTable units(unitsText, unitsName, kUnitColumns, problems);
    for (const TTable::TRow& row : units.Rows()) {
        if (std::optional<TReadingUnit> unit = ReadUnit(units, row, unitLines)) {
            // Lines are recorded only for accepted rows, which both the repeat checks and the
            // later example and pair checks rely on.
            unitLines.emplace(unit->Id, row.Line);
            content.units_.push_back(std::move(*unit));
        }
    }
    const TTable words(wordsText, wordsName, kWordColumns, problems);
    for (const TTable::TRow& row : words.Rows()) {
        if (std::optional<TReadingWord> word = ReadWord(words, row, unitLines, wordLines)) {
            wordLines.emplace(word->Word, row.Line);
            content.words_.push_back(std::move(*word));
        }
    }

    // What names a word can only be checked once all words are read.
    for (TReadingWord& word : content.words_) {
        // The word stays; only its pair is cleared.
        if (!word.Pair.empty() && !wordLines.contains(word.Pair)) {
            words.Tell(word.Line, word.Word + ": its pair " + word.Pair + " is not in the word table; left out");
            word.Pair.clear();
        }
    }
    for (TReadingUnit& unit : content.units_) {
        // Examples are removed in place and keep their order; each missing one gets its own
        // message on the unit's line.
        std::erase_if(unit.Examples, [&](const std::string& example) {
            if (wordLines.contains(example)) return false;
            units.Tell(unit.Line, unit.Id + ": example " + example + " is not in the word table; left out");
            return true;
        });
    }
    return content;
}

// Both files are read before parsing; an unreadable one becomes an empty table with a message
// while the other is still read.
TReadingContent TReadingContent::Load(const std::string& unitsPath, const std::string& wordsPath) {
    const std::optional<std::string> units = ReadFile(unitsPath);
    const std::optional<std::string> words = ReadFile(wordsPath);
    return Read(units, unitsPath, words, wordsPath);
}

TReadingContent TReadingContent::Load() {
    // The file names are resolved through alphabet::ReadingFile.
    return Load(alphabet::ReadingFile("units.tsv"), alphabet::ReadingFile("words.tsv"));
}

namespace {

// The language's entry, else English's, else the first (Russian, which every row has).
template <typename T>
const T& InLanguage(const std::map<std::string, T>& texts, const std::string& language) {
    // Example: language "de" with Rules holding en and ru returns the English rule. Every row read
    // holds "ru" in Sounds, Rules and Meanings, since those columns are required, non-empty and
    // also matched by ByLanguage.
    for (const std::string& choice : {language, std::string("en"), std::string("ru")})
        if (const auto at = texts.find(choice); at != texts.end()) return at->second;
    return texts.begin()->second;
}

}  // namespace

const std::vector<TPlacedSound>& TReadingUnit::Sound(const std::string& language) const {
    return InLanguage(Sounds, language);
}

const std::string& TReadingUnit::Rule(const std::string& language) const { return InLanguage(Rules, language); }

const std::string& TReadingWord::Meaning(const std::string& language) const { return InLanguage(Meanings, language); }

const TReadingUnit* TReadingContent::FindUnit(std::string_view id) const {
    // Linear search over the table's order; the pointer is into units_ and lives as long as this
    // content does.
    const auto at = std::find_if(units_.begin(), units_.end(), [&](const TReadingUnit& u) { return u.Id == id; });
    return at == units_.end() ? nullptr : &*at;
}

const TReadingWord* TReadingContent::FindWord(std::string_view word) const {
    const auto at = std::find_if(words_.begin(), words_.end(), [&](const TReadingWord& w) { return w.Word == word; });
    return at == words_.end() ? nullptr : &*at;
}

// Words keep the word table's order, and a word listing the unit twice is still added once, since
// find stops at the first match.
std::vector<const TReadingWord*> TReadingContent::WordsShowing(std::string_view unitId) const {
    std::vector<const TReadingWord*> showing;
    for (const TReadingWord& word : words_)
        if (std::find(word.Units.begin(), word.Units.end(), unitId) != word.Units.end()) showing.push_back(&word);
    return showing;
}

}  // namespace practice
