/*
 * Review turns a memory state and a grade into the next state. NextDs gives the new difficulty and
 * stability, and ApplySteps either keeps a new, learning or relearning item on a same-day step or
 * graduates it with NextInterval's days. Review-state items answered Hard, Good or Easy skip the
 * steps and get intervals forced into order. The constructor derives the curve constants once, and
 * results pass through the same 8-decimal half-up rounding.
 */
#include "practice/Fsrs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace practice {

namespace chr = std::chrono;

namespace {

constexpr double kLeastStability = 1e-3;
constexpr double kMostStability = 36500;
constexpr int kMinutesADay = 1440;

// The nearest integer, halves up (as the reference rounds).
double RoundHalfUp(double x) {
    double r = std::ceil(x);
    // ceil overshoots by more than a half only when the fraction is below .5: 2.4 gives 3 then 2,
    // 2.5 stays 3, and -2.5 gives -2.
    if (r - 0.5 > x) r -= 1.0;
    return r;
}
double Round8(double x) { return RoundHalfUp(x * 1e8) / 1e8; }
double Clamp(double value, double least, double most) { return std::min(std::max(value, least), most); }

}  // namespace

const char* CardStateName(TCardState state) {
    static const char* const names[] = {"new", "learning", "review", "relearning"};
    return names[static_cast<int>(state)];
}

TFsrs::TFsrs(TFsrsParameters parameters) : p_(std::move(parameters)) {
    if (p_.requestRetention <= 0 || p_.requestRetention > 1)
        throw std::invalid_argument("the requested retention must be above 0 and at most 1");
    decay_ = -p_.w[20];
    // factor_ makes ForgettingCurve(s, s) equal 0.9: (1 + factor_)^decay_ is 0.9, so stability is
    // the days to 90% recall.
    factor_ = Round8(std::exp(std::pow(decay_, -1.0) * std::log(0.9)) - 1);
    // With retention 0.9 the numerator equals factor_ before rounding, so the modifier is about 1
    // and intervals are about the stability; 0.95 gives about 0.4 and shorter intervals.
    intervalModifier_ = Round8((std::pow(p_.requestRetention, 1 / decay_) - 1) / factor_);
    const auto& w = p_.w;
    easyInitDifficulty_ = InitDifficulty(4);
    expW8_ = std::exp(w[8]);
    lapseFloorDivisor_ = std::exp(w[17] * w[18]);
    for (int g = FirstGrade; g <= LastGrade; ++g) shortTermGrowth_[g] = std::exp(w[17] * (g - 3 + w[18]));
}

double TFsrs::ForgettingCurve(double elapsedDays, double stability) const {
    return Round8(std::pow(1 + factor_ * elapsedDays / stability, decay_));
}

double TFsrs::InitDifficulty(int grade) const {
    const auto& w = p_.w;
    // Again gives w[4] itself, since e^0 is 1; higher grades subtract more, so Easy starts
    // easiest.
    return Round8(w[4] - std::exp((grade - 1) * w[5]) + 1);
}

int TFsrs::NextInterval(double stability) const {
    // Rounded half up, then kept in 1..maximumInterval: a stability of 0.3 still gives one day.
    return static_cast<int>(std::min(std::max(1.0, RoundHalfUp(stability * intervalModifier_)),
                                     static_cast<double>(p_.maximumInterval)));
}

double TFsrs::NextDifficulty(double d, int g) const {
    const auto& w = p_.w;
    // Difficulty moves less the nearer it is to 10, and reverts a little to an Easy first answer's.
    const double nextD = d + Round8(-w[6] * (g - 3) * (10 - d) / 9);
    // In the line above Good adds nothing, since g - 3 is 0, while Again raises d and Easy lowers
    // it; the pulled value is then kept in 1..10.
    return Clamp(Round8(w[7] * easyInitDifficulty_ + (1 - w[7]) * nextD), 1, 10);
}

double TFsrs::RecallGrowth(double d, double s, double r) const {
    const auto& w = p_.w;
    // Growth shrinks as difficulty nears 11 or stability rises, and is zero when r is 1, so the
    // lower recall has fallen before a right answer, the more it grows.
    return expW8_ * (11 - d) * std::pow(s, -w[9]) * (std::exp((1 - r) * w[10]) - 1);
}

double TFsrs::RecallStability(double s, double growth, int g) const {
    const auto& w = p_.w;
    const double hardPenalty = g == 2 ? w[15] : 1;
    const double easyBonus = g == 4 ? w[16] : 1;
    return Round8(Clamp(s * (1 + growth * hardPenalty * easyBonus), kLeastStability, kMostStability));
}

TFsrs::TDs TFsrs::NextDs(const TMemoryState& from, int t, int g) const {
    const auto& w = p_.w;
    const double d = from.difficulty, s = from.stability;
    // Zero difficulty and stability mark a first answer: stability is the grade's own starting
    // weight w[g-1], at least 0.1 days.
    if (d == 0 && s == 0) return {Clamp(InitDifficulty(g), 1, 10), std::max(w[g - 1], 0.1)};
    double nextS;
    if (t == 0) {
        // Again the same day: the short-term change, never a loss for a right answer.
        const double sinc = std::pow(s, -w[19]) * shortTermGrowth_[g];
        // Again may shrink stability here; Hard, Good and Easy take a factor of at least 1.
        nextS = Round8(Clamp(s * (g >= 2 ? std::max(sinc, 1.0) : sinc), kLeastStability, kMostStability));
    } else if (g == 1) {
        const double r = ForgettingCurve(t, s);
        const double afterLapse = Round8(Clamp(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) *
                                                   std::exp((1 - r) * w[14]),
                                               kLeastStability, kMostStability));
        // After a lapse, stability is the smaller of the lapse formula and s divided by
        // e^(w17*w18), never below 0.001.
        nextS = Clamp(Round8(s / lapseFloorDivisor_), kLeastStability, afterLapse);
    } else {
        nextS = RecallStability(s, RecallGrowth(d, s, ForgettingCurve(t, s)), g);
    }
    return {NextDifficulty(d, g), nextS};
}

