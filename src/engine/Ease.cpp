/*
 * Turns a tween's linear progress into an eased value. EvaluateEase settles the end points itself
 * and passes on only progress strictly between 0 and 1, so the formulas in Evaluate never see
 * input outside that range. Evaluate works in double and picks one closed formula per ease; the
 * result is narrowed to float at the very end. No state is kept, so the same ease and progress
 * give the same value whatever was asked before.
 */
#include "engine/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kBack = 1.70158;             // overshoot of the back eases (about 10 %)
constexpr double kBackInOut = kBack * 1.525;  // the same overshoot for each half of IN_OUT_BACK
// Radians per unit of the sine's argument. The OUT and IN formulas feed it t * 10, so a full swing
// takes 3 units, or 0.3 of the progress.
constexpr double kElasticPeriod = 2.0 * std::numbers::pi / 3.0;
// Here the argument grows by 20 * t, so a full swing takes 4.5 / 20 = 0.225 of the progress.
constexpr double kElasticInOutPeriod = 2.0 * std::numbers::pi / 4.5;

// Four parabolas of equal curvature, each lifted so that it meets its neighbour at exactly 1. As n
// is d squared, the first reaches 1 at t = 1 / d; the second spans 0.5 / d either side of its low
// point, so it climbs 0.25 from 0.75 back to 1.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) {
        return n * t * t;
    }
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Needs t within [0, 1]: beyond it the circular eases would take the root of a negative number.
double Evaluate(Ease ease, double t) {
    using std::cos;
    using std::pow;
    using std::sin;
    using std::sqrt;
    constexpr double pi = std::numbers::pi;
    switch (ease) {
        case Ease::LINEAR:
            return t;
        case Ease::IN_SINE:
            return 1.0 - cos(t * pi / 2.0);
        case Ease::OUT_SINE:
            return sin(t * pi / 2.0);
        case Ease::IN_OUT_SINE:
            return -(cos(pi * t) - 1.0) / 2.0;
        case Ease::IN_QUAD:
            return t * t;
        case Ease::OUT_QUAD:
            return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::IN_OUT_QUAD:
            // Both halves give 0.5 at the middle and mirror each other: t = 0.25 gives 0.125 and t
            // = 0.75 gives 0.875.
            return t < 0.5 ? 2.0 * t * t : 1.0 - pow(-2.0 * t + 2.0, 2.0) / 2.0;
        case Ease::IN_CUBIC:
            return t * t * t;
        case Ease::OUT_CUBIC:
            return 1.0 - pow(1.0 - t, 3.0);
        case Ease::IN_OUT_CUBIC:
            return t < 0.5 ? 4.0 * t * t * t : 1.0 - pow(-2.0 * t + 2.0, 3.0) / 2.0;
        case Ease::IN_QUART:
            return t * t * t * t;
        case Ease::OUT_QUART:
            return 1.0 - pow(1.0 - t, 4.0);
        case Ease::IN_OUT_QUART:
            return t < 0.5 ? 8.0 * pow(t, 4.0) : 1.0 - pow(-2.0 * t + 2.0, 4.0) / 2.0;
        case Ease::IN_EXPO:
            // At t = 0 this would be 1/1024 rather than 0, which is why the caller pins the ends.
            return pow(2.0, 10.0 * t - 10.0);
        case Ease::OUT_EXPO:
            return 1.0 - pow(2.0, -10.0 * t);
        case Ease::IN_OUT_EXPO:
            return t < 0.5 ? pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::IN_CIRC:
            return 1.0 - sqrt(1.0 - t * t);
        case Ease::OUT_CIRC:
            return sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::IN_OUT_CIRC:
            return t < 0.5 ? (1.0 - sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (sqrt(1.0 - pow(-2.0 * t + 2.0, 2.0)) + 1.0) / 2.0;
        case Ease::IN_BACK:
            // Negative until t reaches kBack / (kBack + 1), about 0.63; that dip is the overshoot.
            return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OUT_BACK:
            return 1.0 + (kBack + 1.0) * pow(t - 1.0, 3.0) + kBack * pow(t - 1.0, 2.0);
        case Ease::IN_OUT_BACK:
            return t < 0.5 ? (pow(2.0 * t, 2.0) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut)) / 2.0
                           : (pow(2.0 * t - 2.0, 2.0) *
                                  ((kBackInOut + 1.0) * (t * 2.0 - 2.0) + kBackInOut) +
                              2.0) /
                                 2.0;
        case Ease::IN_ELASTIC:
            return -pow(2.0, 10.0 * t - 10.0) * sin((t * 10.0 - 10.75) * kElasticPeriod);
        case Ease::OUT_ELASTIC:
            return pow(2.0, -10.0 * t) * sin((t * 10.0 - 0.75) * kElasticPeriod) + 1.0;
        case Ease::IN_OUT_ELASTIC:
            return t < 0.5 ? -(pow(2.0, 20.0 * t - 10.0) *
                               sin((20.0 * t - 11.125) * kElasticInOutPeriod)) /
                                 2.0
                           : (pow(2.0, -20.0 * t + 10.0) *
                              sin((20.0 * t - 11.125) * kElasticInOutPeriod)) /
                                     2.0 +
                                 1.0;
        case Ease::IN_BOUNCE:
            return 1.0 - OutBounce(1.0 - t);
        case Ease::OUT_BOUNCE:
            return OutBounce(t);
        case Ease::IN_OUT_BOUNCE:
            // Each half runs a whole bounce at double speed and half height: t = 0.25 takes
            // OutBounce(0.5) = 0.765625 and gives about 0.117.
            return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0
                           : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached only by a value that is none of the enumerators, which then behaves as LINEAR.
    return t;
}

}  // namespace

float EvaluateEase(Ease ease, float progress) {
    // The formulas meet 0 and 1 only up to rounding (and the exponential ones never quite do), so
    // the end points are pinned: a finished tween sits exactly on its end value.
    if (!(progress > 0.0f)) {
        // The negated comparison also sends NaN here, so it gives 0.
        return 0.0f;
    }
    if (progress >= 1.0f) {
        return 1.0f;
    }
    return static_cast<float>(Evaluate(ease, static_cast<double>(progress)));
}

}  // namespace engine
