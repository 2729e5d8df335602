// The writing judge on many hands: a corpus made from the handwriting model
// with a seeded random generator, of writings a learner's hand makes of the
// right letter and of writings that are wrong, and how often the judge gets
// either wrong.
//
// A hand writes every form of the letter: the whole letter 60 to 140% of the
// model's size, slanted by up to 12 degrees either way, each stroke wandering
// smoothly off its path by up to 10% of its form's height, the pointer's
// events 0.5 to 10 pixels apart (slow to fast strokes, the spacing changing
// along a stroke), and the forms written in any order. Wrong writings are the
// same hands writing another letter with as many strokes, or the right letter
// with one stroke reversed, two strokes of a form swapped, a stroke left out
// or a stroke added. A right writing given a mark below 4 is a false reject;
// a wrong one given 4 or 5 a false accept. The goals: at most 2% each.
//
//   build/bench/bench/judge_corpus [--seed N] [--hands N] [--show N]
// --show prints the first N right writings rejected, with the hand and the
// judgement of every stroke.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "practice/StrokeJudge.h"
#include "practice/StrokeModel.h"

using namespace practice;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGoal = 0.02;

struct THand {
    double Scale = 1, Slant = 0;  // slant in radians, positive leaning right
    double Tremor = 0;            // as a fraction of the form's height
    double Wander = 0.25;         // the tremor's wavelength, as a fraction of the form's height
    bool Shuffled = false;        // the forms in another order than the model's
};

THand RandomHand(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0, 1);
    THand hand;
    hand.Scale = 0.6 + 0.8 * unit(random);
    hand.Slant = (unit(random) * 2 - 1) * 12 * kPi / 180;
    hand.Tremor = 0.10 * unit(random);
    hand.Wander = 0.15 + 0.2 * unit(random);
    return hand;
}

double Height(const TLetterForm& form) {
    double top = 1e9, bottom = -1e9;
    for (const TStroke& s : form.Strokes)
        for (const TPenPoint& p : s) top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
    return bottom - top;
}

double Length(const TStroke& s) {
    double length = 0;
    for (std::size_t k = 1; k < s.size(); ++k) length += std::hypot(s[k].X - s[k - 1].X, s[k].Y - s[k - 1].Y);
    return length;
}

// The point at a distance along the stroke.
TPenPoint At(const TStroke& s, double along) {
    for (std::size_t k = 1; k < s.size(); ++k) {
        const double step = std::hypot(s[k].X - s[k - 1].X, s[k].Y - s[k - 1].Y);
        if (along <= step || k + 1 == s.size()) {
            const double f = step > 0 ? std::clamp(along / step, 0.0, 1.0) : 0;
            return {s[k - 1].X + (s[k].X - s[k - 1].X) * f, s[k - 1].Y + (s[k].Y - s[k - 1].Y) * f};
        }
        along -= step;
    }
    return s.back();
}

