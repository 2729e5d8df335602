// Judging a written letter against the handwriting model.
//
// The learner writes every form of the letter, as the animation does
// (capital first), each press-drag-release one stroke. Every tolerance is a
// fraction of the letter's own height: its capital's, from the capital line
// to the baseline, or a taller small form's own (β, ζ, ξ, φ, ψ reach below
// the line). The rules:
//
// 0. Clicks. A stroke within ShortestStroke pixels of the panel is a click
//    or a slip of the pen: it is left out, as if not written.
// 1. Forms. The written strokes are cut, in writing order, into as many
//    runs as the letter has forms (a run may be empty), and the runs given
//    to the forms in any order: of all the ways, the one whose pairings
//    (rule 4) cost least in total. Forms in another order than the model's
//    must be cheaper by the cost of one stroke at its limits, and one hand
//    writes every form at one scale: runs whose scales (written size over
//    the form's) differ by more than half again cost more, so forms of one
//    shape and two sizes (Ψ and ψ) are told apart by their sizes.
// 2. Place, size and slant. Each run is scaled, equally along both axes, and
//    moved so that its bounding box has the model form's centre and larger
//    side. Where on the panel and how large the learner writes does not
//    count; nor does a slant of up to about 12 degrees either way: the
//    whole letter is set upright by each of five slants in turn and judged
//    by the one that fits best. When the run has more or fewer strokes than
//    the form, every choice of as many strokes on the longer side as the
//    shorter has is tried as the boxes to fit, and the cheapest pairing
//    kept, so that a stroke left out or added does not move the others.
// 3. Comparing two strokes. Both are resampled to 32 points evenly spaced
//    along their length; three distances are taken between corresponding
//    points, as fractions of the letter's height: the mean and the largest
//    (place), and the mean after each stroke is centred on its own bounding
//    box and the written one scaled to the model stroke's size (shape). A
//    stroke has the right shape when the mean is at most 0.12, the largest
//    at most 0.20 and the shape mean at most 0.10; it is neat when all three
//    are within 0.7 of those limits. bench/JudgeCorpus.cpp holds them to a
//    corpus of many hands (a wobble of up to a tenth of the form's height,
//    any slant up to 12 degrees, any size and speed, the forms in any order)
//    and of wrong writings; tests/practice/StrokeJudgeTest.cpp to cases.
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
// 6. The forms' order is the letter's, not a stroke's: written in another
//    order it is reported as such (FormsInOrder), never as a shape.
// 7. The mark out of 5: from 5, take 1 for each stroke in the wrong order,
//    2 for each in the wrong direction, 3 for each wrong shape, missing or
//    extra stroke, and 1 for the forms in another order; never below 1.
//    When every stroke is right, the mark is 5, or 4 when a stroke is not
//    neat or the forms came in another order (one point for both). A mark
//    of 4 or 5 counts as a right answer: so a reversed stroke, two strokes
//    swapped or a stroke left out fail, and the small form first does not.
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
    // Whether the forms came in the model's order (capital first).
    bool FormsInOrder = true;
    bool Right() const { return Mark >= 4; }
    // The written stroke's verdict, or null.
    const TStrokeVerdict* OfWritten(int written) const;
};

inline constexpr int ResamplePoints = 32;
inline constexpr double PlaceMeanLimit = 0.12;
inline constexpr double PlacePeakLimit = 0.20;
inline constexpr double ShapeMeanLimit = 0.10;
inline constexpr double NeatFraction = 0.7;

// A stroke whose points all lie within this many pixels of the panel (its
// bounding box's larger side) is a click or a slip of the pen: no stroke.
inline constexpr double ShortestStroke = 4.0;
bool TooShortToCount(const TStroke& stroke);

TJudgement JudgeLetter(const TLetterModel& model, const std::vector<TStroke>& written);

// n points evenly spaced along the stroke's length, its ends included.
TStroke Resample(const TStroke& stroke, int n);

}  // namespace practice
