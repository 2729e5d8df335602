#include "practice/StrokeJudge.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <tuple>

namespace practice {

namespace {

// What leaving a stroke unpaired costs: five times a stroke at its limits, so
// that strokes pair whenever they are anything alike.
constexpr double kUnpairedCost = 5.0;
// Bounds on the choices tried, for scribbles of many strokes.
constexpr int kMostStrokesToChooseFrom = 10;
constexpr int kMostStrokesToCut = 16;
// The slants a hand may write with, tried as tangents from the upright
// (about 12 degrees either way).
constexpr double kSlants[] = {0.0, -0.105, 0.105, -0.21, 0.21};
// What the forms in another order than the model's must fit better by, so
// that forms of one shape (Ο and ο) are taken in the model's order.
constexpr double kOtherOrderCost = 1.0;
// How much better another letter's form must fit a run to be taken for it.
constexpr double kLookAlikeMargin = 0.3;
// The forms' scales may differ by a factor of 1.5 (a log of 0.4); each unit
// of log beyond costs as much as a stroke four times over its limits.
constexpr double kSizeSpread = 0.4, kSizeMismatchCost = 4.0;

struct TBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    double Size() const { return std::max(Right - Left, Bottom - Top); }
    TPenPoint Centre() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }
};

TBox BoxOf(const std::vector<const TStroke*>& strokes) {
    TBox box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
             std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const TStroke* s : strokes)
        for (const TPenPoint& p : *s) {
            box.Left = std::min(box.Left, p.X);
            box.Right = std::max(box.Right, p.X);
            box.Top = std::min(box.Top, p.Y);
            box.Bottom = std::max(box.Bottom, p.Y);
        }
    return box;
}

// Moves and scales points from one box's centre and larger side to another's.
TStroke Fit(const TStroke& stroke, const TBox& from, const TBox& to) {
    const double scale = from.Size() > 1e-9 ? to.Size() / from.Size() : 1.0;
    const TPenPoint a = from.Centre(), b = to.Centre();
    TStroke out;
    out.reserve(stroke.size());
    for (const TPenPoint& p : stroke) out.push_back({(p.X - a.X) * scale + b.X, (p.Y - a.Y) * scale + b.Y});
    return out;
}

double FormHeight(const TLetterForm& form) {
    std::vector<const TStroke*> all;
    for (const TStroke& s : form.Strokes) all.push_back(&s);
    if (all.empty()) return 0.0;
    const TBox box = BoxOf(all);
    return box.Bottom - box.Top;
}

// The letter's own height: its capital's, from the capital line to the
// baseline, the measure of every tolerance.
double LetterHeight(const TLetterModel& model) {
    std::vector<const TStroke*> all;
    if (!model.Forms.empty())
        for (const TStroke& s : model.Forms[0].Strokes) all.push_back(&s);
    if (all.empty()) return 1.0;
    const TBox box = BoxOf(all);
    return std::max(box.Bottom - box.Top, 1.0);
}

// A stroke on its own bounding box: centred, larger side 1.
TStroke OnItsOwn(const TStroke& stroke) {
    const TBox box = BoxOf({&stroke});
    return Fit(stroke, box, TBox{-0.5, -0.5, 0.5, 0.5});
}

