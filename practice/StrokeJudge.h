// Judging a written letter against the handwriting model.
//
// The learner writes every form of the letter in the order the animation
// does (capital first), each press-drag-release one stroke. The rules:
//
// 1. Forms. The written strokes are cut, in writing order, into as many
//    runs as the letter has forms (a run may be empty): of all the ways to
//    cut them, the one whose pairings (rule 4) cost least in total.
// 2. Place and size. Each run is scaled, equally along both axes, and moved
//    so that its bounding box has the model form's centre and larger side.
//    Where on the panel and how large the learner writes does not count.
//    When the run has more or fewer strokes than the form, every choice of
//    as many strokes on the longer side as the shorter has is tried as the
//    boxes to fit, and the cheapest pairing kept, so that a stroke left out
//    or added does not move the others.
// 3. Comparing two strokes. Both are resampled to 32 points evenly spaced
//    along their length; three distances are taken between corresponding
//    points: the mean and the largest, as fractions of the model form's
//    larger side (place), and the mean after each stroke is centred and
//    scaled on its own bounding box's larger side (shape). A stroke has the
//    right shape when the mean is at most 0.10, the largest at most 0.16 and
//    the shape mean at most 0.10; it is neat when all three are within 0.7 of
//    those limits. These are met by the model's strokes drawn a few units off
//    (a careful adult's hand; right, not always neat, with each form 15%
//    wider or narrower and turned by 4.5 degrees) and failed by every other
//    letter's form with as many strokes (tests/practice/StrokeJudgeTest.cpp).
// 4. Pairing. Written strokes are paired with the form's model strokes, each
//    at most once, so that the sum of their distances (each in either
//    direction, as fractions of the limits) is least; a written stroke left
//    over is extra, a model stroke left over is missing. Leaving a stroke
//    unpaired costs as much as a pairing five times over the limits, so a
//    written and a model stroke stay apart only when one side has more
//    strokes or they are more than ten times over the limits together.
// 5. The result of a paired stroke: wrong shape when neither direction has
//    the right shape; wrong direction when only its reverse has the right
//    shape, or both do and the reverse is closer; wrong order when it is
//    written before a stroke the model writes before it, or after one the
//    model writes after it; right otherwise.
// 6. The mark out of 5: from 5, take 1 for each stroke in the wrong order,
//    2 for each in the wrong direction, 3 for each wrong shape, missing or
//    extra stroke, and 1 once when every stroke is right but one is not
//    neat; never below 1. A mark of 4 or 5 counts as a right answer: so a
//    reversed stroke, two strokes swapped or a stroke left out fail.
#pragma once

#include <vector>

#include "practice/StrokeModel.h"

namespace practice {

enum class TStrokeResult { srRight, srWrongOrder, srWrongDirection, srWrongShape, srMissing, srExtra };

// One line of the judgement: a written stroke and the model stroke it was
// paired with, or a written stroke that is extra (Model -1), or a model
// stroke that is missing (Written -1).
struct TStrokeVerdict {
    TStrokeResult Result = TStrokeResult::srRight;
    int Form = 0;      // the form of the letter it belongs to
    int Model = -1;    // the model stroke, counted within its form
    int Written = -1;  // the written stroke, counted over the whole letter
    bool Neat = true;  // within the neat limits (right strokes only)
};

struct TJudgement {
    // Every written stroke once, in writing order, then the missing ones.
    std::vector<TStrokeVerdict> Strokes;
    int Mark = 1;
    bool Right() const { return Mark >= 4; }
    // The written stroke's verdict, or null.
    const TStrokeVerdict* OfWritten(int written) const;
};

inline constexpr int ResamplePoints = 32;
inline constexpr double PlaceMeanLimit = 0.10;
inline constexpr double PlacePeakLimit = 0.16;
inline constexpr double ShapeMeanLimit = 0.10;
inline constexpr double NeatFraction = 0.7;

TJudgement JudgeLetter(const TLetterModel& model, const std::vector<TStroke>& written);

// n points evenly spaced along the stroke's length, its ends included.
TStroke Resample(const TStroke& stroke, int n);

}  // namespace practice
