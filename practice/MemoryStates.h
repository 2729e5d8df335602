// What the learner knows: each item's memory state, the review log replayed
// through the scheduler in time order (entries of the same moment in the
// log's order). Nothing of it is stored: the log is the truth.
//
// A starting state from a version-1 box ("box2" .. "box5" in the log) is the
// state the scheduler reaches when the letter is answered Good at every step
// up the boxes: box 1 is a new item; box 2 has passed its two learning steps
// (Good, and Good ten minutes later); each box above adds one more Good on
// the day it falls due. The state is then set at the moment of the move, as
// if that last answer had just been given, with no answers counted:
//   box 2: stability 2.31 days, difficulty 2.11, due in 2 days
//   box 3: stability 10.97 days, difficulty 2.10, due in 11 days
//   box 4: stability 46.32 days, difficulty 2.10, due in 46 days
//   box 5: stability 163.0 days, difficulty 2.09, due in 163 days
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "practice/Fsrs.h"
#include "practice/ReviewLog.h"

namespace practice {

// The memory state of an item that stood in the given box (1 to 5), at the
// moment of the move.
TMemoryState StartingState(const TFsrs& fsrs, int box, TInstant at);

class TMemoryStates {
public:
    explicit TMemoryStates(const TFsrs& fsrs) : fsrs_(fsrs) {}
    // The index points into the map: a copy would point into the original's.
    TMemoryStates(const TMemoryStates&) = delete;
    TMemoryStates& operator=(const TMemoryStates&) = delete;

    // Every state from the log alone.
    void Replay(const std::vector<TReview>& log);
    // One more entry. False (and nothing changed) when it is earlier than an
    // entry applied before: the log must then be replayed.
    bool Apply(const TReview& review);

    // The item's state; a new item's when the log never named it.
    TMemoryState Find(std::string_view item) const;
    const std::map<std::string, TMemoryState, std::less<>>& All() const { return states_; }
    // The items past new whose due time has come, most overdue first (then by id).
    std::vector<std::string> DueItems(TInstant now) const;
    // The moment of the latest entry applied.
    TInstant Latest() const { return latest_; }
    // The items (those whose ids start with kind, when given) first answered
    // as new at or after since (an item a version-1 box started is not new).
    int IntroducedSince(TInstant since, std::string_view kind = {}) const;

private:
    const TFsrs& fsrs_;
    std::map<std::string, TMemoryState, std::less<>> states_;
    struct TIndexed {
        TMemoryState* state;
        TInstant introduced;  // the item's first answer; min when a box started it
    };
    // The same states by hash, for replaying: its keys are the map's own.
    std::unordered_map<std::string_view, TIndexed> index_;
    TInstant latest_ = TInstant::min();
};

}  // namespace practice
