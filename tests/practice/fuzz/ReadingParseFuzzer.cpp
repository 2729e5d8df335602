// Reads arbitrary bytes as the two reading tables: the units before the first
// NUL byte, the words after it (the same text for both when there is none).
// The tables are mended by hand, so anything may come: a crash, memory the
// sanitizers object to, a message not naming its file, or a row kept with
// what the reader promises to leave out is a finding.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "practice/ReadingContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view units = input.substr(0, split);
    const std::string_view words = split == std::string_view::npos ? input : input.substr(split + 1);
    const auto content = practice::TReadingContent::Parse(units, "u.tsv", words, "w.tsv");
    for (const auto& problem : content.Problems())
        if (!problem.starts_with("u.tsv") && !problem.starts_with("w.tsv")) std::abort();
    for (const auto& unit : content.Units()) {
        if (unit.Id.empty() || content.FindUnit(unit.Id) != &unit) std::abort();
        for (const auto& example : unit.Examples)
            if (content.FindWord(example) == nullptr) std::abort();
    }
    for (const auto& word : content.Words()) {
        if (word.Word.empty() || word.Ipa.empty() || content.FindWord(word.Word) != &word) std::abort();
        if (word.Word.find_first_of(" \t/\\:.\r\n") != std::string::npos) std::abort();
        for (const auto& unit : word.Units)
            if (content.FindUnit(unit) == nullptr) std::abort();
        if (!word.Pair.empty() && content.FindWord(word.Pair) == nullptr) std::abort();
    }
    return 0;
}