void TFsrs::ApplySteps(const TMemoryState& from, TMemoryState& next, int g, TCardState toState,
                       TInstant now) const {
    // A review-state item missed uses the relearning steps too.
    const bool relearning = from.state == TCardState::csRelearning || from.state == TCardState::csReview;
    const std::vector<int>& steps = relearning ? p_.relearningSteps : p_.learningSteps;
    const int count = static_cast<int>(steps.size());
    const int step = from.learningStep;
    double minutes = 0;
    int nextStep = 0;
    // A step at or past the end of the list gives no minutes, so the item graduates below.
    if (count > 0 && step < count) {
        if (from.state == TCardState::csReview) {
            if (g == 1) minutes = steps[std::max(0, step)];
        } else if (g == 1) {
            minutes = steps[0];
        } else if (g == 2) {
            // Hard repeats the current step with a longer wait: default learning steps give
            // (1+10)/2 = 5.5, rounded to 6 minutes; the single relearning step gives 15.
            minutes = RoundHalfUp(count == 1 ? steps[0] * 1.5 : (steps[0] + steps[1]) / 2.0);
            nextStep = step;
        } else if (g == 3 && step + 1 < count && steps[step + 1] != 0) {
            minutes = steps[step + 1];
            nextStep = step + 1;
        }
    }
    minutes = std::max(0.0, minutes);
    if (minutes > 0 && minutes < kMinutesADay) {
        next.learningStep = nextStep;
        next.scheduledDays = 0;
        next.state = toState;
        next.due = now + chr::minutes(static_cast<long>(minutes));
        return;
    }
    next.state = TCardState::csReview;
    // A step of a day or more graduates the item but keeps the step's exact due time, counting its
    // whole days.
    if (minutes >= kMinutesADay) {
        next.learningStep = nextStep;
        next.due = now + chr::minutes(static_cast<long>(minutes));
        next.scheduledDays = static_cast<int>(minutes) / kMinutesADay;
    } else {
        next.learningStep = 0;
        next.scheduledDays = NextInterval(next.stability);
        next.due = now + chr::days(next.scheduledDays);
    }
}

TMemoryState TFsrs::Review(const TMemoryState& from, TInstant now, TGrade grade) const {
    const int g = static_cast<int>(grade);
    if (g < FirstGrade || g > LastGrade) throw std::invalid_argument("a grade is 1 to 4");
    // Days by the UTC calendar: an answer after midnight is another day, however short the gap.
    const int t = from.state == TCardState::csNew
                      ? 0
                      : std::max(0, static_cast<int>((chr::floor<chr::days>(now) -
                                                      chr::floor<chr::days>(from.lastReview)).count()));
    TMemoryState next = from;
    next.lastReview = now;
    next.reps += 1;
    if (from.state != TCardState::csReview) {
        const TDs ds = NextDs(from, t, g);
        next.difficulty = ds.difficulty;
        next.stability = ds.stability;
        ApplySteps(from, next, g,
                   from.state == TCardState::csNew ? TCardState::csLearning : from.state, now);
        return next;
    }
    if (g == 1) {
        const TDs ds = NextDs(from, t, g);
        next.difficulty = ds.difficulty;
        next.stability = ds.stability;
        ApplySteps(from, next, g, TCardState::csRelearning, now);
        next.lapses += 1;
        return next;
    }
    // Hard, Good and Easy keep their order: each is asked at least a day after the one before. Only the
    // stabilities an answer's interval depends on are worked out.
    double hardS = 0, goodS = 0, easyS = 0;
    if (t == 0) {
        hardS = NextDs(from, t, 2).stability;
        goodS = NextDs(from, t, 3).stability;
        if (g == 4) easyS = NextDs(from, t, 4).stability;
    } else {
        const double growth = RecallGrowth(from.difficulty, from.stability, ForgettingCurve(t, from.stability));
        hardS = RecallStability(from.stability, growth, 2);
        goodS = RecallStability(from.stability, growth, 3);
        if (g == 4) easyS = RecallStability(from.stability, growth, 4);
    }
    int hardDays = NextInterval(hardS);
    int goodDays = NextInterval(goodS);
    // Example: Hard 5 and Good 4 days become Hard 4 and Good 5; Easy then gets at least Good + 1.
    hardDays = std::min(hardDays, goodDays);
    goodDays = std::max(goodDays, hardDays + 1);
    next.difficulty = NextDifficulty(from.difficulty, g);
    next.stability = g == 2 ? hardS : g == 3 ? goodS : easyS;
    next.state = TCardState::csReview;
    next.learningStep = 0;
    next.scheduledDays = g == 2 ? hardDays : g == 3 ? goodDays : std::max(NextInterval(easyS), goodDays + 1);
    next.due = now + chr::days(next.scheduledDays);
    return next;
}

double TFsrs::Retrievability(const TMemoryState& state, TInstant now) const {
    if (state.state == TCardState::csNew) return 0;
    // Unlike Review's calendar days, this counts whole 24-hour periods: answered at 23:00 and
    // asked at 01:00 the next day gives 0 here but t = 1 in Review.
    const auto days = std::max(0L, static_cast<long>(chr::floor<chr::days>(now - state.lastReview).count()));
    return ForgettingCurve(static_cast<double>(days), Round8(state.stability));
}

}  // namespace practice