// One stroke as the pointer reports it: scaled and slanted about the sheet's
// middle, wandering off its path, sampled at the speed of the hand.
TStroke Written(const TStroke& model, const THand& hand, double formHeight, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double height = formHeight * hand.Scale;
    const double amplitude = hand.Tremor * height;
    const double wavelength = std::max(2.0, hand.Wander * height);
    TStroke scaled;
    for (const TPenPoint& p : model) {
        const double x = 96 + (p.X - 96) * hand.Scale, y = 72 + (p.Y - 72) * hand.Scale;
        scaled.push_back({x + std::tan(hand.Slant) * (72 + 28 * hand.Scale - y), y});
    }
    const double length = Length(scaled);
    const int controls = std::max(2, static_cast<int>(length / wavelength) + 2);
    std::vector<TPenPoint> offset;
    for (int c = 0; c < controls; ++c) {
        const double r = amplitude * std::sqrt(unit(random)), a = 2 * kPi * unit(random);
        offset.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // The spacing of the events moves between two speeds along the stroke.
    const double slow = 0.5 + 9.5 * unit(random), fast = 0.5 + 9.5 * unit(random);
    TStroke out;
    double along = 0;
    for (;;) {
        const double t = length > 0 ? along / length : 1;
        const double ct = t * (controls - 1);
        const int c = std::min(static_cast<int>(ct), controls - 2);
        const double f = ct - c, smooth = f * f * (3 - 2 * f);
        const TPenPoint p = At(scaled, along);
        out.push_back({p.X + offset[c].X * (1 - smooth) + offset[c + 1].X * smooth,
                       p.Y + offset[c].Y * (1 - smooth) + offset[c + 1].Y * smooth});
        if (along >= length) break;
        along = std::min(length, along + slow + (fast - slow) * t);
    }
    if (out.size() == 1) out.push_back(out.front());
    return out;
}

// A hand's writing of every form, in the order given; form of each stroke in from.
std::vector<TStroke> Write(const TLetterModel& letter, const THand& hand, const std::vector<int>& order,
                           std::mt19937& random, std::vector<int>* from = nullptr) {
    std::vector<TStroke> strokes;
    for (int f : order) {
        const double height = std::max(Height(letter.Forms[f]), 20.0);
        for (const TStroke& s : letter.Forms[f].Strokes) {
            strokes.push_back(Written(s, hand, height, random));
            if (from) from->push_back(f);
        }
    }
    return strokes;
}

std::vector<int> RandomOrder(const TLetterModel& letter, std::mt19937& random, bool& shuffled) {
    std::vector<int> order(letter.Forms.size());
    std::iota(order.begin(), order.end(), 0);
    if (std::uniform_int_distribution<int>(0, 1)(random) == 1) std::shuffle(order.begin(), order.end(), random);
    shuffled = !std::is_sorted(order.begin(), order.end());
    return order;
}

struct TTally {
    int Count = 0, Missed = 0;
    std::map<int, int> Marks;
    void Add(int mark, bool missed) {
        ++Count;
        Missed += missed;
        ++Marks[mark];
    }
    double Rate() const { return Count ? double(Missed) / Count : 0; }
};

void Print(const char* what, const TTally& t) {
    std::printf("  %-34s %6d  %5d  %6.2f%%   marks", what, t.Count, t.Missed, 100 * t.Rate());
    for (auto [mark, n] : t.Marks) std::printf(" %d:%d", mark, n);
    std::printf("\n");
}

// The corpus judged hand by hand, with what each kind of writing scored.
struct TCorpus {
    explicit TCorpus(std::uint32_t seed, int show) : random(seed), show(show) {}

    std::mt19937 random;
    int show;  // rejected right writings still to print
    TTally right, rightShuffled, other, reversed, swapped, missing, extra;
    std::map<std::string, TTally> rightByLetter;
    double seconds = 0;
    int judged = 0;
    TJudgement last;

    int Judge(const TLetterModel& letter, const std::vector<TStroke>& written) {
        const auto start = std::chrono::steady_clock::now();
        last = JudgeLetter(letter, written);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++judged;
        return last.Mark;
    }

    void PrintRejected(const TLetterModel& letter, const THand& hand, int mark) const {
        static const char* results[] = {"right", "order", "direction", "shape", "missing", "extra"};
        std::printf("%s: size %.2f, slant %+.1f deg, tremor %.3f, wavelength %.2f, forms %s, mark %d:",
                    letter.Name.c_str(), hand.Scale, hand.Slant * 180 / kPi, hand.Tremor, hand.Wander,
                    hand.Shuffled ? "shuffled" : "in order", mark);
        for (const TStrokeVerdict& v : last.Strokes)
            std::printf(" %s(f%d m%d w%d)", results[static_cast<int>(v.Result)], v.Form, v.Model, v.Written);
        std::printf("\n");
    }

    // One hand writes the letter right, then each kind of wrong writing of it;
    // other: a letter of as many strokes, if there is one.
    void Hand(const TLetterModel& letter, const TLetterModel* otherLetter) {
        THand hand = RandomHand(random);
        const std::vector<int> order = RandomOrder(letter, random, hand.Shuffled);
        std::vector<int> from;
        const std::vector<TStroke> good = Write(letter, hand, order, random, &from);
        const int mark = Judge(letter, good);
        right.Add(mark, mark < 4);
        if (mark < 4 && show-- > 0) PrintRejected(letter, hand, mark);
        rightByLetter[letter.Name].Add(mark, mark < 4);
        if (hand.Shuffled) rightShuffled.Add(mark, mark < 4);

        const int n = static_cast<int>(good.size());
        std::uniform_int_distribution<int> anyStroke(0, n - 1);
        if (otherLetter != nullptr) {
            bool shuffled = false;
            const int m = Judge(letter, Write(*otherLetter, hand, RandomOrder(*otherLetter, random, shuffled), random));
            other.Add(m, m >= 4);
        }
        {
            std::vector<TStroke> w = Write(letter, hand, order, random);
            const int k = anyStroke(random);
            std::reverse(w[k].begin(), w[k].end());
            const int m = Judge(letter, w);
            reversed.Add(m, m >= 4);
        }
        {
            // Two neighbours of one form, where a form has two strokes or more.
            std::vector<int> firsts;
            for (int k = 0; k + 1 < n; ++k)
                if (from[k] == from[k + 1]) firsts.push_back(k);
            if (!firsts.empty()) {
                std::vector<TStroke> w = Write(letter, hand, order, random);
                const int k = firsts[std::uniform_int_distribution<int>(0, int(firsts.size()) - 1)(random)];
                std::swap(w[k], w[k + 1]);
                const int m = Judge(letter, w);
                swapped.Add(m, m >= 4);
            }
        }
        {
            std::vector<TStroke> w = Write(letter, hand, order, random);
            w.erase(w.begin() + anyStroke(random));
            const int m = Judge(letter, w);
            missing.Add(m, m >= 4);
        }
        {
            // A straight line a third to four fifths of the letter's height
            // long, somewhere over it, put in anywhere in the order.
            std::vector<TStroke> w = Write(letter, hand, order, random);
            std::uniform_real_distribution<double> unit(0, 1);
            const double length = (0.33 + 0.47 * unit(random)) * 70 * hand.Scale, a = 2 * kPi * unit(random);
            const TPenPoint centre = At(w[anyStroke(random)], 0);
            TStroke line;
            for (double t = 0; t <= 1.0001; t += 0.1)
                line.push_back({centre.X + (t - 0.5) * length * std::cos(a), centre.Y + (t - 0.5) * length * std::sin(a)});
            w.insert(w.begin() + std::uniform_int_distribution<int>(0, n)(random), line);
            const int m = Judge(letter, w);
            extra.Add(m, m >= 4);
        }
    }

    // The table of rates; whether both goals are met.
    bool Report(std::uint32_t seed, int hands) {
        TTally wrong;
        for (const TTally* t : {&other, &reversed, &swapped, &missing, &extra}) {
            wrong.Count += t->Count;
            wrong.Missed += t->Missed;
            for (auto [mark, n] : t->Marks) wrong.Marks[mark] += n;
        }
        std::printf("judge corpus: seed %u, %d hands a letter, %d judgements, %.2f ms each on average\n", seed, hands,
                    judged, 1000 * seconds / judged);
        std::printf("  %-34s %6s  %5s  %7s\n", "", "count", "wrong", "rate");
        std::printf("right writings (rejected: mark below 4)\n");
        Print("all", right);
        Print("forms in another order", rightShuffled);
        std::vector<std::pair<double, std::string>> worst;
        for (const auto& [name, t] : rightByLetter) worst.push_back({t.Rate(), name});
        std::sort(worst.rbegin(), worst.rend());
        for (int k = 0; k < 5 && k < static_cast<int>(worst.size()) && worst[k].first > 0; ++k)
            Print(("  " + worst[k].second).c_str(), rightByLetter[worst[k].second]);
        std::printf("wrong writings (accepted: mark 4 or 5)\n");
        Print("all", wrong);
        Print("another letter, as many strokes", other);
        Print("a stroke reversed", reversed);
        Print("two strokes swapped", swapped);
        Print("a stroke left out", missing);
        Print("a stroke added", extra);
        const bool met = right.Rate() <= kGoal && wrong.Rate() <= kGoal;
        std::printf("false rejects %.2f%%, false accepts %.2f%% (goals: at most %.0f%% each): %s\n", 100 * right.Rate(),
                    100 * wrong.Rate(), 100 * kGoal, met ? "met" : "NOT met");
        return met;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t seed = 20250314;
    int hands = 100, show = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seed") seed = static_cast<std::uint32_t>(std::stoul(argv[i + 1]));
        else if (option == "--hands") hands = std::stoi(argv[i + 1]);
        else if (option == "--show") show = std::stoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: judge_corpus [--seed N] [--hands N] [--show N]\n");
            return 2;
        }
    }
    // The program's own model, as the judge knows the other letters by it.
    if (TStrokeModel::Embedded() == nullptr) {
        std::fprintf(stderr, "judge_corpus: no stroke model among the resources\n");
        return 2;
    }
    const TStrokeModel& model = *TStrokeModel::Embedded();
    TCorpus corpus(seed, show);
    for (int i = 0; i < model.LetterCount(); ++i) {
        const TLetterModel& letter = model.Letter(i);
        std::vector<int> sameCount;
        for (int k = 0; k < model.LetterCount(); ++k)
            if (k != i && model.Letter(k).StrokeCount() == letter.StrokeCount()) sameCount.push_back(k);
        for (int h = 0; h < hands; ++h)
            corpus.Hand(letter, sameCount.empty() ? nullptr : &model.Letter(sameCount[h % sameCount.size()]));
    }
    return corpus.Report(seed, hands) ? 0 : 1;
}
