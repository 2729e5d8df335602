// The scheduler: FSRS-6 with its 21 default parameters, asking each item
// again on the day its probability of recall falls to the requested
// retention (0.9). New items and lapses go through same-day steps first
// (learning: 1 and 10 minutes; relearning: 10 minutes). No fuzz: the same log
// always gives the same schedule.
//
// It is held to the reference implementation (ts-fsrs, the version in
// assets/tools/fsrs_vectors/package.json) by vectors made with it
// (tests/data/practice/fsrs_vectors.json), to 1e-4 relative; its rounding
// steps (to 8 decimals, half up) are the reference's, so that the schedules
// agree to the millisecond. Days are counted as the reference counts them: by
// the UTC calendar between two answers, and in whole 24-hour periods for the
// recall probability.
#pragma once

#include <array>
#include <vector>

#include "practice/Clock.h"

namespace practice {

// Again: missed; Hard: right at the second try; Good: right at the first;
// Easy: right and effortless.
enum class TGrade { grAgain = 1, grHard = 2, grGood = 3, grEasy = 4 };
inline constexpr int FirstGrade = 1;
inline constexpr int LastGrade = 4;

enum class TCardState { csNew, csLearning, csReview, csRelearning };
// "new", "learning", "review", "relearning".
const char* CardStateName(TCardState state);

struct TFsrsParameters {
    std::array<double, 21> w = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    double requestRetention = 0.9;
    int maximumInterval = 36500;  // days
    std::vector<int> learningSteps = {1, 10};  // minutes
    std::vector<int> relearningSteps = {10};
};

// What the scheduler knows of one item.
struct TMemoryState {
    TCardState state = TCardState::csNew;
    double stability = 0;   // days until recall falls to 90%
    double difficulty = 0;  // 1 to 10
    TInstant due{};
    TInstant lastReview{};  // meaningful once the item is no longer new
    int reps = 0;
    int lapses = 0;  // misses after the item had left learning
    int learningStep = 0;
    int scheduledDays = 0;
    bool operator==(const TMemoryState&) const = default;
};

class TFsrs {
public:
    explicit TFsrs(TFsrsParameters parameters = {});

    // The state after an answer at now.
    TMemoryState Review(const TMemoryState& state, TInstant now, TGrade grade) const;
    // The probability of recall at now, 0 for a new item.
    double Retrievability(const TMemoryState& state, TInstant now) const;
    // The days until an item of this stability is asked again.
    int NextInterval(double stability) const;
    const TFsrsParameters& Parameters() const { return p_; }

private:
    struct TDs {
        double difficulty, stability;
    };
    double ForgettingCurve(double elapsedDays, double stability) const;
    double InitDifficulty(int grade) const;
    TDs NextDs(const TMemoryState& state, int elapsedDays, int grade) const;
    double NextDifficulty(double difficulty, int grade) const;
    // The part of a right answer's stability growth all grades share.
    double RecallGrowth(double difficulty, double stability, double retrievability) const;
    double RecallStability(double stability, double growth, int grade) const;
    void ApplySteps(const TMemoryState& from, TMemoryState& next, int grade, TCardState toState,
                    TInstant now) const;

    TFsrsParameters p_;
    double decay_, factor_, intervalModifier_;
    // Worked out once: they depend on the parameters alone.
    double easyInitDifficulty_, expW8_, lapseFloorDivisor_;
    std::array<double, LastGrade + 1> shortTermGrowth_{};
};

}  // namespace practice
