#include "practice/StrokeJudge.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace practice {

namespace {

// What leaving a stroke unpaired costs: five times a stroke at its limits, so
// that strokes pair whenever they are anything alike.
constexpr double kUnpairedCost = 5.0;
// Bounds on the choices tried, for scribbles of many strokes.
constexpr int kMostStrokesToChooseFrom = 10;
constexpr int kMostStrokesToCut = 16;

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

double FormSize(const TLetterForm& form) {
    std::vector<const TStroke*> all;
    for (const TStroke& s : form.Strokes) all.push_back(&s);
    return BoxOf(all).Size();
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

// Both strokes resampled alike; formSize the model form's larger side.
TDistances Compare(const TStroke& written, const TStroke& model, double formSize) {
    TDistances d;
    const TStroke a = OnItsOwn(written), b = OnItsOwn(model);
    for (std::size_t k = 0; k < written.size(); ++k) {
        const double place = Distance(written[k], model[k]);
        d.Mean += place;
        d.Peak = std::max(d.Peak, place);
        d.Shape += Distance(a[k], b[k]);
    }
    const double n = static_cast<double>(written.size());
    const double size = formSize > 1e-9 ? formSize : 1.0;
    d.Mean /= n * size;
    d.Peak /= size;
    d.Shape /= n;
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
// resampled, formSize its larger side.
TPairing PairByFit(const TLetterForm& form, const std::vector<TStroke>& resampledModel, double formSize,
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
                pairing.Forward[i].push_back(Compare(fitted, resampledModel[j], formSize));
                pairing.Reverse[i].push_back(Compare(reversed, resampledModel[j], formSize));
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
TFormJudgement JudgeForm(const TLetterForm& form, int formIndex, const TRun& run) {
    const int models = static_cast<int>(form.Strokes.size());
    std::vector<TStroke> resampledModel;
    for (const TStroke& s : form.Strokes) resampledModel.push_back(Resample(s, ResamplePoints));
    const double formSize = FormSize(form);

    TPairing best;
    for (const TFitChoice& fit : ChoicesToFitBy(run.Count, models)) {
        TPairing pairing = PairByFit(form, resampledModel, formSize, run, fit);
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
    TRunJudgements(const TLetterModel& model, const std::vector<TStroke>& written) : model_(model), written_(written) {}
    const TFormJudgement& Of(int formIndex, int first, int count) {
        const auto key = std::make_tuple(formIndex, first, count);
        auto found = runs_.find(key);
        if (found == runs_.end()) {
            const TRun run{written_, first, count};
            found = runs_.emplace(key, JudgeForm(model_.Forms[formIndex], formIndex, run)).first;
        }
        return found->second;
    }

private:
    const TLetterModel& model_;
    const std::vector<TStroke>& written_;
    std::map<std::tuple<int, int, int>, TFormJudgement> runs_;
};

// Rule 1: where the written strokes are cut into runs, one per form, as
// cuts[form] .. cuts[form + 1] - 1.
std::vector<int> CheapestCuts(const TLetterModel& model, int strokeCount, TRunJudgements& runs) {
    const int forms = static_cast<int>(model.Forms.size());
    std::vector<int> cuts(forms + 1, 0), best;
    cuts[forms] = strokeCount;
    if (strokeCount > kMostStrokesToCut) {
        // A scribble: the runs as long as the model's forms.
        for (int form = 1; form < forms; ++form)
            cuts[form] = std::min(strokeCount, cuts[form - 1] + static_cast<int>(model.Forms[form - 1].Strokes.size()));
        return cuts;
    }
    double bestCost = std::numeric_limits<double>::max();
    const auto choose = [&](auto&& self, int form) -> void {
        if (form == forms) {
            double total = 0;
            for (int k = 0; k < forms; ++k) total += runs.Of(k, cuts[k], cuts[k + 1] - cuts[k]).Cost;
            if (total < bestCost) {
                bestCost = total;
                best = cuts;
            }
            return;
        }
        for (int cut = cuts[form - 1]; cut <= strokeCount; ++cut) {
            cuts[form] = cut;
            self(self, form + 1);
        }
    };
    choose(choose, 1);
    return best;
}

// Rule 6.
int MarkOf(const std::vector<TStrokeVerdict>& strokes, bool allNeat) {
    int mark = 5;
    bool allRight = true;
    for (const TStrokeVerdict& verdict : strokes) {
        mark -= Penalty(verdict.Result);
        allRight = allRight && verdict.Result == TStrokeResult::srRight;
    }
    if (allRight && !allNeat) mark -= 1;
    return std::clamp(mark, 1, 5);
}

}  // namespace

TJudgement JudgeLetter(const TLetterModel& model, const std::vector<TStroke>& written) {
    TRunJudgements runs(model, written);
    const std::vector<int> cuts = CheapestCuts(model, static_cast<int>(written.size()), runs);
    TJudgement judgement;
    std::vector<TStrokeVerdict> missing;
    bool allNeat = true;
    for (int form = 0; form < static_cast<int>(model.Forms.size()); ++form) {
        const TFormJudgement& part = runs.Of(form, cuts[form], cuts[form + 1] - cuts[form]);
        allNeat = allNeat && part.Neat;
        for (const TStrokeVerdict& verdict : part.Strokes)
            (verdict.Written < 0 ? missing : judgement.Strokes).push_back(verdict);
    }
    judgement.Strokes.insert(judgement.Strokes.end(), missing.begin(), missing.end());
    judgement.Mark = MarkOf(judgement.Strokes, allNeat);
    return judgement;
}

}  // namespace practice
