// The judge of written letters, on stroke sets made from the embedded model
// itself with controlled changes: the model's strokes drawn a few units off,
// scaled and moved pass with 5; a real hand's wobble and slant pass; a
// reversed stroke, two strokes swapped, a stroke left out and another
// letter's form fail, each with its reason; the forms in another order cost
// one point, said as order; a click is no stroke; the same strokes anywhere
// on the panel get the same judgement. (bench/JudgeCorpus.cpp measures the
// judge on many hands.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "practice/StrokeJudge.h"

using namespace practice;

namespace {

// The model's design units are 0.7 panel pixels (capitals 70 pixels high).
constexpr double kUnit = 0.7;

const TStrokeModel& Model() {
    const TStrokeModel* model = TStrokeModel::Embedded();
    if (model == nullptr) throw std::runtime_error("no stroke model among the resources");
    return *model;
}

std::vector<TStroke> Strokes(const TLetterModel& letter) {
    std::vector<TStroke> all;
    for (const TLetterForm& form : letter.Forms)
        for (const TStroke& s : form.Strokes) all.push_back(s);
    return all;
}

// A hand a few units off the model: the path as pointer events about two
// pixels apart, moved by an offset that wanders smoothly up to `units` design
// units either way; then the whole letter scaled about the panel's centre
// and moved.
std::vector<TStroke> Handwritten(const std::vector<TStroke>& strokes, std::mt19937& random, double units,
                                 double scale, double dx, double dy) {
    std::uniform_real_distribution<double> wobble(-units * kUnit, units * kUnit);
    std::vector<TStroke> out;
    for (const TStroke& s : strokes) {
        double length = 0;
        for (std::size_t k = 1; k < s.size(); ++k) length += std::hypot(s[k].X - s[k - 1].X, s[k].Y - s[k - 1].Y);
        const TStroke events = Resample(s, std::max(2, static_cast<int>(length / 2) + 1));
        const int controls = std::max(2, static_cast<int>(length / 8) + 1);
        std::vector<TPenPoint> offset;
        for (int c = 0; c < controls; ++c) offset.push_back({wobble(random), wobble(random)});
        TStroke written;
        for (std::size_t k = 0; k < events.size(); ++k) {
            const double t = static_cast<double>(k) / (events.size() - 1) * (controls - 1);
            const int a = std::min(static_cast<int>(t), controls - 2);
            const double f = t - a;
            const double x = events[k].X + offset[a].X * (1 - f) + offset[a + 1].X * f;
            const double y = events[k].Y + offset[a].Y * (1 - f) + offset[a + 1].Y * f;
            written.push_back({96 + (x - 96) * scale + dx, 72 + (y - 72) * scale + dy});
        }
        out.push_back(written);
    }
    return out;
}

std::vector<TStroke> Moved(std::vector<TStroke> strokes, double dx, double dy) {
    for (TStroke& s : strokes)
        for (TPenPoint& p : s) p = {p.X + dx, p.Y + dy};
    return strokes;
}

int FirstOfForm(const TLetterModel& letter, int form) {
    int first = 0;
    for (int f = 0; f < form; ++f) first += static_cast<int>(letter.Forms[f].Strokes.size());
    return first;
}

std::string Describe(const TJudgement& j) {
    static const char* names[] = {"right", "order", "direction", "shape", "missing", "extra"};
    std::string text = "mark " + std::to_string(j.Mark) + ":";
    for (const TStrokeVerdict& v : j.Strokes)
        text += std::string(" ") + names[static_cast<int>(v.Result)] + "(f" + std::to_string(v.Form) + " m" +
                std::to_string(v.Model) + " w" + std::to_string(v.Written) + ")";
    return text;
}

TEST(StrokeModel, HoldsEveryLetterAsTheAnimationsWriteIt) {
    const TStrokeModel& model = Model();
    ASSERT_EQ(model.LetterCount(), 24);
    for (int i = 0; i < model.LetterCount(); ++i) {
        const TLetterModel& letter = model.Letter(i);
        EXPECT_EQ(letter.Index, i);
        // Capital and small; sigma's two small forms.
        EXPECT_EQ(letter.Forms.size(), i == 17 ? 3u : 2u) << letter.Name;
        for (const TLetterForm& form : letter.Forms)
            for (const TStroke& s : form.Strokes)
                for (const TPenPoint& p : s) {
                    EXPECT_TRUE(p.X >= 0 && p.X < 192 && p.Y >= 0 && p.Y < 144) << letter.Name;
                }
    }
    // Alpha's capital: the left leg from the apex down, the right leg, the bar.
    EXPECT_EQ(model.Letter(0).Forms[0].Strokes.size(), 3u);
    EXPECT_EQ(model.Letter(0).Forms[0].Strokes[0].front(), (TPenPoint{65.36, 30.00}));
    EXPECT_EQ(model.Letter(0).Forms[0].Strokes[0].back(), (TPenPoint{34.20, 100.00}));
}

TEST(StrokeModel, ATextOfAnotherShapeIsRefusedWithItsLine) {
    const char* damaged[] = {
        "",
        "lirvane-strokes 2\n",
        "lirvane-strokes 1\nletter 1 beta\n",
        "lirvane-strokes 1\nform\n",
        "lirvane-strokes 1\nletter 0 alpha\nform\nstroke 1 2\n",
        "lirvane-strokes 1\nletter 0 alpha\nform\nstroke 1 2 3 x\n",
        "lirvane-strokes 1\nletter 0 alpha\nform\n",
        "lirvane-strokes 1\nletter 0 alpha\nform\nstroke 1 2 3 4\npen\n",
    };
    for (const char* text : damaged) EXPECT_THROW(TStrokeModel::Parse(text), std::runtime_error) << text;
    EXPECT_EQ(TStrokeModel::Parse("lirvane-strokes 1\nletter 0 alpha\nform\nstroke 1 2 3 4\n").LetterCount(), 1);
}

TEST(StrokeJudge, TheModelWrittenByACarefulHandAnywhereAtAnySizeGetsFive) {
    struct TPlace {
        double scale, dx, dy;
    };
    const TPlace places[] = {{1.0, 0, 0}, {0.6, -40, 20}, {1.3, 10, -15}, {0.8, 35, 25}};
    std::mt19937 random(19);
    for (int i = 0; i < Model().LetterCount(); ++i) {
        const TLetterModel& letter = Model().Letter(i);
        for (const TPlace& place : places)
            for (int hand = 0; hand < 5; ++hand) {
                const TJudgement j =
                    JudgeLetter(letter, Handwritten(Strokes(letter), random, 2.0, place.scale, place.dx, place.dy));
                EXPECT_EQ(j.Mark, 5) << letter.Name << " at scale " << place.scale << ": " << Describe(j);
            }
    }
}

TEST(StrokeJudge, ARougherHandStillCountsAsRight) {
    std::mt19937 random(7);
    for (int i = 0; i < Model().LetterCount(); ++i) {
        const TLetterModel& letter = Model().Letter(i);
        for (int hand = 0; hand < 5; ++hand) {
            const TJudgement j = JudgeLetter(letter, Handwritten(Strokes(letter), random, 3.0, 1.0, 0, 0));
            EXPECT_TRUE(j.Right()) << letter.Name << ": " << Describe(j);
        }
    }
}

// Each form of the letter drawn wider or narrower and turned about its centre,
// as a hand of its own would.
std::vector<TStroke> InOwnProportions(const TLetterModel& letter, double widthFactor, double turn) {
    std::vector<TStroke> out;
    for (const TLetterForm& form : letter.Forms) {
        double cx = 0, cy = 0;
        int n = 0;
        for (const TStroke& s : form.Strokes)
            for (const TPenPoint& p : s) cx += p.X, cy += p.Y, ++n;
        cx /= n;
        cy /= n;
        for (const TStroke& s : form.Strokes) {
            TStroke t;
            for (const TPenPoint& p : s) {
                const double x = (p.X - cx) * widthFactor, y = p.Y - cy;
                t.push_back({cx + x * std::cos(turn) - y * std::sin(turn), cy + x * std::sin(turn) + y * std::cos(turn)});
            }
            out.push_back(t);
        }
    }
    return out;
}

TEST(StrokeJudge, AHandWithItsOwnProportionsAndSlantCountsAsRight) {
    // 15% wider or narrower, turned by about 4.5 degrees either way.
    std::mt19937 random(9);
    for (int i = 0; i < Model().LetterCount(); ++i) {
        const TLetterModel& letter = Model().Letter(i);
        for (double width : {0.85, 1.15})
            for (double turn : {-0.08, 0.08}) {
                const TJudgement j =
                    JudgeLetter(letter, Handwritten(InOwnProportions(letter, width, turn), random, 1.5, 1.0, 0, 0));
                EXPECT_TRUE(j.Right()) << letter.Name << " width " << width << " turn " << turn << ": " << Describe(j);
            }
    }
}

// A wobble of 4 pixels either way (a tenth of a small form's height) and a
// slant of 12 degrees, each form its own way: still right.
TEST(StrokeJudge, AShakyHandWithASlantStillCountsAsRight) {
    std::mt19937 random(11);
    for (int i = 0; i < Model().LetterCount(); ++i) {
        const TLetterModel& letter = Model().Letter(i);
        for (double slant : {-0.21, 0.21}) {
            std::vector<TStroke> strokes = Handwritten(Strokes(letter), random, 4.0 / kUnit, 1.0, 0, 0);
            for (TStroke& s : strokes)
                for (TPenPoint& p : s) p.X += slant * (100 - p.Y);
            const TJudgement j = JudgeLetter(letter, strokes);
            EXPECT_TRUE(j.Right()) << letter.Name << " slant " << slant << ": " << Describe(j);
        }
    }
}

// The small form first (sigma: its two small forms either way round) is
// the letter written in another order, not another letter: 4, said as order.
TEST(StrokeJudge, TheFormsInAnotherOrderCostOnePointAndAreSaidAsOrder) {
    std::mt19937 random(12);
    const struct {
        int letter;
        std::vector<int> order;
    } cases[] = {{0, {1, 0}}, {9, {1, 0}}, {23, {1, 0}}, {17, {0, 2, 1}}, {17, {2, 1, 0}}};
    for (const auto& c : cases) {
        const TLetterModel& letter = Model().Letter(c.letter);
        std::vector<TStroke> strokes;
        for (int f : c.order)
            for (const TStroke& s : letter.Forms[f].Strokes) strokes.push_back(s);
        const TJudgement j = JudgeLetter(letter, Handwritten(strokes, random, 1.0, 1.0, 0, 0));
        EXPECT_EQ(j.Mark, 4) << letter.Name << ": " << Describe(j);
        EXPECT_FALSE(j.FormsInOrder) << letter.Name;
        for (const TStrokeVerdict& v : j.Strokes) EXPECT_EQ(v.Result, TStrokeResult::srRight) << letter.Name;
    }
    // In the model's order it is said so.
    EXPECT_TRUE(JudgeLetter(Model().Letter(0), Strokes(Model().Letter(0))).FormsInOrder);
}

// A click (a press without a move) or a slip of a few pixels before, between
// or after the strokes changes nothing: the letter is judged as without it,
// its strokes keep their own numbers.
TEST(StrokeJudge, AClickIsNoStroke) {
    const TLetterModel& alpha = Model().Letter(0);
    const std::vector<TStroke> right = Strokes(alpha);
    const TStroke click{{60, 50}, {60, 50}}, slip{{60, 50}, {62, 52}};
    for (const TStroke& nothing : {click, slip})
        for (std::size_t at : {std::size_t{0}, std::size_t{2}, right.size()}) {
            std::vector<TStroke> strokes = right;
            strokes.insert(strokes.begin() + static_cast<long>(at), nothing);
            const TJudgement j = JudgeLetter(alpha, strokes);
            EXPECT_EQ(j.Mark, 5) << at << ": " << Describe(j);
            EXPECT_EQ(j.OfWritten(static_cast<int>(at)), nullptr) << at;
            EXPECT_EQ(j.Strokes.size(), right.size());
        }
    EXPECT_TRUE(TooShortToCount(slip));
    EXPECT_FALSE(TooShortToCount(TStroke{{60, 50}, {60, 55}}));
}

TEST(StrokeJudge, AReversedStrokeFailsAsTheWrongDirection) {
    std::mt19937 random(3);
    for (int i = 0; i < Model().LetterCount(); ++i) {
        const TLetterModel& letter = Model().Letter(i);
        const int count = letter.StrokeCount();
        for (int k = 0; k < count; ++k) {
            std::vector<TStroke> strokes = Handwritten(Strokes(letter), random, 2.0, 1.0, 0, 0);
            std::reverse(strokes[k].begin(), strokes[k].end());
            const TJudgement j = JudgeLetter(letter, strokes);
            EXPECT_FALSE(j.Right()) << letter.Name << " stroke " << k << ": " << Describe(j);
            ASSERT_NE(j.OfWritten(k), nullptr);
            EXPECT_EQ(j.OfWritten(k)->Result, TStrokeResult::srWrongDirection)
                << letter.Name << " stroke " << k << ": " << Describe(j);
        }
    }
}

TEST(StrokeJudge, TwoStrokesSwappedFailAsTheWrongOrder) {
    std::mt19937 random(4);
    for (int i = 0; i < Model().LetterCount(); ++i) {
        const TLetterModel& letter = Model().Letter(i);
        for (int f = 0; f < static_cast<int>(letter.Forms.size()); ++f)
            for (int k = 0; k + 1 < static_cast<int>(letter.Forms[f].Strokes.size()); ++k) {
                std::vector<TStroke> strokes = Handwritten(Strokes(letter), random, 2.0, 1.0, 0, 0);
                const int a = FirstOfForm(letter, f) + k;
                std::swap(strokes[a], strokes[a + 1]);
                const TJudgement j = JudgeLetter(letter, strokes);
                EXPECT_FALSE(j.Right()) << letter.Name << ": " << Describe(j);
                for (int w : {a, a + 1}) {
                    ASSERT_NE(j.OfWritten(w), nullptr);
                    EXPECT_EQ(j.OfWritten(w)->Result, TStrokeResult::srWrongOrder) << letter.Name << ": " << Describe(j);
                }
            }
    }
}

TEST(StrokeJudge, AStrokeLeftOutFailsAsMissing) {
    std::mt19937 random(5);
    for (int i = 0; i < Model().LetterCount(); ++i) {
        const TLetterModel& letter = Model().Letter(i);
        for (int f = 0; f < static_cast<int>(letter.Forms.size()); ++f)
            for (int k = 0; k < static_cast<int>(letter.Forms[f].Strokes.size()); ++k) {
                std::vector<TStroke> strokes = Handwritten(Strokes(letter), random, 2.0, 1.0, 0, 0);
                strokes.erase(strokes.begin() + FirstOfForm(letter, f) + k);
                const TJudgement j = JudgeLetter(letter, strokes);
                EXPECT_FALSE(j.Right()) << letter.Name << ": " << Describe(j);
                const bool named = std::any_of(j.Strokes.begin(), j.Strokes.end(), [&](const TStrokeVerdict& v) {
                    return v.Result == TStrokeResult::srMissing && v.Form == f && v.Model == k;
                });
                EXPECT_TRUE(named) << letter.Name << " form " << f << " stroke " << k << ": " << Describe(j);
            }
    }
}

TEST(StrokeJudge, AnotherLettersFormWithAsManyStrokesFailsAsTheWrongShape) {
    // Every form judged as every form of another letter with as many strokes.
    std::mt19937 random(6);
    int pairs = 0;
    for (int a = 0; a < Model().LetterCount(); ++a)
        for (const TLetterForm& written : Model().Letter(a).Forms)
            for (int b = 0; b < Model().LetterCount(); ++b)
                for (const TLetterForm& asked : Model().Letter(b).Forms) {
                    if (a == b || written.Strokes.size() != asked.Strokes.size()) continue;
                    ++pairs;
                    const TLetterModel model{b, Model().Letter(b).Name, {asked}};
                    const TJudgement j = JudgeLetter(model, Handwritten(written.Strokes, random, 1.0, 1.0, 0, 0));
                    const bool shape = std::any_of(j.Strokes.begin(), j.Strokes.end(), [](const TStrokeVerdict& v) {
                        return v.Result == TStrokeResult::srWrongShape;
                    });
                    EXPECT_FALSE(j.Right()) << Model().Letter(a).Name << " as " << model.Name << ": " << Describe(j);
                    EXPECT_TRUE(shape) << Model().Letter(a).Name << " as " << model.Name << ": " << Describe(j);
                }
    EXPECT_GT(pairs, 0);
}

TEST(StrokeJudge, AnExtraStrokeFails) {
    const TLetterModel& iota = Model().Letter(8);
    std::vector<TStroke> strokes = Strokes(iota);
    strokes.insert(strokes.begin() + 1, TStroke{{40, 40}, {60, 90}});
    const TJudgement j = JudgeLetter(iota, strokes);
    EXPECT_FALSE(j.Right()) << Describe(j);
    ASSERT_NE(j.OfWritten(1), nullptr);
    EXPECT_EQ(j.OfWritten(1)->Result, TStrokeResult::srExtra) << Describe(j);
}

TEST(StrokeJudge, TheSameStrokesAnywhereOnThePanelGetTheSameJudgement) {
    std::mt19937 random(8);
    for (int i : {0, 7, 17, 23}) {
        const TLetterModel& letter = Model().Letter(i);
        std::vector<TStroke> right = Handwritten(Strokes(letter), random, 2.5, 0.7, 0, 0);
        std::vector<TStroke> reversed = right;
        std::reverse(reversed[1].begin(), reversed[1].end());
        for (const auto& strokes : {right, reversed}) {
            const TJudgement here = JudgeLetter(letter, strokes);
            for (auto [dx, dy] : {std::pair{-30.0, -20.0}, {25.0, 30.0}, {0.5, -7.25}, {60.0, 0.0}}) {
                const TJudgement there = JudgeLetter(letter, Moved(strokes, dx, dy));
                EXPECT_EQ(there.Mark, here.Mark) << letter.Name;
                EXPECT_EQ(Describe(there), Describe(here)) << letter.Name;
            }
        }
    }
}

}  // namespace
