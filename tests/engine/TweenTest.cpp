#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace {

using engine::Ease;
using engine::TweenHandle;
using engine::Tweens;

constexpr float kFrame = 1.0f / 60.0f;

// ---------------------------------------------------------------------------------------------
// Tweens

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : object(world.CreateObject("slime")) { engine::Log::SetConsoleEnabled(false); }
    ~TweenTest() override { engine::Log::SetConsoleEnabled(true); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kFrame);
        }
    }
    [[nodiscard]] double Now() const { return world.GetTime().GameTime; }

    engine::LogCapture log;
    engine::World world;
    engine::GameObject& object;
    std::vector<std::string> events;
};

void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TweenTest, MoveProgressFollowsItsEaseAndEndsExactly) {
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
    const glm::vec3 end(4.3f, 0.0f, 7.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object.transform.SetPosition(start);
        int completions = 0;
        const TweenHandle tween =
            Tweens::Move(object, end, 1.0f).SetEase(c.ease).OnComplete([&] { ++completions; });
        Frames(30);
        ExpectVec3Near(object.transform.GetPosition(), start + (end - start) * c.expectedAtHalf);
        EXPECT_TRUE(tween.IsActive());
        Frames(29);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(object.transform.GetPosition(), end);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(completions, 1);
        Frames(10);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(object.transform.GetPosition(), end);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0.0f;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    Frames(30);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, MoveDrivesTheWorldPositionAndMoveLocalTheLocalOne) {
    engine::GameObject& parent = world.CreateObject("parent");
    parent.transform.LocalPosition = glm::vec3(10.0f, 0.0f, 0.0f);
    engine::GameObject& child = world.CreateObject("child", &parent);
    engine::GameObject& other = world.CreateObject("other", &parent);

    Tweens::Move(child, glm::vec3(12.0f, 0.0f, 3.0f), 0.5f);
    Tweens::MoveLocal(other, glm::vec3(1.0f, 2.0f, 3.0f), 0.5f);
    Frames(30);
    ExpectVec3Near(child.transform.GetPosition(), glm::vec3(12.0f, 0.0f, 3.0f));
    ExpectVec3Near(child.transform.LocalPosition, glm::vec3(2.0f, 0.0f, 3.0f));
    EXPECT_EQ(other.transform.LocalPosition, glm::vec3(1.0f, 2.0f, 3.0f));
    ExpectVec3Near(other.transform.GetPosition(), glm::vec3(11.0f, 2.0f, 3.0f));
}

TEST_F(TweenTest, ScaleEndsOnTheUniformOrVectorScale) {
    engine::GameObject& other = world.CreateObject("other");
    Tweens::Scale(object, 4.0f, 0.6f).SetEase(Ease::OUT_BACK);
    Tweens::Scale(other, glm::vec3(1.0f, 2.0f, 3.0f), 0.6f);
    Frames(18);
    EXPECT_GT(object.transform.LocalScale.x, 1.0f);
    EXPECT_LT(other.transform.LocalScale.z, 3.0f);
    Frames(18);
    EXPECT_EQ(object.transform.LocalScale, glm::vec3(4.0f));
    EXPECT_EQ(other.transform.LocalScale, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(TweenTest, ZeroDurationLandsOnTheEndInTheFirstPass) {
    int completions = 0;
    Tweens::Move(object, glm::vec3(5.0f, 6.0f, 7.0f), 0.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(object.transform.GetPosition(), glm::vec3(0.0f));
    Frames(1);
    EXPECT_EQ(object.transform.GetPosition(), glm::vec3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenMadeInAnUpdateAdvancesInThatFramesTweenPass) {
    struct Starter : engine::Component {
        float Value = -1.0f;
        bool Started = false;
        void Update() override {
            if (!Started) {
                Started = true;
                engine::Tweens::Value(0.0f, 60.0f, 1.0f, [this](float v) {
                    Value = v;
                }).SetEase(engine::Ease::LINEAR);
            }
        }
    };
    auto& starter = object.AddComponent<Starter>();
    // The first frame runs Start, then Update, which makes the tween; the tween pass of the same
    // frame already advances it by one frame.
    Frames(1);
    EXPECT_NEAR(starter.Value, 1.0f, 1e-3f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    const TweenHandle tween = Tweens::MoveLocal(object, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f)
                                  .SetEase(Ease::LINEAR)
                                  .SetDelay(0.5f);
    Frames(15);
    EXPECT_EQ(object.transform.LocalPosition, glm::vec3(0.0f));
    object.transform.LocalPosition = glm::vec3(4.0f, 0.0f, 0.0f);  // moved while the tween waits
    Frames(15);
    ExpectVec3Near(object.transform.LocalPosition, glm::vec3(4.0f, 0.0f, 0.0f));
    Frames(30);
    ExpectVec3Near(object.transform.LocalPosition, glm::vec3(7.0f, 0.0f, 0.0f));
    EXPECT_TRUE(tween.IsActive());
    Frames(30);
    EXPECT_EQ(object.transform.LocalPosition, glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, RestartLoopsJumpBackAndCompleteAfterTheLastLoop) {
    float value = -1.0f;
    int steps = 0;
    int completions = 0;
    const TweenHandle tween = Tweens::Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                                  .SetEase(Ease::LINEAR)
                                  .SetLoops(3)
                                  .OnStepComplete([&] { ++steps; })
                                  .OnComplete([&] { ++completions; });
    Frames(90);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    EXPECT_EQ(steps, 1);
    Frames(30);
    EXPECT_NEAR(value, 0.0f, 1e-3f);  // the third loop starts again from 0
    EXPECT_EQ(steps, 2);
    Frames(59);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, YoyoLoopsPlayEveryOtherLoopBackwards) {
    float value = -1.0f;
    Tweens::Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
        .SetEase(Ease::LINEAR)
        .SetLoops(2, engine::LoopType::YOYO);
    Frames(75);
    EXPECT_NEAR(value, 7.5f, 1e-3f);
    Frames(45);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, EndlessLoopKeepsRunningAndKillCompleteEndsItsLoop) {
    float value = -1.0f;
    int completions = 0;
    const TweenHandle tween = Tweens::Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                                  .SetEase(Ease::LINEAR)
                                  .SetLoops(-1)
                                  .OnComplete([&] { ++completions; });
    Frames(600 + 15);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_NEAR(value, 2.5f, 1e-2f);
    tween.Kill(true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, RealTimeTweenRunsWhileGameTimeIsStopped) {
    engine::GameObject& other = world.CreateObject("other");
    world.GetTime().TimeScale = 0.0f;
    const TweenHandle game = Tweens::MoveLocal(object, glm::vec3(1.0f), 0.5f);
    const TweenHandle real = Tweens::MoveLocal(other, glm::vec3(1.0f), 0.5f).SetRealTime();
    Frames(30);
    EXPECT_EQ(object.transform.LocalPosition, glm::vec3(0.0f));
    EXPECT_TRUE(game.IsActive());
    EXPECT_EQ(other.transform.LocalPosition, glm::vec3(1.0f));
    EXPECT_FALSE(real.IsActive());

    world.GetTime().TimeScale = 2.0f;  // game time at double speed
    Frames(15);
    EXPECT_EQ(object.transform.LocalPosition, glm::vec3(1.0f));
    EXPECT_FALSE(game.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    engine::GameObject& other = world.CreateObject("other");
    int completions = 0;
    const TweenHandle stopped = Tweens::MoveLocal(object, glm::vec3(6.0f, 0.0f, 0.0f), 1.0f)
                                    .SetEase(Ease::LINEAR)
                                    .OnComplete([&] { ++completions; });
    const TweenHandle completed = Tweens::MoveLocal(other, glm::vec3(6.0f, 0.0f, 0.0f), 1.0f)
                                      .SetEase(Ease::LINEAR)
                                      .OnComplete([&] { ++completions; });
    Frames(30);
    stopped.Kill();
    completed.Kill(true);
    ExpectVec3Near(object.transform.LocalPosition, glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(other.transform.LocalPosition, glm::vec3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(stopped.IsActive());
    EXPECT_FALSE(completed.IsActive());
    Frames(60);
    ExpectVec3Near(object.transform.LocalPosition, glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(completions, 1);
    completed.Kill(true);  // a second kill does nothing
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    engine::GameObject& other = world.CreateObject("other");
    int widget = 0;  // any address serves as a target id
    float widgetValue = 0.0f;
    const TweenHandle move = Tweens::MoveLocal(object, glm::vec3(1.0f), 1.0f);
    const TweenHandle scale = Tweens::Scale(object, 2.0f, 1.0f);
    const TweenHandle otherMove = Tweens::MoveLocal(other, glm::vec3(1.0f), 1.0f);
    const TweenHandle value =
        Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { widgetValue = v; }).SetTargetId(&widget);
    EXPECT_EQ(move.GetTarget(), &object);
    Frames(10);
    EXPECT_TRUE(Tweens::IsTweening(&object));

    EXPECT_EQ(Tweens::Kill(&object), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(otherMove.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(&object));

    EXPECT_EQ(Tweens::Kill(&widget, true), 1);
    EXPECT_EQ(widgetValue, 1.0f);
    EXPECT_EQ(Tweens::Kill(&widget), 0);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    EXPECT_TRUE(otherMove.IsActive());
}

TEST_F(TweenTest, KillByTargetReachesTweensInsideSequences) {
    engine::GameObject& other = world.CreateObject("other");
    const TweenHandle inner = Tweens::MoveLocal(object, glm::vec3(1.0f), 1.0f);
    const TweenHandle otherInner = Tweens::MoveLocal(other, glm::vec3(1.0f), 1.0f);
    auto sequence = Tweens::NewSequence().Append(inner).Join(otherInner);
    Frames(30);
    const glm::vec3 stoppedAt = object.transform.LocalPosition;
    EXPECT_TRUE(Tweens::IsTweening(&object));
    EXPECT_EQ(Tweens::Kill(&object), 1);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_TRUE(sequence.IsActive());
    Frames(30);
    EXPECT_EQ(object.transform.LocalPosition, stoppedAt);
    EXPECT_EQ(other.transform.LocalPosition, glm::vec3(1.0f));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, DestroyedTargetStopsItsTweenSilently) {
    int completions = 0;
    int updates = 0;
    const TweenHandle tween =
        Tweens::Move(object, glm::vec3(3.0f), 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] {
            ++completions;
        });
    Frames(10);
    EXPECT_EQ(updates, 10);
    world.Destroy(object);
    EXPECT_FALSE(tween.IsActive());
    tween.Kill(true);  // nothing left to complete
    Frames(60);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, DestroyedWatchedComponentStopsAValueTween) {
    struct Badge : engine::Component {
        float Glow = 0.0f;
    };
    auto& badge = object.AddComponent<Badge>();
    int writes = 0;
    const TweenHandle tween = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) {
                                  badge.Glow = v;
                                  ++writes;
                              }).SetTarget(badge);
    EXPECT_EQ(tween.GetTarget(), &badge);
    Frames(5);
    EXPECT_EQ(writes, 5);
    object.DestroyComponent(badge);
    Frames(5);
    EXPECT_EQ(writes, 5);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, TargetDestroyedInsideASequenceSkipsOnlyItsTween) {
    engine::GameObject& other = world.CreateObject("other");
    const TweenHandle first = Tweens::MoveLocal(object, glm::vec3(1.0f), 0.5f);
    const TweenHandle second = Tweens::MoveLocal(other, glm::vec3(2.0f), 0.5f);
    int completions = 0;
    auto sequence =
        Tweens::NewSequence().Append(first).Append(second).OnComplete([&] { ++completions; });
    Frames(10);
    world.Destroy(object);
    Frames(50);
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(other.transform.LocalPosition, glm::vec3(2.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, PunchScaleSwingsAroundTheStartAndReturnsToItExactly) {
    object.transform.LocalScale = glm::vec3(2.0f);
    const TweenHandle punch = Tweens::PunchScale(object, glm::vec3(2.0f), 1.0f, 2, 1.0f);
    float highest = 0.0f;
    for (int frame = 0; frame < 59; ++frame) {
        Frames(1);
        highest = std::max(highest, object.transform.LocalScale.x);
        EXPECT_TRUE(punch.IsActive());
    }
    EXPECT_NEAR(highest, 4.0f, 0.01f);  // start + punch at the first swing's end
    EXPECT_LE(highest, 4.0f + 1e-5f);
    Frames(1);
    EXPECT_EQ(object.transform.LocalScale, glm::vec3(2.0f));
    EXPECT_FALSE(punch.IsActive());
}

TEST_F(TweenTest, PunchElasticityControlsTheSwingsBack) {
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
        float lowest = start.y;
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            EXPECT_EQ(object.transform.LocalPosition.x, 0.0f);
            lowest = std::min(lowest, object.transform.LocalPosition.y);
        }
        // IN_BACK dips a little below each swing's start; the swings back reach well below.
        EXPECT_EQ(lowest < start.y - 5.0f, c.crossesStart);
        EXPECT_EQ(object.transform.LocalPosition, start);
    }
}

TEST_F(TweenTest, ColourAndFadeTweens) {
    glm::vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
    glm::vec4 faded(0.2f, 0.4f, 0.6f, 1.0f);
    Tweens::Color([&] { return colour; }, [&](const glm::vec4& c) { colour = c; },
                  glm::vec4(0.0f, 1.0f, 0.0f, 0.5f), 0.5f)
        .SetEase(Ease::LINEAR);
    Tweens::Fade([&] { return faded; }, [&](const glm::vec4& c) { faded = c; }, 0.0f, 0.5f)
        .SetEase(Ease::LINEAR);
    Frames(15);
    EXPECT_NEAR(colour.r, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.g, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.75f, 1e-4f);
    EXPECT_NEAR(faded.a, 0.5f, 1e-4f);
    faded.r = 0.9f;  // the fade keeps whatever colour it finds
    Frames(15);
    EXPECT_EQ(colour, glm::vec4(0.0f, 1.0f, 0.0f, 0.5f));
    EXPECT_EQ(faded, glm::vec4(0.9f, 0.4f, 0.6f, 0.0f));
}

TEST_F(TweenTest, ValueTweensHandEachValueToTheirSetter) {
    glm::vec3 vector(0.0f);
    glm::vec2 anchored(0.0f);
    float fromGetter = 2.0f;
    Tweens::Value(glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(3.0f, 2.0f, 1.0f), 1.0f,
                  [&](const glm::vec3& v) { vector = v; })
        .SetEase(Ease::LINEAR);
    Tweens::Value(glm::vec2(100.0f, 0.0f), glm::vec2(300.0f, 50.0f), 1.0f, [&](const glm::vec2& v) {
        anchored = v;
    }).SetEase(Ease::LINEAR);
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

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
    int calls = 0;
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
    Frames(60);
    EXPECT_EQ(calls, 1);

    int cancelled = 0;
    const TweenHandle killed = Tweens::DelayedCall(0.5f, [&] { ++cancelled; });
    Frames(10);
    killed.Kill();
    Frames(60);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(TweenTest, RealTimeDelayedCallIgnoresTheTimeScale) {
    world.GetTime().TimeScale = 0.0f;
    int gameCalls = 0;
    int realCalls = 0;
    Tweens::DelayedCall(0.9f, [&] { ++gameCalls; });
    Tweens::DelayedCall(0.9f, [&] { ++realCalls; }).SetRealTime();
    Frames(54);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
}

TEST_F(TweenTest, SequencePlaysItsItemsInOrderWithIntervalsAndCallbacks) {
    engine::GameObject& other = world.CreateObject("other");
    auto note = [this](std::string what) {
        return [this, what] {
            events.push_back(what + "@" + std::to_string(std::lround(Now() * 60.0)));
        };
    };
    const TweenHandle first =
        Tweens::MoveLocal(object, glm::vec3(6.0f, 0.0f, 0.0f), 0.5f).SetEase(Ease::LINEAR);
    const TweenHandle second =
        Tweens::MoveLocal(object, glm::vec3(6.0f, 0.0f, 6.0f), 0.5f).SetEase(Ease::LINEAR);
    const TweenHandle joined =
        Tweens::Scale(other, 3.0f, 0.25f).SetEase(Ease::LINEAR).OnComplete(note("joined"));
    auto sequence = Tweens::NewSequence()
                        .AppendCallback(note("begin"))
                        .Append(first)
                        .AppendInterval(0.25f)
                        .AppendCallback(note("after interval"))
                        .Append(second)
                        .Join(joined)
                        .AppendCallback(note("end"))
                        .OnComplete(note("complete"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.25f);
    EXPECT_TRUE(Tweens::IsTweening(&other));  // through the tween inside the sequence

    Frames(15);  // half of the first move
    ExpectVec3Near(object.transform.LocalPosition, glm::vec3(3.0f, 0.0f, 0.0f));
    Frames(25);  // inside the interval: the first move is done, the second has not begun
    EXPECT_EQ(object.transform.LocalPosition, glm::vec3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(other.transform.LocalScale, glm::vec3(1.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"begin@1"}));
    Frames(20);  // half of the second move, the joined scale done
    ExpectVec3Near(object.transform.LocalPosition, glm::vec3(6.0f, 0.0f, 3.0f));
    EXPECT_EQ(other.transform.LocalScale, glm::vec3(3.0f));
    EXPECT_TRUE(sequence.IsActive());
    Frames(15);
    EXPECT_EQ(object.transform.LocalPosition, glm::vec3(6.0f, 0.0f, 6.0f));
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"begin@1", "after interval@45", "joined@60",
                                                "end@75", "complete@75"}));
}

TEST_F(TweenTest, EndlessSequenceRestartsFromItsBeginning) {
    // A hand that slides from one point to another, rests, and starts over.
    glm::vec2 hand(0.0f);
    int loops = 0;
    auto sequence = Tweens::NewSequence()
                        .Append(Tweens::Value(glm::vec2(100.0f, 200.0f), glm::vec2(500.0f, 200.0f),
                                              1.0f, [&](const glm::vec2& v) { hand = v; })
                                    .SetEase(Ease::LINEAR))
                        .AppendInterval(0.5f)
                        .SetLoops(-1)
                        .OnStepComplete([&] { ++loops; });
    Frames(60 + 15);  // resting at the end
    EXPECT_EQ(hand, glm::vec2(500.0f, 200.0f));
    EXPECT_EQ(loops, 0);
    Frames(15 + 30);  // half way through the second loop
    EXPECT_EQ(loops, 1);
    EXPECT_NEAR(hand.x, 300.0f, 1e-2f);
    Frames(90 * 3);
    EXPECT_EQ(loops, 4);
    EXPECT_NEAR(hand.x, 300.0f, 1e-2f);
    EXPECT_TRUE(sequence.IsActive());
}

TEST_F(TweenTest, RestartedSequenceRunsItsCallbacksEveryLoop) {
    int calls = 0;
    Tweens::NewSequence().AppendInterval(0.25f).AppendCallback([&] { ++calls; }).SetLoops(3);
    Frames(15);
    EXPECT_EQ(calls, 1);
    Frames(15);
    EXPECT_EQ(calls, 2);
    Frames(60);
    EXPECT_EQ(calls, 3);
}

TEST_F(TweenTest, InsertAndInsertCallbackPlaceItemsAtAGivenTime) {
    float value = 0.0f;
    double calledAt = -1.0;
    Tweens::NewSequence()
        .AppendInterval(1.0f)
        .Insert(0.5f, Tweens::Value(0.0f, 1.0f, 0.25f, [&](float v) { value = v; }))
        .InsertCallback(0.25f, [&] { calledAt = Now(); });
    Frames(29);
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(calledAt, 0.25, 1e-4);
    Frames(16);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, SequenceRefusesATweenThatAlreadyPlays) {
    float value = 0.0f;
    const TweenHandle running = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    Frames(1);
    auto sequence = Tweens::NewSequence().AppendInterval(2.0f).Append(running);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::WARNING, "Append refused"), 1);
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.0f);
    Frames(59);
    EXPECT_EQ(value, 1.0f);  // it went on by itself
    EXPECT_FALSE(running.IsActive());
}

TEST_F(TweenTest, SequenceOfARealTimeClockDrivesItsTweensInRealTime) {
    world.GetTime().TimeScale = 0.0f;
    float value = 0.0f;
    Tweens::NewSequence()
        .Append(Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }))
        .SetRealTime();
    Frames(30);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, CallbackMayKillATweenLaterInTheSamePass) {
    float victim = 0.0f;
    TweenHandle later;
    Tweens::DelayedCall(0.5f, [&] { later.Kill(); });
    later = Tweens::Value(0.0f, 60.0f, 1.0f, [&](float v) { victim = v; }).SetEase(Ease::LINEAR);
    Frames(30);
    EXPECT_NEAR(victim, 29.0f, 1e-3f);  // its frame-30 value was never applied
    EXPECT_FALSE(later.IsActive());
}

TEST_F(TweenTest, CallbackMayKillItsOwnTween) {
    float value = 0.0f;
    int updates = 0;
    int completions = 0;
    TweenHandle self;
    self = Tweens::Value(0.0f, 60.0f, 1.0f, [&](float v) { value = v; })
               .SetEase(Ease::LINEAR)
               .OnUpdate([&] {
                   if (++updates == 10) {
                       self.Kill();
                   }
               })
               .OnComplete([&] { ++completions; });
    Frames(30);
    EXPECT_EQ(updates, 10);
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, CallbackMayCompleteItsOwnTweenOnce) {
    float value = 0.0f;
    int completions = 0;
    TweenHandle self;
    self = Tweens::Value(0.0f, 60.0f, 1.0f, [&](float v) { value = v; })
               .SetLoops(3)
               .OnUpdate([&] { self.Kill(true); })
               .OnComplete([&] {
                   ++completions;
                   self.Kill(true);  // completing again from the completion itself does nothing
               });
    Frames(2);
    EXPECT_EQ(value, 60.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, CompletionMayStartANewTweenWhichBeginsNextFrame) {
    float second = -1.0f;
    TweenHandle followUp;
    Tweens::DelayedCall(0.5f, [&] {
        followUp =
            Tweens::Value(0.0f, 60.0f, 1.0f, [&](float v) { second = v; }).SetEase(Ease::LINEAR);
    });
    Frames(30);
    EXPECT_TRUE(followUp.IsActive());
    EXPECT_EQ(second, -1.0f);
    Frames(1);
    EXPECT_NEAR(second, 1.0f, 1e-3f);
    Frames(59);
    EXPECT_EQ(second, 60.0f);
}

TEST_F(TweenTest, SequenceCallbackMayKillOrCompleteItsSequence) {
    struct Case {
        const char* name;
        bool complete;
        std::vector<std::string> expected;
    } cases[] = {
        {"kill", false, {"first"}},
        {"complete", true, {"first", "second", "done"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        engine::SequenceHandle sequence;
        sequence = Tweens::NewSequence()
                       .AppendCallback([&] {
                           events.push_back("first");
                           sequence.Kill(c.complete);
                       })
                       .AppendInterval(0.5f)
                       .AppendCallback([&] { events.push_back("second"); })
                       .OnComplete([&] { events.push_back("done"); });
        Frames(60);
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(sequence.IsActive());
    }
}

TEST_F(TweenTest, CallbackMayKillEveryTweenOfTheWorld) {
    float value = 0.0f;
    const TweenHandle other = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    Tweens::DelayedCall(0.1f, [&] {
        world.GetTweens().KillAll();
        Tweens::DelayedCall(0.1f, [&] { events.push_back("made after the kill"); });
    });
    Frames(6);
    const float stoppedAt = value;
    EXPECT_FALSE(other.IsActive());
    Frames(10);
    EXPECT_EQ(value, stoppedAt);
    EXPECT_EQ(events, (std::vector<std::string>{"made after the kill"}));
}

TEST_F(TweenTest, HandlesCompareByTweenAndReadInactiveOnceTheWorldIsGone) {
    const TweenHandle a = Tweens::DelayedCall(1.0f, [] {});
    const TweenHandle b = Tweens::DelayedCall(1.0f, [] {});
    const TweenHandle copy = a;
    EXPECT_EQ(a, copy);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a < b) != (b < a));
    EXPECT_EQ(TweenHandle(), TweenHandle());
    EXPECT_NE(a, TweenHandle());
    EXPECT_FALSE(TweenHandle().IsActive());
    TweenHandle().Kill(true);  // nothing to do, nothing breaks
    EXPECT_EQ(world.GetTweens().ActiveCount(), 2u);

    TweenHandle survivor;
    {
        engine::World inner;
        survivor = Tweens::DelayedCall(1.0f, [] {});
        EXPECT_TRUE(survivor.IsActive());
    }
    EXPECT_FALSE(survivor.IsActive());
    survivor.SetDelay(2.0f).Kill(true);
}

TEST_F(TweenTest, FinishedTweensLeaveTheManager) {
    for (int i = 0; i < 5; ++i) {
        Tweens::DelayedCall(0.1f * static_cast<float>(i), [] {});
    }
    EXPECT_EQ(world.GetTweens().ActiveCount(), 5u);
    Frames(13);
    EXPECT_EQ(world.GetTweens().ActiveCount(), 2u);
    Frames(20);
    EXPECT_EQ(world.GetTweens().ActiveCount(), 0u);
}

TEST(TweenWithoutWorldTest, CreatingATweenWithNoWorldLogsAndGivesAnEmptyHandle) {
    ASSERT_EQ(engine::World::Current(), nullptr);
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    const TweenHandle tween = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR,
                        "Tweens: no world is running, the tween was not created"),
              1);
    EXPECT_EQ(Tweens::Kill(&log), 0);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
