// The scheduler against the reference implementation: every answer of every
// sequence of the vectors gives the reference's state, stability, difficulty
// and due time, and the recall probability before it.
#include <gtest/gtest.h>

#include "practice/Fsrs.h"
#include "tests/practice/FsrsVectors.h"

using namespace practice;
using namespace practice::testing;

namespace {

// Every weight, the requested retention and the maximum interval of the default parameters must
// equal the values recorded with the vectors. The vectors must come from ts-fsrs 5 with fuzz off.
// The learning and relearning steps are checked in the file only, not against TFsrsParameters.
TEST(Fsrs, TheDefaultsAreTheReferencesOfTheVectors) {
    const auto& reference = Vectors()["parameters"];
    const std::string version = Vectors()["version"];
    EXPECT_EQ(Vectors()["package"], "ts-fsrs");
    EXPECT_EQ(version.substr(0, 2), "5.");
    const TFsrsParameters ours;
    for (std::size_t i = 0; i < ours.w.size(); ++i) EXPECT_EQ(ours.w[i], reference["w"][i].get<double>()) << i;
    EXPECT_EQ(ours.requestRetention, reference["request_retention"]);
    EXPECT_EQ(ours.maximumInterval, reference["maximum_interval"]);
    EXPECT_EQ(reference["enable_fuzz"], false);
    EXPECT_EQ(reference["learning_steps"], (std::vector<std::string>{"1m", "10m"}));
    EXPECT_EQ(reference["relearning_steps"], std::vector<std::string>{"10m"});
}

// Each sequence starts from a default TMemoryState. Before each answer, the recall probability at
// that answer's time is compared, and a reference of 0 must be exactly 0. The state after the
// answer is then compared field by field. The trace names the sequence, the answer, its time and
// its grade.
TEST(Fsrs, EveryAnswerOfTheReferenceSequencesGivesTheReferencesState) {
    const TFsrs fsrs;
    int number = 0;
    for (const auto& sequence : Vectors()["sequences"]) {
        TMemoryState state;
        int answer = 0;
        for (const auto& review : sequence["reviews"]) {
            SCOPED_TRACE("sequence " + std::to_string(number) + ", answer " + std::to_string(answer) + " at " +
                         review["time"].get<std::string>() + ", grade " + review["grade"].dump());
            const TInstant now = Utc(review["time"]);
            const double expected = review["retrievability"];
            const double r = fsrs.Retrievability(state, now);
            EXPECT_TRUE(expected == 0 ? r == 0 : Near(r, expected)) << r << " against " << expected;
            state = fsrs.Review(state, now, static_cast<TGrade>(review["grade"].get<int>()));
            const auto same = SameState(state, review["after"]);
            EXPECT_TRUE(same);
            if (!same) break;  // the rest of the sequence would only repeat the difference
            ++answer;
        }
        ++number;
    }
}

// The grades 0, 5 and -1, cast to TGrade, must throw invalid_argument even for a default state and
// time.
TEST(Fsrs, AGradeOutsideOneToFourIsRefused) {
    const TFsrs fsrs;
    for (int grade : {0, 5, -1}) EXPECT_THROW(fsrs.Review({}, TInstant{}, static_cast<TGrade>(grade)), std::invalid_argument);
}

}  // namespace
