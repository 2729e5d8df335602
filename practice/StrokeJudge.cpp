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

// Rules 2 to 5 for the written strokes first .. first + count - 1 as form f.
TFormJudgement JudgeForm(const TLetterForm& form, int f, const std::vector<TStroke>& written, int first, int count) {
    const int models = static_cast<int>(form.Strokes.size());
    TFormJudgement result;
    std::vector<TStroke> m;
    for (const TStroke& s : form.Strokes) m.push_back(Resample(s, ResamplePoints));

    // The boxes to fit by: all strokes when the counts agree; otherwise every
    // way of choosing as many strokes on the side with more as the other has,
    // so that a stroke left out or added does not move the rest.
    std::vector<std::pair<std::vector<int>, std::vector<int>>> fits;  // written, model
    std::vector<int> allWritten(count), allModel(models);
    for (int i = 0; i < count; ++i) allWritten[i] = i;
    for (int j = 0; j < models; ++j) allModel[j] = j;
    const int fewer = std::min(count, models), more = std::max(count, models);
    if (count == models || fewer == 0 || more > kMostStrokesToChooseFrom) {
        fits.push_back({allWritten, allModel});
    } else {
        std::vector<bool> pick(more, false);
        std::fill(pick.begin(), pick.begin() + fewer, true);
        do {
            std::vector<int> chosen;
            for (int k = 0; k < more; ++k)
                if (pick[k]) chosen.push_back(k);
            if (count > models) fits.push_back({chosen, allModel});
            else fits.push_back({allWritten, chosen});
        } while (std::prev_permutation(pick.begin(), pick.end()));
    }

    double bestCost = std::numeric_limits<double>::max();
    std::vector<int> paired;
    std::vector<std::vector<TDistances>> forward, reverse;
    for (const auto& [writtenPart, modelPart] : fits) {
        std::vector<const TStroke*> modelSet, writtenSet;
        for (int j : modelPart) modelSet.push_back(&form.Strokes[j]);
        for (int i : writtenPart) writtenSet.push_back(&written[first + i]);
        const TBox modelBox = BoxOf(modelSet);
        std::vector<std::vector<TDistances>> ahead(count), back(count);
        std::vector<std::vector<double>> cost(count);
        if (count > 0) {
            const TBox writtenBox = BoxOf(writtenSet);
            for (int i = 0; i < count; ++i) {
                const TStroke w = Resample(Fit(written[first + i], writtenBox, modelBox), ResamplePoints);
                const TStroke r(w.rbegin(), w.rend());
                for (int j = 0; j < models; ++j) {
                    ahead[i].push_back(Compare(w, m[j], FormSize(form)));
                    back[i].push_back(Compare(r, m[j], FormSize(form)));
                    cost[i].push_back(std::min(ahead[i][j].Badness(), back[i][j].Badness()));
                }
            }
        }
        double total = 0;
        std::vector<int> pairing = Pair(cost, models, total);
        if (total < bestCost) {
            bestCost = total;
            paired = std::move(pairing);
            forward = std::move(ahead);
            reverse = std::move(back);
        }
    }
    result.Cost = bestCost;

    std::vector<bool> used(models, false);
    for (int i = 0; i < count; ++i) {
        TStrokeVerdict v;
        v.Form = f;
        v.Written = first + i;
        v.Model = paired[i];
        if (v.Model < 0) {
            v.Result = TStrokeResult::srExtra;
        } else {
            used[v.Model] = true;
            const TDistances& ahead = forward[i][v.Model];
            const TDistances& back = reverse[i][v.Model];
            if (!ahead.RightShape() && !back.RightShape()) v.Result = TStrokeResult::srWrongShape;
            else if (!ahead.RightShape() || (back.RightShape() && back.Badness() < ahead.Badness()))
                v.Result = TStrokeResult::srWrongDirection;
            else v.Neat = ahead.Badness() <= NeatFraction;
        }
        result.Strokes.push_back(v);
    }
    // Rule 5's order: a paired stroke in an inversion with another.
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < count; ++k) {
            TStrokeVerdict& v = result.Strokes[i];
            const int a = v.Model, b = result.Strokes[k].Model;
            if (a < 0 || b < 0 || i == k || v.Result != TStrokeResult::srRight) continue;
            if ((k < i && b > a) || (k > i && b < a)) v.Result = TStrokeResult::srWrongOrder;
        }
    for (const TStrokeVerdict& v : result.Strokes) result.Neat = result.Neat && v.Neat;
    for (int j = 0; j < models; ++j)
        if (!used[j]) result.Strokes.push_back({TStrokeResult::srMissing, f, j, -1, true});
    return result;
}

}  // namespace

TJudgement JudgeLetter(const TLetterModel& model, const std::vector<TStroke>& written) {
    const int forms = static_cast<int>(model.Forms.size());
    const int n = static_cast<int>(written.size());
    // Rule 1: every way of cutting the strokes into runs, one per form; a
    // run's judgement is kept, as many cuts share it.
    std::map<std::tuple<int, int, int>, TFormJudgement> runs;
    const auto run = [&](int f, int first, int count) -> const TFormJudgement& {
        const auto key = std::make_tuple(f, first, count);
        auto found = runs.find(key);
        if (found == runs.end()) found = runs.emplace(key, JudgeForm(model.Forms[f], f, written, first, count)).first;
        return found->second;
    };
    std::vector<int> cuts(forms + 1, 0), best;
    cuts[forms] = n;
    double bestCost = std::numeric_limits<double>::max();
    if (n > kMostStrokesToCut) {
        // A scribble: the runs as long as the model's forms.
        for (int f = 1; f < forms; ++f)
            cuts[f] = std::min(n, cuts[f - 1] + static_cast<int>(model.Forms[f - 1].Strokes.size()));
        best = cuts;
    } else {
        const auto choose = [&](auto&& self, int f) -> void {
            if (f == forms) {
                double total = 0;
                for (int k = 0; k < forms; ++k) total += run(k, cuts[k], cuts[k + 1] - cuts[k]).Cost;
                if (total < bestCost) {
                    bestCost = total;
                    best = cuts;
                }
                return;
            }
            for (int c = cuts[f - 1]; c <= n; ++c) {
                cuts[f] = c;
                self(self, f + 1);
            }
        };
        choose(choose, 1);
    }

    TJudgement judgement;
    std::vector<TStrokeVerdict> missing;
    bool allNeat = true;
    for (int f = 0; f < forms; ++f) {
        const TFormJudgement& part = run(f, best[f], best[f + 1] - best[f]);
        allNeat = allNeat && part.Neat;
        for (const TStrokeVerdict& v : part.Strokes)
            (v.Written < 0 ? missing : judgement.Strokes).push_back(v);
    }
    judgement.Strokes.insert(judgement.Strokes.end(), missing.begin(), missing.end());

    int mark = 5;
    bool allRight = true;
    for (const TStrokeVerdict& v : judgement.Strokes) {
        mark -= Penalty(v.Result);
        allRight = allRight && v.Result == TStrokeResult::srRight;
    }
    if (allRight && !allNeat) mark -= 1;
    judgement.Mark = std::clamp(mark, 1, 5);
    return judgement;
}

}  // namespace practice