double Distance(TPenPoint a, TPenPoint b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

struct TDistances {
    double Mean = 0, Peak = 0, Shape = 0;
    // The largest of the three as a fraction of its limit: 1 at the limit.
    double Badness() const {
        return std::max({Mean / PlaceMeanLimit, Peak / PlacePeakLimit, Shape / ShapeMeanLimit});
    }
    bool RightShape() const { return Badness() <= 1.0; }
};

// Both strokes resampled alike; unit the letter's height.
TDistances Compare(const TStroke& written, const TStroke& model, double unit) {
    TDistances d;
    const TStroke a = OnItsOwn(written), b = OnItsOwn(model);
    for (std::size_t k = 0; k < written.size(); ++k) {
        const double place = Distance(written[k], model[k]);
        d.Mean += place;
        d.Peak = std::max(d.Peak, place);
        d.Shape += Distance(a[k], b[k]);
    }
    const double n = static_cast<double>(written.size());
    const double size = unit > 1e-9 ? unit : 1.0;
    d.Mean /= n * size;
    d.Peak /= size;
    // The shape at the model stroke's size, measured in the letter's height
    // too: a hand wobbles as much on a short stroke as on a long one.
    d.Shape = d.Shape / n * BoxOf({&model}).Size() / size;
    return d;
}

// Rule 4: the least-cost pairing, written strokes in order, model strokes as a set.
std::vector<int> Pair(const std::vector<std::vector<double>>& cost, int models, double& total) {
    const int n = static_cast<int>(cost.size());
    const int states = 1 << models;
    const double inf = std::numeric_limits<double>::max();
    std::vector<std::vector<double>> best(n + 1, std::vector<double>(states, inf));
    std::vector<std::vector<int>> choice(n + 1, std::vector<int>(states, -2));
    best[0][0] = 0;
    for (int i = 0; i < n; ++i)
        for (int mask = 0; mask < states; ++mask) {
            if (best[i][mask] == inf) continue;
            if (best[i][mask] + kUnpairedCost < best[i + 1][mask]) {
                best[i + 1][mask] = best[i][mask] + kUnpairedCost;
                choice[i + 1][mask] = -1;
            }
            for (int j = 0; j < models; ++j) {
                if (mask & (1 << j)) continue;
                const int next = mask | (1 << j);
                if (best[i][mask] + cost[i][j] < best[i + 1][next]) {
                    best[i + 1][next] = best[i][mask] + cost[i][j];
                    choice[i + 1][next] = j;
                }
            }
        }
    int mask = 0;
    total = inf;
    for (int m = 0; m < states; ++m) {
        if (best[n][m] == inf) continue;
        const double t = best[n][m] + kUnpairedCost * (models - std::popcount(static_cast<unsigned>(m)));
        if (t < total) {
            total = t;
            mask = m;
        }
    }
    std::vector<int> paired(n, -1);
    for (int i = n; i > 0; --i) {
        const int j = choice[i][mask];
        paired[i - 1] = j;
        if (j >= 0) mask &= ~(1 << j);
    }
    return paired;
}

int Penalty(TStrokeResult result) {
    switch (result) {
    case TStrokeResult::srRight: return 0;
    case TStrokeResult::srWrongOrder: return 1;
    case TStrokeResult::srWrongDirection: return 2;
    default: return 3;
    }
}

}  // namespace

TStroke Resample(const TStroke& stroke, int n) {
    TStroke out;
    if (n < 2) return out;
    // No point at all: a stroke that stands nowhere, compared as a dot.
    if (stroke.empty()) return TStroke(n, TPenPoint{});
    std::vector<double> along(stroke.size(), 0.0);
    for (std::size_t k = 1; k < stroke.size(); ++k) along[k] = along[k - 1] + Distance(stroke[k - 1], stroke[k]);
    const double length = along.back();
    std::size_t k = 0;
    for (int i = 0; i < n; ++i) {
        const double at = length * i / (n - 1);
        while (k + 2 < stroke.size() && along[k + 1] < at) ++k;
        const TPenPoint a = stroke[k], b = stroke[std::min(k + 1, stroke.size() - 1)];
        const double segment = along[std::min(k + 1, stroke.size() - 1)] - along[k];
        const double f = segment > 0 ? std::clamp((at - along[k]) / segment, 0.0, 1.0) : 0.0;
        out.push_back({a.X + (b.X - a.X) * f, a.Y + (b.Y - a.Y) * f});
    }
    return out;
}

bool TooShortToCount(const TStroke& stroke) { return stroke.empty() || BoxOf({&stroke}).Size() < ShortestStroke; }

const TStrokeVerdict* TJudgement::OfWritten(int written) const {
    for (const TStrokeVerdict& v : Strokes)
        if (v.Written == written) return &v;
    return nullptr;
}

