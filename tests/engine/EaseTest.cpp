/*
 * Checks the easing curves numerically, by calling EvaluateEase with one ease and one progress
 * value at a time. A shared table of eases drives the end-point test, while the other tests pick
 * the eases whose shape they pin down: known values, in/out symmetry and overshoot. The calls
 * share no state, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Ease.h"

namespace {

using engine::Ease;

// The end-point test sees only the eases listed here, so a new ease has to be added by hand to be
// covered.
constexpr Ease kAllEases[] = {
    Ease::LINEAR,         Ease::IN_SINE,      Ease::OUT_SINE,    Ease::IN_OUT_SINE,
    Ease::IN_QUAD,        Ease::OUT_QUAD,     Ease::IN_OUT_QUAD, Ease::IN_CUBIC,
    Ease::OUT_CUBIC,      Ease::IN_OUT_CUBIC, Ease::IN_QUART,    Ease::OUT_QUART,
    Ease::IN_OUT_QUART,   Ease::IN_EXPO,      Ease::OUT_EXPO,    Ease::IN_OUT_EXPO,
    Ease::IN_CIRC,        Ease::OUT_CIRC,     Ease::IN_OUT_CIRC, Ease::IN_BACK,
    Ease::OUT_BACK,       Ease::IN_OUT_BACK,  Ease::IN_ELASTIC,  Ease::OUT_ELASTIC,
    Ease::IN_OUT_ELASTIC, Ease::IN_BOUNCE,    Ease::OUT_BOUNCE,  Ease::IN_OUT_BOUNCE,
};

// The comparisons at and beyond the ends are exact, not approximate: progress -0.5 must give
// precisely 0 and 1.5 precisely 1, even for the back and elastic eases, which leave the 0 to 1
// range in between.
TEST(EaseTest, EndPointsAreExactAndOutOfRangeProgressIsClamped) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(engine::EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::EvaluateEase(ease, 1.0f), 1.0f);
        EXPECT_EQ(engine::EvaluateEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(engine::EvaluateEase(ease, 1.5f), 1.0f);
        // Just inside the ends the curve is already close to them (no jump at the end points;
        // the circular eases are the steepest there).
        EXPECT_NEAR(engine::EvaluateEase(ease, 1e-4f), 0.0f, 0.02f);
        // A circular ease-in is 1 - sqrt(1 - t * t), which at t = 0.9999 is about 0.986. That is
        // 0.014 short of 1, so a tolerance of 0.01 would fail here.
        EXPECT_NEAR(engine::EvaluateEase(ease, 1.0f - 1e-4f), 1.0f, 0.02f);
    }
}

// The expected values follow from the formulas. In-out quad is 2 * t * t in its first half, so
// 0.25 gives 0.125, and the second half mirrors it, so 0.75 gives 0.875. In sine at 0.5 is 1 -
// cos(pi / 4), or 0.29289.
TEST(EaseTest, ValuesInsideTheRangeFollowTheirCurves) {
    struct Case {
        const char* name;
        Ease ease;
        float progress;
        float expected;
    } cases[] = {
        {"linear", Ease::LINEAR, 0.3f, 0.3f},
        {"in quad", Ease::IN_QUAD, 0.5f, 0.25f},
        {"out quad", Ease::OUT_QUAD, 0.5f, 0.75f},
        {"in-out quad first half", Ease::IN_OUT_QUAD, 0.25f, 0.125f},
        {"in-out quad second half", Ease::IN_OUT_QUAD, 0.75f, 0.875f},
        {"in cubic", Ease::IN_CUBIC, 0.5f, 0.125f},
        {"out cubic", Ease::OUT_CUBIC, 0.5f, 0.875f},
        {"in-out cubic", Ease::IN_OUT_CUBIC, 0.25f, 0.0625f},
        {"in-out back middle", Ease::IN_OUT_BACK, 0.5f, 0.5f},
        {"in-out elastic middle", Ease::IN_OUT_ELASTIC, 0.5f, 0.5f},
        {"in sine", Ease::IN_SINE, 0.5f, 0.29289322f},
        {"out bounce first landing", Ease::OUT_BOUNCE, 1.0f / 2.75f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(engine::EvaluateEase(c.ease, c.progress), c.expected, 1e-5f);
    }
}

// An ease-in must equal its ease-out turned by half a turn: in(t) = 1 - out(1 - t). For quad at t
// = 0.25, in gives 0.0625 and out(0.75) gives 0.9375, which add up to 1.
TEST(EaseTest, InIsOutPlayedBackwards) {
    struct Pair {
        const char* name;
        Ease in;
        Ease out;
    } pairs[] = {
        {"sine", Ease::IN_SINE, Ease::OUT_SINE},
        {"quad", Ease::IN_QUAD, Ease::OUT_QUAD},
        {"cubic", Ease::IN_CUBIC, Ease::OUT_CUBIC},
        {"quart", Ease::IN_QUART, Ease::OUT_QUART},
        {"expo", Ease::IN_EXPO, Ease::OUT_EXPO},
        {"circ", Ease::IN_CIRC, Ease::OUT_CIRC},
        {"back", Ease::IN_BACK, Ease::OUT_BACK},
        {"elastic", Ease::IN_ELASTIC, Ease::OUT_ELASTIC},
        {"bounce", Ease::IN_BOUNCE, Ease::OUT_BOUNCE},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        // Starting at 0.05 keeps the samples, up to about 0.95, off the clamped end points.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(engine::EvaluateEase(p.in, t), 1.0f - engine::EvaluateEase(p.out, 1.0f - t),
                        1e-4f);
        }
    }
}

TEST(EaseTest, BackAndElasticOvershoot) {
    // Each extreme starts at the opposite end of the normal range, so a value below 0 or above 1
    // can only come from a sampled point of the curve.
    float lowestIn = 1.0f;
    float highestOut = 0.0f;
    float lowestElastic = 1.0f;
    float highestElastic = 0.0f;
    for (float t = 0.01f; t < 1.0f; t += 0.01f) {
        lowestIn = std::min(lowestIn, engine::EvaluateEase(Ease::IN_BACK, t));
        highestOut = std::max(highestOut, engine::EvaluateEase(Ease::OUT_BACK, t));
        lowestElastic = std::min(lowestElastic, engine::EvaluateEase(Ease::IN_ELASTIC, t));
        highestElastic = std::max(highestElastic, engine::EvaluateEase(Ease::OUT_ELASTIC, t));
    }
    // The back eases overshoot by about 10 %.
    EXPECT_NEAR(lowestIn, -0.1f, 0.01f);
    EXPECT_NEAR(highestOut, 1.1f, 0.01f);
    // For the elastic eases only a minimum overshoot of 5 % is required, not an exact peak.
    EXPECT_LT(lowestElastic, -0.05f);
    EXPECT_GT(highestElastic, 1.05f);
}

}  // namespace
