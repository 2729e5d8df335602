// Reads arbitrary bytes as a progress file of version 2 and as a CSV file to
// import, and replays what either takes through the scheduler. Both texts
// come from outside (mended by hand, made by a spreadsheet), so anything may
// come: a refusal is an empty result or an import error; a crash, memory the
// sanitizers object to, or entries that do not come back the same after
// writing them out again is a finding.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "practice/MemoryStates.h"
#include "practice/ReviewCsv.h"
#include "practice/ReviewLog.h"

using namespace practice;

namespace {

void Replay(const std::vector<TReview>& log) {
    static const TFsrs fsrs;
    TMemoryStates states(fsrs);
    states.Replay(log);
    for (const auto& [item, state] : states.All())
        if (state.state != TCardState::csNew && (state.difficulty < 1 || state.difficulty > 10 || !(state.stability > 0)))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto log = ParseLog(text)) {
        if (log->wholeLength > size) std::abort();
        std::string again = LogHeader();
        for (const TReview& review : log->reviews) again += FormatLogLine(review);
        const auto reread = ParseLog(again);
        if (!reread || reread->reviews != log->reviews || !reread->skipped.empty() || reread->torn) std::abort();
        Replay(log->reviews);
    }
    std::istringstream csv{std::string(text)};
    try {
        const auto entries = ReadCsv(csv);
        std::istringstream written(FormatCsv(entries));
        if (ReadCsv(written) != entries) std::abort();
        Replay(entries);
    } catch (const TImportError&) {
    }
    return 0;
}
