/*
 * Runs tweens for a counted number of frames and checks the driven value partway and at the end. A
 * frame stands for 1/60 s, so Frames(30) is half of a one-second tween and Frames(60) all of it.
 * Midpoints are compared with a tolerance or a bound, while final values written straight to their
 * target are compared exactly, because a finishing tween must land on its target without rounding
 * drift.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "TweenTestSupport.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"

namespace {

using engine::Ease;
using engine::TweenHandle;
using engine::Tweens;
using tweentest::ExpectVec3Near;

// What each kind of tween drives: positions, scales, punches, colours, plain values, delayed
// calls.
class TweenKindsTest : public tweentest::TweenFixture {};

TEST_F(TweenKindsTest, MoveProgressFollowsItsEaseAndEndsExactly) {
    // Fractions are the curves at t = 0.5: in quad gives 0.5 * 0.5 = 0.25, out quad 1 - 0.25 =
    // 0.75, and in-out cubic is symmetric, so it passes through 0.5.
    struct Case {
        const char* name;
        Ease ease;
        float expectedAtHalf;  // fraction of the way at 0.5 s of 1 s
    } cases[] = {
        {"linear", Ease::LINEAR, 0.5f},
        {"in quad", Ease::IN_QUAD, 0.25f},
        {"out quad", Ease::OUT_QUAD, 0.75f},
        {"in-out cubic", Ease::IN_OUT_CUBIC, 0.5f},
    };
    const glm::vec3 start(1.0f, 0.0f, -2.0f);
    // 4.3 and 7.1 have no exact float form, so start + (end - start) may round off target; the
    // exact check at the end holds only if the tween lands on end itself.
    const glm::vec3 end(4.3f, 0.0f, 7.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one object, so each must put it back where the previous move began.
        object.transform.SetPosition(start);
        int completions = 0;
        const TweenHandle tween =
            Tweens::Move(object, end, 1.0f).SetEase(c.ease).OnComplete([&] { ++completions; });
        Frames(30);
        ExpectVec3Near(object.transform.GetPosition(), start + (end - start) * c.expectedAtHalf);
        EXPECT_TRUE(tween.IsActive());
        // This makes 59 frames, one short of the full second, so the tween must still be running
        // and its callback not yet called.
        Frames(29);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(object.transform.GetPosition(), end);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(completions, 1);
        // Frames after the end show that a finished tween neither completes a second time nor
        // moves the object again.
        Frames(10);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(object.transform.GetPosition(), end);
    }
}

TEST_F(TweenKindsTest, MoveDrivesTheWorldPositionAndMoveLocalTheLocalOne) {
    engine::GameObject& parent = world.CreateObject("parent");
    parent.transform.LocalPosition = glm::vec3(10.0f, 0.0f, 0.0f);
    engine::GameObject& child = world.CreateObject("child", &parent);
    engine::GameObject& other = world.CreateObject("other", &parent);

    // With the parent at x = 10, world x 12 means local x 2 for child, and local x 1 means world x
    // 11 for other.
    Tweens::Move(child, glm::vec3(12.0f, 0.0f, 3.0f), 0.5f);
    Tweens::MoveLocal(other, glm::vec3(1.0f, 2.0f, 3.0f), 0.5f);
    Frames(30);
    ExpectVec3Near(child.transform.GetPosition(), glm::vec3(12.0f, 0.0f, 3.0f));
    ExpectVec3Near(child.transform.LocalPosition, glm::vec3(2.0f, 0.0f, 3.0f));
    EXPECT_EQ(other.transform.LocalPosition, glm::vec3(1.0f, 2.0f, 3.0f));
    ExpectVec3Near(other.transform.GetPosition(), glm::vec3(11.0f, 2.0f, 3.0f));
}

TEST_F(TweenKindsTest, ScaleEndsOnTheUniformOrVectorScale) {
    engine::GameObject& other = world.CreateObject("other");
    Tweens::Scale(object, 4.0f, 0.6f).SetEase(Ease::OUT_BACK);
    Tweens::Scale(other, glm::vec3(1.0f, 2.0f, 3.0f), 0.6f);
    // Half of 0.6 s is 18 frames. Only bounds are checked here, because OUT_BACK overshoots before
    // it settles and the other tween uses the default ease.
    Frames(18);
    EXPECT_GT(object.transform.LocalScale.x, 1.0f);
    EXPECT_LT(other.transform.LocalScale.z, 3.0f);
    Frames(18);
    EXPECT_EQ(object.transform.LocalScale, glm::vec3(4.0f));
    EXPECT_EQ(other.transform.LocalScale, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(TweenKindsTest, PunchScaleSwingsAroundTheStartAndReturnsToItExactly) {
    object.transform.LocalScale = glm::vec3(2.0f);
    const TweenHandle punch = Tweens::PunchScale(object, glm::vec3(2.0f), 1.0f, 2, 1.0f);
    float highest = 0.0f;
    // 59 of the 60 frames run here, so the punch must be active after each one; the last frame,
    // below, ends it and restores the scale.
    for (int frame = 0; frame < 59; ++frame) {
        Frames(1);
        highest = std::max(highest, object.transform.LocalScale.x);
        EXPECT_TRUE(punch.IsActive());
    }
    // The peak is 2 + 2 = 4. A frame may fall just beside it, hence the 0.01 slack, while the
    // bound below allows only float rounding above it.
    EXPECT_NEAR(highest, 4.0f, 0.01f);  // start + punch at the first swing's end
    EXPECT_LE(highest, 4.0f + 1e-5f);
    Frames(1);
    EXPECT_EQ(object.transform.LocalScale, glm::vec3(2.0f));
    EXPECT_FALSE(punch.IsActive());
}

TEST_F(TweenKindsTest, PunchElasticityControlsTheSwingsBack) {
    struct Case {
        const char* name;
        float elasticity;
        bool crossesStart;
    } cases[] = {
        {"no elasticity stays on the punch side", 0.0f, false},
        {"full elasticity swings past the start", 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 start(0.0f, 5.0f, 0.0f);
        object.transform.LocalPosition = start;
        Tweens::PunchPosition(object, glm::vec3(0.0f, 30.0f, 0.0f), 1.0f, 10, c.elasticity)
            .SetEase(Ease::IN_BACK);
        // Starting from the resting height means lowest changes only if the object really goes
        // below it.
        float lowest = start.y;
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            // The punch has no x part, so x must stay exactly at zero throughout.
            EXPECT_EQ(object.transform.LocalPosition.x, 0.0f);
            lowest = std::min(lowest, object.transform.LocalPosition.y);
        }
        // IN_BACK dips a little below each swing's start; the swings back reach well below.
        EXPECT_EQ(lowest < start.y - 5.0f, c.crossesStart);
        // Whatever the elasticity, the object must come back to exactly where it started, which a
        // leftover offset would break.
        EXPECT_EQ(object.transform.LocalPosition, start);
    }
}

TEST_F(TweenKindsTest, ColourAndFadeTweens) {
    glm::vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
    glm::vec4 faded(0.2f, 0.4f, 0.6f, 1.0f);
    Tweens::Color([&] { return colour; }, [&](const glm::vec4& c) { colour = c; },
                  glm::vec4(0.0f, 1.0f, 0.0f, 0.5f), 0.5f)
        .SetEase(Ease::LINEAR);
    Tweens::Fade([&] { return faded; }, [&](const glm::vec4& c) { faded = c; }, 0.0f, 0.5f)
        .SetEase(Ease::LINEAR);
    // 15 frames are half of 0.5 s: red falls from 1 to 0.5, green rises from 0 to 0.5, and alpha
    // goes from 1 towards 0.5, reaching 0.75.
    Frames(15);
    EXPECT_NEAR(colour.r, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.g, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.75f, 1e-4f);
    EXPECT_NEAR(faded.a, 0.5f, 1e-4f);
    // A fade that wrote back a colour remembered from its start would restore red to 0.2 and fail
    // the last check.
    faded.r = 0.9f;  // the fade keeps whatever colour it finds
    Frames(15);
    EXPECT_EQ(colour, glm::vec4(0.0f, 1.0f, 0.0f, 0.5f));
    EXPECT_EQ(faded, glm::vec4(0.9f, 0.4f, 0.6f, 0.0f));
}

TEST_F(TweenKindsTest, ValueTweensHandEachValueToTheirSetter) {
    glm::vec3 vector(0.0f);
    glm::vec2 anchored(0.0f);
    float fromGetter = 2.0f;
    // Components run in different directions but meet halfway: x rises from 1 to 3, y stays at 2
    // and z falls from 3 to 1, so all are 2 after 30 frames.
    Tweens::Value(glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(3.0f, 2.0f, 1.0f), 1.0f,
                  [&](const glm::vec3& v) { vector = v; })
        .SetEase(Ease::LINEAR);
    Tweens::Value(glm::vec2(100.0f, 0.0f), glm::vec2(300.0f, 50.0f), 1.0f, [&](const glm::vec2& v) {
        anchored = v;
    }).SetEase(Ease::LINEAR);
    // To is given no start value; it has to come from the getter, so 2 towards 4 reads 3 at the
    // midpoint.
    Tweens::To([&] { return fromGetter; }, [&](float v) { fromGetter = v; }, 4.0f, 1.0f)
        .SetEase(Ease::LINEAR);
    Frames(30);
    ExpectVec3Near(vector, glm::vec3(2.0f, 2.0f, 2.0f));
    EXPECT_NEAR(anchored.x, 200.0f, 1e-3f);
    EXPECT_NEAR(anchored.y, 25.0f, 1e-3f);
    EXPECT_NEAR(fromGetter, 3.0f, 1e-4f);
    Frames(30);
    EXPECT_EQ(vector, glm::vec3(3.0f, 2.0f, 1.0f));
    EXPECT_EQ(anchored, glm::vec2(300.0f, 50.0f));
    EXPECT_EQ(fromGetter, 4.0f);
}

TEST_F(TweenKindsTest, DelayedCallRunsOnceAfterItsTime) {
    int calls = 0;
    // A negative time cannot be mistaken for a real call time, so the check below fails if the
    // callback never stores one.
    double calledAt = -1.0;
    const TweenHandle call = Tweens::DelayedCall(0.5f, [&] {
        ++calls;
        calledAt = Now();
    });
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt, 0.5, 1e-4);
    EXPECT_FALSE(call.IsActive());
    // Another full second shows that the call does not repeat.
    Frames(60);
    EXPECT_EQ(calls, 1);

    int cancelled = 0;
    const TweenHandle killed = Tweens::DelayedCall(0.5f, [&] { ++cancelled; });
    // Ten frames is well before the 30 at which the call falls due, so the kill must stop it from
    // ever running.
    Frames(10);
    killed.Kill();
    Frames(60);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(TweenKindsTest, RealTimeDelayedCallIgnoresTheTimeScale) {
    // A zero scale stops game time, so the first call never gets nearer to its 0.9 s, while the
    // real-time one falls due on frame 54 (0.9 * 60).
    world.GetTime().TimeScale = 0.0f;
    int gameCalls = 0;
    int realCalls = 0;
    Tweens::DelayedCall(0.9f, [&] { ++gameCalls; });
    Tweens::DelayedCall(0.9f, [&] { ++realCalls; }).SetRealTime();
    Frames(54);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
}

}  // namespace
