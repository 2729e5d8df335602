// The numbers the progress window draws, worked out from the log and the
// states at one moment: today's recall of each letter in each skill
// (LetterRecall.h), the items falling due on each of the next days, and the
// answers of each of the last days with how many were right at the first try
// (grade Good or Easy: in a round to find, the first try; in writing, a mark
// of 5). Days are the scheduler's UTC calendar days; today is the last of the
// past days and the first of the coming ones. Given the reading tables, also
// each reading unit's recall in each kind of reading round: its own item when
// read (unit:ou:read), else the mean of its words' items asked in that kind
// (word:WORD:hear, :stress, :type) over those ever answered.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "letters/LetterCatalogue.h"
#include "practice/Items.h"
#include "practice/MemoryStates.h"
#include "practice/ReadingRound.h"

namespace practice {

inline constexpr int ComingDays = 14;
inline constexpr int PastDays = 30;

struct TProgressFigures {
    struct TCell {
        double recall = 0;
        bool asked = false;  // false: a new item, never answered
    };
    // By letter, then by TSkill.
    std::array<std::array<TCell, SkillCount>, alphabet::LetterCount> letters{};
    // Items due on each day from today; today's count holds the overdue too.
    std::array<int, ComingDays> due{};
    struct TDay {
        int answers = 0;
        int firstTry = 0;
    };
    // The last days, oldest first: past[PastDays - 1] is today.
    std::array<TDay, PastDays> past{};
    // The start of today.
    TInstant today{};
    // The reading units in their table's order; none without the tables.
    struct TUnitColumn {
        std::string id;
        std::string heading;  // the unit's first spelling: "αι", "γε", "ά"
        std::array<TCell, ReadingKindCount> kinds{};  // by TReadingKind
    };
    std::vector<TUnitColumn> units;
};

TProgressFigures ProgressFigures(const TMemoryStates& states, const TFsrs& fsrs, const std::vector<TReview>& log,
                                 TInstant now, const TReadingContent* reading = nullptr);

}  // namespace practice
