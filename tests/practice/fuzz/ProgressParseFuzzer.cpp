// Reads arbitrary bytes as a progress file. The text is the learner's own
// (they may mend it by hand), so anything may come: a refusal is an empty
// result; a crash, memory the sanitizers object to, or boxes that do not
// come back the same after writing them out again is a finding.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "practice/ProgressFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto boxes = practice::ParseProgress(text);
    if (!boxes) return 0;
    for (int letter = 0; letter < alphabet::LetterCount; ++letter)
        if (boxes->Box(letter) < practice::FirstBox || boxes->Box(letter) > practice::TopBox) std::abort();
    if (practice::ParseProgress(practice::FormatProgress(*boxes)) != boxes) std::abort();
    return 0;
}
