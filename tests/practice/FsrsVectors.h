// The scheduler's reference vectors (tests/data/practice/fsrs_vectors.json,
// written by assets/tools/fsrs_vectors/make_vectors.mjs with ts-fsrs).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "practice/Fsrs.h"
#include "practice/UtcTime.h"

namespace practice::testing {

// The file is parsed once, on the first call, and shared by all later calls. The path is relative
// to the working directory, so the tests must run where practice/fsrs_vectors.json can be found;
// malformed JSON throws from parse.
inline const nlohmann::json& Vectors() {
    static const nlohmann::json vectors = [] {
        std::ifstream in("practice/fsrs_vectors.json");
        return nlohmann::json::parse(in);
    }();
    return vectors;
}

// A time text that ParseUtc cannot read throws with the JSON text, instead of yielding a default
// instant to compare against.
inline TInstant Utc(const nlohmann::json& text) {
    const auto time = ParseUtc(text.get<std::string>());
    if (!time) throw std::runtime_error("not a time: " + text.dump());
    return *time;
}

// The tolerance is relative to the expected value: 2.5 allows a difference of 0.00025, and 0
// allows none.
inline bool Near(double actual, double expected) {
    return std::fabs(actual - expected) <= 1e-4 * std::fabs(expected);
}

// The state against the reference's after the same answers.
inline ::testing::AssertionResult SameState(const TMemoryState& state, const nlohmann::json& expected) {
    // Builds a failure that shows our value next to the reference's JSON under the same key.
    // Callers pass the vectors' key names, such as learning_steps for learningStep.
    const auto differs = [&](const std::string& what, const std::string& ours) {
        return ::testing::AssertionFailure() << what << " is " << ours << ", the reference has " << expected[what].dump();
    };
    const std::string name = CardStateName(state.state);
    // Fields are checked in this order and only the first difference is reported. The due time
    // must match exactly once parsed.
    if (name != expected["state"]) return differs("state", name);
    if (!Near(state.stability, expected["stability"])) return differs("stability", std::to_string(state.stability));
    if (!Near(state.difficulty, expected["difficulty"])) return differs("difficulty", std::to_string(state.difficulty));
    if (state.due != Utc(expected["due"])) return differs("due", FormatUtc(state.due));
    if (state.reps != expected["reps"]) return differs("reps", std::to_string(state.reps));
    if (state.lapses != expected["lapses"]) return differs("lapses", std::to_string(state.lapses));
    if (state.scheduledDays != expected["scheduled_days"])
        return differs("scheduled_days", std::to_string(state.scheduledDays));
    if (state.learningStep != expected["learning_steps"])
        return differs("learning_steps", std::to_string(state.learningStep));
    return ::testing::AssertionSuccess();
}

}  // namespace practice::testing
