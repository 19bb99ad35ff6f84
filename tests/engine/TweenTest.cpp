/*
 * Checks how a single tween runs from creation to its end, and how the world's tween manager
 * treats tweens that are killed, finished or created while its pass is running. Most tests make a
 * tween on the fixture's object or on a local variable, step whole frames, and compare with the
 * value worked out for that frame. Many use a linear ease from 0 to 60 over one second, so that
 * the value equals the number of frames the tween has advanced. The last test runs without a
 * world.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/Component.h"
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
using tweentest::ExpectVec3Near;

// One tween's timeline (delay, loops, clock, kills, its target) and the manager's pass that
// drives it.
class TweenTest : public tweentest::TweenFixture {};

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0.0f;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    Frames(30);
    // Halfway through, the out-quad curve gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would
    // give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationLandsOnTheEndInTheFirstPass) {
    int completions = 0;
    Tweens::Move(object, glm::vec3(5.0f, 6.0f, 7.0f), 0.0f).OnComplete([&] { ++completions; });
    // Creating the tween moves nothing, even with a duration of zero; the target changes in the
    // tween pass of the next step.
    EXPECT_EQ(object.transform.GetPosition(), glm::vec3(0.0f));
    Frames(1);
    EXPECT_EQ(object.transform.GetPosition(), glm::vec3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenMadeInAnUpdateAdvancesInThatFramesTweenPass) {
    struct Starter : engine::Component {
        // A start of -1 tells "never written" apart from the tween's own start value of 0.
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
    // Frame 30 is the end of the 0.5 s delay. The start value is taken now, so the move runs from
    // 4 and not from the 0 that held at creation.
    Frames(15);
    ExpectVec3Near(object.transform.LocalPosition, glm::vec3(4.0f, 0.0f, 0.0f));
    // Half of the move from 4 to 10 is 7; a start value read at creation would have given 5.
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
    // Frame 90 is 1.5 s: one loop done and half of the second, so the value is 5 with one step
    // counted.
    Frames(90);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    EXPECT_EQ(steps, 1);
    // Exactly on a loop boundary the value is already the start of the next loop, not the end of
    // the last one.
    Frames(30);
    EXPECT_NEAR(value, 0.0f, 1e-3f);  // the third loop starts again from 0
    EXPECT_EQ(steps, 2);
    Frames(59);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);
    // Frame 180 ends the third and last loop. With no loop left to start, the value stays on 10
    // instead of jumping back, and step and completion callbacks both run.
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
    // Frame 75 is 0.25 s into the second loop, which runs backwards from 10: 10 - 2.5 = 7.5. After
    // an even number of loops the tween therefore finishes on its start value.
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
    // 615 frames are 10.25 s, so ten loops have passed and the eleventh is a quarter done.
    Frames(600 + 15);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_NEAR(value, 2.5f, 1e-2f);
    // An endless tween has no last loop to jump to; completing it finishes the loop it is in,
    // which puts the value on 10.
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
    // At double speed 15 frames give 30 frames of game time, exactly the 0.5 s tween that has
    // stood still until now.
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
    // Completing takes effect inside the call: the end position and the completion callback are
    // there before another frame is stepped. The plain kill above leaves its object at 3 and runs
    // no completion.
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
    // A value tween has no object of its own, so it is given an id by hand. The id is used for
    // finding the tween with Kill.
    const TweenHandle value =
        Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { widgetValue = v; }).SetTargetId(&widget);
    EXPECT_EQ(move.GetTarget(), &object);
    Frames(10);
    EXPECT_TRUE(Tweens::IsTweening(&object));

    // The move and the scale of this object are both counted; the other object's move shares
    // neither the target nor the kill.
    EXPECT_EQ(Tweens::Kill(&object), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(otherMove.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(&object));

    // The second argument completes the matching tweens, which writes the end value before they
    // go.
    EXPECT_EQ(Tweens::Kill(&widget, true), 1);
    EXPECT_EQ(widgetValue, 1.0f);
    EXPECT_EQ(Tweens::Kill(&widget), 0);
    // Null matches no tween; it does not stand for all of them, as the surviving move of the other
    // object shows.
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    EXPECT_TRUE(otherMove.IsActive());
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
    // Checked without stepping a frame: the handle reports the tween as over as soon as its target
    // is destroyed.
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
    // The callback writes through a reference to the component. Naming that component as the
    // target is what stops the writes once it is destroyed, although its object lives on.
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

TEST_F(TweenTest, CallbackMayKillATweenLaterInTheSamePass) {
    float victim = 0.0f;
    TweenHandle later;
    // Made first, so it comes before the value tween in the pass. In frame 30 it kills that tween
    // before it has advanced, which leaves the value of frame 29.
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
                   // The update callback runs after the value has been written, so killing in the
                   // tenth call leaves the value at 10.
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
    // A tween created inside the tween pass is left out of that pass. One created in a component's
    // Update is different, since the pass of that frame has yet to come.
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

TEST_F(TweenTest, CallbackMayKillEveryTweenOfTheWorld) {
    float value = 0.0f;
    const TweenHandle other = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    Tweens::DelayedCall(0.1f, [&] {
        world.GetTweens().KillAll();
        // Created after KillAll within the same callback, so the kill must not reach it. Both
        // delays are 0.1 s or 6 frames, which puts its event near frame 12, inside the 16 frames
        // stepped.
        Tweens::DelayedCall(0.1f, [&] { events.push_back("made after the kill"); });
    });
    Frames(6);
    const float stoppedAt = value;
    EXPECT_FALSE(other.IsActive());
    Frames(10);
    EXPECT_EQ(value, stoppedAt);
    EXPECT_EQ(events, (std::vector<std::string>{"made after the kill"}));
}

TEST_F(TweenTest, FinishedTweensLeaveTheManager) {
    for (int i = 0; i < 5; ++i) {
        Tweens::DelayedCall(0.1f * static_cast<float>(i), [] {});
    }
    // The call with a delay of zero is counted too; it waits for a pass like the others.
    EXPECT_EQ(world.GetTweens().ActiveCount(), 5u);
    // Frame 13 is about 0.217 s, past the delays 0, 0.1 and 0.2, so those of 0.3 and 0.4 remain.
    // Frame 33 is 0.55 s, past them all.
    Frames(13);
    EXPECT_EQ(world.GetTweens().ActiveCount(), 2u);
    Frames(20);
    EXPECT_EQ(world.GetTweens().ActiveCount(), 0u);
}

// Uses no fixture, because the fixture's own world would make one current. The check for that
// comes before the console is switched off, so a failure there does not leave it off.
TEST(TweenWithoutWorldTest, CreatingATweenWithNoWorldLogsAndGivesAnEmptyHandle) {
    ASSERT_EQ(engine::World::Current(), nullptr);
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    const TweenHandle tween = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR,
                        "Tweens: no world is running, the tween was not created"),
              1);
    // Any address will do as a target here; without a world there is nothing to find, and the
    // count is 0.
    EXPECT_EQ(Tweens::Kill(&log), 0);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