namespace {

// One form's part of the judgement, and what its pairing cost.
struct TFormJudgement {
    double Cost = 0;
    std::vector<TStrokeVerdict> Strokes;  // the written ones, then the missing
    bool Neat = true;
};

// A run of written strokes: All[First] .. All[First + Count - 1].
struct TRun {
    const std::vector<TStroke>& All;
    int First = 0;
    int Count = 0;
    const TStroke& operator[](int i) const { return All[First + i]; }
};

// Which strokes on each side set the boxes to fit by (rule 2), counted
// within the run and within the form.
struct TFitChoice {
    std::vector<int> Written, Model;
};

// Rule 2: all strokes when the counts agree; otherwise every way of choosing
// as many strokes on the side with more as the other has, so that a stroke
// left out or added does not move the rest.
std::vector<TFitChoice> ChoicesToFitBy(int writtenCount, int modelCount) {
    std::vector<int> allWritten(writtenCount), allModel(modelCount);
    for (int i = 0; i < writtenCount; ++i) allWritten[i] = i;
    for (int j = 0; j < modelCount; ++j) allModel[j] = j;
    const int fewer = std::min(writtenCount, modelCount), more = std::max(writtenCount, modelCount);
    if (writtenCount == modelCount || fewer == 0 || more > kMostStrokesToChooseFrom) return {{allWritten, allModel}};
    std::vector<TFitChoice> choices;
    std::vector<bool> picked(more, false);
    std::fill(picked.begin(), picked.begin() + fewer, true);
    do {
        std::vector<int> chosen;
        for (int k = 0; k < more; ++k)
            if (picked[k]) chosen.push_back(k);
        if (writtenCount > modelCount) choices.push_back({chosen, allModel});
        else choices.push_back({allWritten, chosen});
    } while (std::prev_permutation(picked.begin(), picked.end()));
    return choices;
}

// The run fitted by one choice, compared with the form and paired.
struct TPairing {
    double Cost = std::numeric_limits<double>::max();
    // For each written stroke, the model stroke paired with it, or -1.
    std::vector<int> ModelOf;
    // [written][model]: the written stroke as drawn, and reversed (rule 3).
    std::vector<std::vector<TDistances>> Forward, Reverse;
};

// Rules 2 to 4 for one choice; resampledModel holds the form's strokes
// resampled, unit is the letter's height.
TPairing PairByFit(const TLetterForm& form, const std::vector<TStroke>& resampledModel, double unit,
                   const TRun& run, const TFitChoice& fit) {
    const int models = static_cast<int>(form.Strokes.size());
    std::vector<const TStroke*> modelSet, writtenSet;
    for (int j : fit.Model) modelSet.push_back(&form.Strokes[j]);
    for (int i : fit.Written) writtenSet.push_back(&run[i]);
    const TBox modelBox = BoxOf(modelSet);
    TPairing pairing;
    pairing.Forward.resize(run.Count);
    pairing.Reverse.resize(run.Count);
    std::vector<std::vector<double>> cost(run.Count);
    if (run.Count > 0) {
        const TBox writtenBox = BoxOf(writtenSet);
        for (int i = 0; i < run.Count; ++i) {
            const TStroke fitted = Resample(Fit(run[i], writtenBox, modelBox), ResamplePoints);
            const TStroke reversed(fitted.rbegin(), fitted.rend());
            for (int j = 0; j < models; ++j) {
                pairing.Forward[i].push_back(Compare(fitted, resampledModel[j], unit));
                pairing.Reverse[i].push_back(Compare(reversed, resampledModel[j], unit));
                cost[i].push_back(std::min(pairing.Forward[i][j].Badness(), pairing.Reverse[i][j].Badness()));
            }
        }
    }
    pairing.ModelOf = Pair(cost, models, pairing.Cost);
    return pairing;
}

// Rule 5 for a paired stroke but its order: its shape, its direction and
// whether it is neat.
void JudgeShape(TStrokeVerdict& verdict, const TDistances& forward, const TDistances& reverse) {
    if (!forward.RightShape() && !reverse.RightShape()) verdict.Result = TStrokeResult::srWrongShape;
    else if (!forward.RightShape() || (reverse.RightShape() && reverse.Badness() < forward.Badness()))
        verdict.Result = TStrokeResult::srWrongDirection;
    else verdict.Neat = forward.Badness() <= NeatFraction;
}

// Rule 5's order: a right stroke in an inversion with another paired one.
void JudgeOrder(std::vector<TStrokeVerdict>& written) {
    const int count = static_cast<int>(written.size());
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < count; ++k) {
            TStrokeVerdict& verdict = written[i];
            const int model = verdict.Model, otherModel = written[k].Model;
            if (model < 0 || otherModel < 0 || i == k || verdict.Result != TStrokeResult::srRight) continue;
            if ((k < i && otherModel > model) || (k > i && otherModel < model))
                verdict.Result = TStrokeResult::srWrongOrder;
        }
}

// Rules 2 to 5 for a run of written strokes as the form formIndex.
TFormJudgement JudgeForm(const TLetterForm& form, int formIndex, const TRun& run, double unit) {
    const int models = static_cast<int>(form.Strokes.size());
    std::vector<TStroke> resampledModel;
    for (const TStroke& s : form.Strokes) resampledModel.push_back(Resample(s, ResamplePoints));

    TPairing best;
    for (const TFitChoice& fit : ChoicesToFitBy(run.Count, models)) {
        TPairing pairing = PairByFit(form, resampledModel, unit, run, fit);
        if (pairing.Cost < best.Cost) best = std::move(pairing);
    }

    TFormJudgement result;
    result.Cost = best.Cost;
    std::vector<bool> used(models, false);
    for (int i = 0; i < run.Count; ++i) {
        TStrokeVerdict verdict;
        verdict.Form = formIndex;
        verdict.Written = run.First + i;
        verdict.Model = best.ModelOf[i];
        if (verdict.Model < 0) {
            verdict.Result = TStrokeResult::srExtra;
        } else {
            used[verdict.Model] = true;
            JudgeShape(verdict, best.Forward[i][verdict.Model], best.Reverse[i][verdict.Model]);
        }
        result.Strokes.push_back(verdict);
    }
    JudgeOrder(result.Strokes);
    for (const TStrokeVerdict& verdict : result.Strokes) result.Neat = result.Neat && verdict.Neat;
    for (int j = 0; j < models; ++j)
        if (!used[j]) result.Strokes.push_back({TStrokeResult::srMissing, formIndex, j, -1, true});
    return result;
}

