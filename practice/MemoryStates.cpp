/*
 * Rebuilds each item's memory state by feeding review-log entries through the scheduler in time
 * order. Replay clears everything and applies the whole log, and Apply adds one entry while
 * refusing any entry earlier than latest_. The std::map states_ owns the states in id order for
 * Find, All and DueItems. index_ keys string_views into the map's own keys and points at its
 * values, so replay lookups hash instead of comparing. Map nodes never move, so those views and
 * pointers stay valid as items are added.
 */
#include "practice/MemoryStates.h"

#include <algorithm>

namespace practice {

TMemoryState StartingState(const TFsrs& fsrs, int box, TInstant at) {
    // Box 1 or below is simply a new item: the default state.
    if (box <= 1) return {};
    TMemoryState state = fsrs.Review({}, at, TGrade::grGood);
    state = fsrs.Review(state, at + std::chrono::minutes(10), TGrade::grGood);
    // Box 2 stops after the two learning steps. Each box above it is one more Good, given on the
    // day the previous state falls due.
    for (int up = 3; up <= box; ++up) state = fsrs.Review(state, state.due, TGrade::grGood);
    // The state is anchored at the moment of the move, not at the simulated review times, and the
    // answers used to build it are not counted.
    state.lastReview = at;
    state.due = at + std::chrono::days(state.scheduledDays);
    state.reps = 0;
    return state;
}

void TMemoryStates::Replay(const std::vector<TReview>& log) {
    states_.clear();
    index_.clear();
    latest_ = TInstant::min();
    const auto earlier = [](const TReview& a, const TReview& b) { return a.time < b.time; };
    // A sorted log is applied as it stands. Otherwise pointers are stable-sorted, which keeps
    // entries of the same moment in the log's order without copying the reviews.
    if (std::is_sorted(log.begin(), log.end(), earlier)) {
        for (const TReview& review : log) Apply(review);
        return;
    }
    std::vector<const TReview*> order;
    order.reserve(log.size());
    for (const TReview& review : log) order.push_back(&review);
    std::stable_sort(order.begin(), order.end(), [&](const TReview* a, const TReview* b) { return earlier(*a, *b); });
    for (const TReview* review : order) Apply(*review);
}

bool TMemoryStates::Apply(const TReview& review) {
    // Equal times pass, so several answers at one moment apply one after another.
    if (review.time < latest_) return false;
    latest_ = review.time;
    auto found = index_.find(review.item);
    if (found == index_.end()) {
        // The index key views the map's own key string, so the key lives exactly as long as the
        // map entry.
        auto& [item, state] = *states_.emplace(review.item, TMemoryState{}).first;
        // An item started from a box gets min as its introduction, which IntroducedSince skips.
        const TInstant introduced = review.startBox ? TInstant::min() : review.time;
        found = index_.emplace(item, TIndexed{&state, introduced}).first;
    }
    TMemoryState& state = *found->second.state;
    // A box entry replaces whatever state the item had; a graded entry builds on it.
    state = review.startBox ? StartingState(fsrs_, review.startBox, review.time)
                            : fsrs_.Review(state, review.time, static_cast<TGrade>(review.grade));
    return true;
}

TMemoryState TMemoryStates::Find(std::string_view item) const {
    const auto found = states_.find(item);
    return found == states_.end() ? TMemoryState{} : found->second;
}

int TMemoryStates::IntroducedSince(TInstant since, std::string_view kind) const {
    return static_cast<int>(std::count_if(index_.begin(), index_.end(), [&](const auto& entry) {
        // An empty kind matches every id, because every string starts with an empty view.
        return entry.second.introduced != TInstant::min() && entry.second.introduced >= since &&
               entry.first.starts_with(kind);
    }));
}

std::vector<std::string> TMemoryStates::DueItems(TInstant now) const {
    std::vector<std::pair<TInstant, const std::string*>> due;
    for (const auto& [item, state] : states_)
        if (state.state != TCardState::csNew && state.due <= now) due.emplace_back(state.due, &item);
    // The map's order breaks ties by id.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> items;
    for (const auto& [time, item] : due) items.push_back(*item);
    return items;
}

}  // namespace practice
