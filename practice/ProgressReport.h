// What the learner knows, as text for the command line: every letter item
// (and any other item of the log), its recall probability now, stability,
// difficulty and due time, as a table for people or as JSON for programs:
//   [{"id": "letter:alpha:listen", "state": "review", "stability": 10.971, "difficulty": 2.1043,
//     "due": "2025-03-25T09:00:00Z", "retrievability": 0.9, "reps": 3, "lapses": 0}, ...]
// A new item has stability, difficulty and recall 0 and due null.
#pragma once

#include <string>

#include "practice/MemoryStates.h"

namespace practice {

std::string FormatProgressTable(const TMemoryStates& states, const TFsrs& fsrs, TInstant now);
std::string FormatProgressJson(const TMemoryStates& states, const TFsrs& fsrs, TInstant now);

}  // namespace practice