// Rule 1's runs, each judged once: many cuts share a run.
class TRunJudgements {
public:
    TRunJudgements(const TLetterModel& model, const std::vector<TStroke>& written)
        : model_(model), written_(written), unit_(LetterHeight(model)) {}
    const TFormJudgement& Of(int formIndex, int first, int count) {
        const auto key = std::make_tuple(formIndex, first, count);
        auto found = runs_.find(key);
        if (found == runs_.end()) {
            const TRun run{written_, first, count};
            const TLetterForm& form = model_.Forms[formIndex];
            found = runs_.emplace(key, JudgeForm(form, formIndex, run, std::max(unit_, FormHeight(form)))).first;
        }
        return found->second;
    }

private:
    const TLetterModel& model_;
    const std::vector<TStroke>& written_;
    double unit_;
    std::map<std::tuple<int, int, int>, TFormJudgement> runs_;
};

// Rule 1: where the written strokes are cut into runs, one per form in the
// order given, as cuts[k] .. cuts[k + 1] - 1 for the form order[k]; and what
// the cheapest cut costs.
std::vector<int> CheapestCuts(const TLetterModel& model, const std::vector<int>& order, int strokeCount,
                              TRunJudgements& runs, double& bestCost) {
    const int forms = static_cast<int>(order.size());
    std::vector<int> cuts(forms + 1, 0), best;
    cuts[forms] = strokeCount;
    const auto cost = [&] {
        double total = 0;
        for (int k = 0; k < forms; ++k) total += runs.Of(order[k], cuts[k], cuts[k + 1] - cuts[k]).Cost;
        return total;
    };
    if (strokeCount > kMostStrokesToCut) {
        // A scribble: the runs as long as the model's forms.
        for (int k = 1; k < forms; ++k)
            cuts[k] = std::min(strokeCount, cuts[k - 1] + static_cast<int>(model.Forms[order[k - 1]].Strokes.size()));
        bestCost = cost();
        return cuts;
    }
    bestCost = std::numeric_limits<double>::max();
    const auto choose = [&](auto&& self, int k) -> void {
        if (k == forms) {
            if (const double total = cost(); total < bestCost) {
                bestCost = total;
                best = cuts;
            }
            return;
        }
        for (int cut = cuts[k - 1]; cut <= strokeCount; ++cut) {
            cuts[k] = cut;
            self(self, k + 1);
        }
    };
    choose(choose, 1);
    return best;
}

// Rule 7.
int MarkOf(const std::vector<TStrokeVerdict>& strokes, bool allNeat, bool formsInOrder) {
    int mark = 5;
    bool allRight = true;
    for (const TStrokeVerdict& verdict : strokes) {
        mark -= Penalty(verdict.Result);
        allRight = allRight && verdict.Result == TStrokeResult::srRight;
    }
    if (allRight) return allNeat && formsInOrder ? 5 : 4;
    if (!formsInOrder) mark -= 1;
    return std::clamp(mark, 1, 5);
}

// One hand writes all forms at one scale: how far the runs' scales (written
// size over the model form's) spread beyond what a hand varies, as a cost.
// It tells forms of one shape and another size apart (Ψ and ψ).
double SizeMismatch(const TLetterModel& model, const std::vector<int>& order, const std::vector<int>& cuts,
                    const std::vector<TStroke>& written) {
    double lowest = std::numeric_limits<double>::max(), highest = std::numeric_limits<double>::lowest();
    for (int k = 0; k < static_cast<int>(order.size()); ++k) {
        std::vector<const TStroke*> run, form;
        for (int i = cuts[k]; i < cuts[k + 1]; ++i) run.push_back(&written[i]);
        for (const TStroke& s : model.Forms[order[k]].Strokes) form.push_back(&s);
        if (run.empty() || form.empty()) continue;
        const double scale = std::log(std::max(BoxOf(run).Size(), 1.0) / std::max(BoxOf(form).Size(), 1.0));
        lowest = std::min(lowest, scale);
        highest = std::max(highest, scale);
    }
    if (highest < lowest) return 0;
    return kSizeMismatchCost * std::max(0.0, highest - lowest - kSizeSpread);
}

