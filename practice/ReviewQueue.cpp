/*
 * Builds what a review asks from the memory states. The due letter items the window can ask are
 * reordered so that one letter does not come twice running when another can come between. Then
 * come new items in letter order, every skill of a letter before the next letter, up to what is
 * left of the day's allowance. NextQueueChange finds the earliest future due time before the next
 * UTC midnight.
 */
#include "practice/ReviewQueue.h"

#include <algorithm>

namespace practice {

namespace {

bool Askable(const TLetterItem& item, const TSkillLetters& askable) {
    return askable[static_cast<int>(item.skill)][item.letter];
}

TInstant StartOfDay(TInstant now) { return std::chrono::floor<std::chrono::days>(now); }

}  // namespace

std::vector<TLetterItem> ReviewQueue(const TMemoryStates& states, TInstant now, const TSkillLetters& askable) {
    std::vector<TLetterItem> due;
    // Ids that are no letter item, and items this window cannot ask, are left out; the order
    // DueItems gives is kept.
    for (const std::string& id : states.DueItems(now))
        if (const auto item = ParseLetterItem(id); item && Askable(*item, askable)) due.push_back(*item);
    std::vector<TLetterItem> queue;
    while (!due.empty()) {
        // Takes the first remaining item whose letter differs from the one queued last; when every
        // item left shares that letter, the first is taken all the same. E.g. alpha:listen,
        // alpha:watch, beta:listen come out as alpha:listen, beta:listen, alpha:watch.
        auto next = std::find_if(due.begin(), due.end(), [&](const TLetterItem& item) {
            return queue.empty() || item.letter != queue.back().letter;
        });
        if (next == due.end()) next = due.begin();
        queue.push_back(*next);
        due.erase(next);
    }
    // The reading window's new words and units are not the letters' to count.
    int fresh = NewItemsPerDay - states.IntroducedSince(StartOfDay(now), "letter:");
    for (int letter = 0; letter < alphabet::LetterCount && fresh > 0; ++letter)
        for (int skill = 0; skill < SkillCount && fresh > 0; ++skill) {
            const TLetterItem item{letter, static_cast<TSkill>(skill)};
            if (!Askable(item, askable) || states.Find(LetterItem(letter, item.skill)).state != TCardState::csNew)
                continue;
            queue.push_back(item);
            --fresh;
        }
    return queue;
}

TInstant NextQueueChange(const TMemoryStates& states, TInstant now, const TSkillLetters& askable) {
    // The next midnight is the latest answer, since a new day's allowance can bring new items.
    TInstant next = StartOfDay(now) + std::chrono::days(1);
    for (const auto& [id, state] : states.All()) {
        const auto item = ParseLetterItem(id);
        // New items are left out: they join through the daily allowance, not by a due time.
        if (state.state != TCardState::csNew && state.due > now && state.due < next && item && Askable(*item, askable))
            next = state.due;
    }
    return next;
}

}  // namespace practice