// Rule 5's look-alikes: a run all right as its form that a form of another
// letter, with as many strokes, fits clearly better is that letter's (ν
// written for υ lies within a shaky hand's wobble of it). The other letters
// are the program's own model's.
bool LooksLikeAnotherLetter(const TLetterModel& model, int formIndex, const TFormJudgement& part, const TRun& run) {
    const TStrokeModel* all = TStrokeModel::Embedded();
    if (all == nullptr || run.Count == 0) return false;
    for (const TStrokeVerdict& verdict : part.Strokes)
        if (verdict.Result != TStrokeResult::srRight) return false;
    const TLetterForm& own = model.Forms[formIndex];
    const double unit = std::max(LetterHeight(model), FormHeight(own));
    for (int letter = 0; letter < all->LetterCount(); ++letter) {
        if (letter == model.Index) continue;
        for (const TLetterForm& other : all->Letter(letter).Forms)
            if (static_cast<int>(other.Strokes.size()) == run.Count &&
                JudgeForm(other, formIndex, run, unit).Cost + kLookAlikeMargin < part.Cost)
                return true;
    }
    return false;
}

// The written strokes leaning by slant (the tangent of its angle from the
// upright, to the right), set upright about the middle of the sheet.
std::vector<TStroke> Upright(const std::vector<TStroke>& strokes, double slant) {
    std::vector<TStroke> out = strokes;
    for (TStroke& s : out)
        for (TPenPoint& p : s) p.X += slant * (p.Y - 72);
    return out;
}

}  // namespace

TJudgement JudgeLetter(const TLetterModel& model, const std::vector<TStroke>& written) {
    // Rule 0: clicks and slips are no strokes; the rest keep their numbers.
    std::vector<int> number;
    std::vector<TStroke> strokes;
    for (int i = 0; i < static_cast<int>(written.size()); ++i)
        if (!TooShortToCount(written[i])) {
            number.push_back(i);
            strokes.push_back(written[i]);
        }
    const int count = static_cast<int>(strokes.size());
    std::vector<int> inOrder(model.Forms.size());
    std::iota(inOrder.begin(), inOrder.end(), 0);

    // Rules 1 and 2: the slant, the forms' order and the cuts that fit best.
    double bestCost = std::numeric_limits<double>::max(), bestSlant = 0;
    std::vector<int> bestOrder = inOrder, bestCuts;
    for (const double slant : kSlants) {
        const std::vector<TStroke> upright = Upright(strokes, slant);
        TRunJudgements runs(model, upright);
        std::vector<int> order = inOrder;
        do {
            double cost = 0;
            const std::vector<int> cuts = CheapestCuts(model, order, count, runs, cost);
            cost += SizeMismatch(model, order, cuts, upright);
            // The forms in another order must fit clearly better.
            if (order != inOrder) cost += kOtherOrderCost;
            if (cost >= bestCost) continue;
            bestCost = cost;
            bestSlant = slant;
            bestOrder = order;
            bestCuts = cuts;
        } while (std::next_permutation(order.begin(), order.end()));
    }

    const std::vector<TStroke> upright = Upright(strokes, bestSlant);
    TRunJudgements runs(model, upright);
    TJudgement judgement;
    judgement.FormsInOrder = bestOrder == inOrder;
    std::vector<TStrokeVerdict> missing;
    bool allNeat = true;
    for (int k = 0; k < static_cast<int>(bestOrder.size()); ++k) {
        const int form = bestOrder[k], first = bestCuts[k], length = bestCuts[k + 1] - bestCuts[k];
        const TFormJudgement& part = runs.Of(form, first, length);
        const bool lookAlike = LooksLikeAnotherLetter(model, form, part, TRun{upright, first, length});
        allNeat = allNeat && part.Neat;
        for (TStrokeVerdict verdict : part.Strokes) {
            if (lookAlike && verdict.Written >= 0) verdict.Result = TStrokeResult::srWrongShape;
            if (verdict.Written >= 0) verdict.Written = number[verdict.Written];
            (verdict.Written < 0 ? missing : judgement.Strokes).push_back(verdict);
        }
    }
    judgement.Strokes.insert(judgement.Strokes.end(), missing.begin(), missing.end());
    judgement.Mark = MarkOf(judgement.Strokes, allNeat, judgement.FormsInOrder);
    return judgement;
}

}  // namespace practice
