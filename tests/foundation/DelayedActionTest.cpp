/*
 * Tests actions that are run later by routines on a shared runner object: after a delay, in a
 * spaced series, once a condition holds, or in the next frame as a task. Time moves only when a
 * test steps the world, so each expectation can name the exact frame. The runner is made in the
 * running world on first use, and disabling or destroying it ends its routines and removes it. The
 * fixture's trace pairs each recorded action with the frame it ran on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "foundation/DelayedActionRunner.h"
#include "foundation/TaskUtils.h"

namespace {

// At 60 frames a second, 0.5 s is 30 frames and 1 s is 60, which is where the frame numbers below
// come from.
constexpr float kFrame = 1.0f / 60.0f;

class DelayedActionTest : public ::testing::Test {
protected:
    engine::World world;
    // What ran, and on which frame.
    std::vector<std::pair<std::string, int64_t>> trace;

    // The frame is read when the action runs, not when it is recorded. The action captures the
    // fixture, so it must not outlive the test.
    DelayedActionRunner::Action Record(std::string name) {
        return [this, name = std::move(name)] { trace.emplace_back(name, Frame()); };
    }
    [[nodiscard]] int64_t Frame() const { return world.GetTime().FrameCount; }
    // The target is an absolute frame count, not a number of steps; a frame already reached steps
    // nothing.
    void StepTo(int64_t frame) {
        while (Frame() < frame) {
            world.Step(kFrame);
        }
    }
};

using Trace = std::vector<std::pair<std::string, int64_t>>;

TEST_F(DelayedActionTest, PlayInvokesTheActionAfterTheDelayOfGameTime) {
    struct Case {
        const char* Name;
        float Delay;
        float TimeScale;
        int64_t ExpectedFrame;
    };
    // At half speed each frame adds only 1/120 s of game time, so 0.5 s takes 60 frames instead of
    // 30.
    const Case cases[] = {
        {"half a second", 0.5f, 1.0f, 30},
        {"half a second at half speed", 0.5f, 0.5f, 60},
        {"no delay waits for the next frame", 0.0f, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case has a world of its own, so its frame count starts at 0 and no runner is
        // carried over. The frames checked are this world's, not the fixture's.
        engine::World local;
        local.GetTime().TimeScale = c.TimeScale;
        int64_t ranOn = -1;
        DelayedActionRunner::Play([&] { ranOn = local.GetTime().FrameCount; }, c.Delay);
        EXPECT_EQ(ranOn, -1);
        // Goes far past the longest case, 60 frames, so an action that ran again would overwrite
        // ranOn with a later frame.
        for (int i = 0; i < 200; ++i) {
            local.Step(kFrame);
        }
        EXPECT_EQ(ranOn, c.ExpectedFrame);
    }
}

TEST_F(DelayedActionTest, PlayDoesNothingWhileTheGameIsPaused) {
    world.GetTime().TimeScale = 0.0f;
    bool ran = false;
    engine::RoutineHandle handle = DelayedActionRunner::Play([&] { ran = true; }, 0.5f);
    // 300 frames are 5 s of real time, ten times the delay, yet none of it counts at time scale 0.
    StepTo(300);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(handle.IsRunning());
}

TEST_F(DelayedActionTest, PlayManySpacesTheActionsAndWaitsAfterTheLast) {
    // The first number is the delay before the first action, the second the wait after each one: a
    // at 1 s, b at 1.5 s, the end at 2 s.
    engine::RoutineHandle handle =
        DelayedActionRunner::PlayMany(1.0f, 0.5f, {Record("a"), Record("b")});

    StepTo(59);
    EXPECT_TRUE(trace.empty());
    StepTo(60);  // 1 s
    EXPECT_EQ(trace, (Trace{{"a", 60}}));
    StepTo(89);
    EXPECT_EQ(trace.size(), 1u);
    StepTo(90);  // 1.5 s
    EXPECT_EQ(trace, (Trace{{"a", 60}, {"b", 90}}));
    StepTo(119);
    EXPECT_TRUE(handle.IsRunning());
    StepTo(120);  // 2 s: the wait after the last action is over
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(DelayedActionTest, PlayManyWithNoActionsEndsAfterTheDelay) {
    engine::RoutineHandle handle = DelayedActionRunner::PlayMany(0.5f, 0.5f, {});
    StepTo(29);
    EXPECT_TRUE(handle.IsRunning());
    // The wait between actions is also 0.5 s; if it applied to an empty list, the routine would
    // still be running here.
    StepTo(30);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(DelayedActionTest, PlayWithConditionWaitsForTheDelayThenTheCondition) {
    bool ready = false;
    int checks = 0;
    DelayedActionRunner::Play(Record("act"), 0.5f, [&] {
        ++checks;
        return ready;
    });

    StepTo(30);  // the delay ends; the condition is first tested in the next frame
    EXPECT_EQ(checks, 0);
    StepTo(44);
    EXPECT_EQ(checks, 14);  // frames 31 to 44, once each
    EXPECT_TRUE(trace.empty());
    ready = true;
    StepTo(45);
    EXPECT_EQ(trace, (Trace{{"act", 45}}));
    StepTo(60);
    // The 15th check, on frame 45, found the condition true and ran the action in that same frame;
    // after that the condition is not tested again.
    EXPECT_EQ(checks, 15);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(DelayedActionTest, PlayWithConditionAlreadyTrueStillWaitsForTheDelay) {
    DelayedActionRunner::Play(Record("act"), 0.5f, [] { return true; });
    StepTo(30);
    EXPECT_TRUE(trace.empty());
    // One frame later than a plain Play of 0.5 s, because the condition is first looked at in the
    // frame after the delay.
    StepTo(31);
    EXPECT_EQ(trace, (Trace{{"act", 31}}));
}

TEST_F(DelayedActionTest, DoIsReturnedUnstartedAndEndsOneFrameAfterItRuns) {
    engine::Routine routine = DelayedActionRunner::Do(Record("do"));
    StepTo(3);
    EXPECT_TRUE(trace.empty());

    // Begin takes over the routine and runs it at once up to its first wait, so the action is
    // recorded on frame 3 without a step.
    engine::RoutineHandle handle = DelayedActionRunner::Begin(std::move(routine));
    EXPECT_EQ(trace, (Trace{{"do", 3}}));
    EXPECT_TRUE(handle.IsRunning());
    StepTo(4);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(DelayedActionTest, EndStopsARoutineBeforeItActs) {
    bool ran = false;
    engine::RoutineHandle handle = DelayedActionRunner::Play([&] { ran = true; }, 1.0f);
    StepTo(30);
    // Stopped halfway, at 0.5 s of a 1 s delay; running on to frame 120 shows that the action is
    // dropped, not merely late.
    DelayedActionRunner::End(handle);
    EXPECT_FALSE(handle.IsRunning());
    StepTo(120);
    EXPECT_FALSE(ran);
    DelayedActionRunner::End(handle);  // an ended handle is ignored
    // A handle that never belonged to a routine is accepted as well.
    DelayedActionRunner::End({});
}

TEST_F(DelayedActionTest, RunnerIsOneObjectCreatedOnFirstUse) {
    // Asking for the current runner does not create one; only starting something does.
    EXPECT_EQ(DelayedActionRunner::Current(), nullptr);
    EXPECT_EQ(world.Find("DelayedActionRunner"), nullptr);

    DelayedActionRunner::Play(Record("a"), 1.0f);
    DelayedActionRunner* runner = DelayedActionRunner::Current();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(world.Find("DelayedActionRunner"), &runner->GetGameObject());

    DelayedActionRunner::Play(Record("b"), 1.0f);
    EXPECT_EQ(DelayedActionRunner::Current(), runner);
    EXPECT_EQ(world.FindObjectsOfType<DelayedActionRunner>().size(), 1u);
}

TEST_F(DelayedActionTest, DisabledRunnerStopsItsRoutinesAndTheNextUseMakesANewOne) {
    struct Case {
        const char* Name;
        std::function<void(DelayedActionRunner&)> Disable;
    };
    // Whichever way the runner is switched off, the result must be the same: its routine ends and
    // the whole object goes, not just the component.
    const Case cases[] = {
        {"object deactivated", [](DelayedActionRunner& r) { r.GetGameObject().SetActive(false); }},
        {"component disabled", [](DelayedActionRunner& r) { r.SetEnabled(false); }},
        {"component destroyed",
         [](DelayedActionRunner& r) { r.GetGameObject().DestroyComponent(r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::World local;
        int64_t ranOn = -1;
        engine::RoutineHandle pending =
            DelayedActionRunner::Play([&] { ranOn = local.GetTime().FrameCount; }, 0.5f);
        // Weak references turn false once their target is destroyed, so they can still be tested
        // after the runner is gone, where a plain pointer could not be used.
        engine::Weak<DelayedActionRunner> old = DelayedActionRunner::Current();
        ASSERT_TRUE(old);
        engine::Weak<engine::GameObject> oldObject = &old->GetGameObject();

        c.Disable(*old);
        EXPECT_FALSE(pending.IsRunning());
        EXPECT_FALSE(old);
        EXPECT_FALSE(oldObject);
        EXPECT_EQ(DelayedActionRunner::Current(), nullptr);
        local.Step(kFrame);
        EXPECT_TRUE(local.RootObjects().empty());

        DelayedActionRunner::Play([&] { ranOn = local.GetTime().FrameCount; }, 0.5f);
        engine::Weak<DelayedActionRunner> fresh = DelayedActionRunner::Current();
        ASSERT_TRUE(fresh);
        EXPECT_TRUE(fresh->IsActiveAndEnabled());
        for (int i = 0; i < 60; ++i) {
            local.Step(kFrame);
        }
        // Only the routine of the new runner acted: 30 frames after it started on frame 1.
        EXPECT_EQ(ranOn, 31);
    }
}

// The first action, at 0.1 s, tears down the runner while that runner's own routine is executing
// it. The second, due at 0.2 s, must then never run, and stepping on to 1 s must leave no object
// behind.
TEST_F(DelayedActionTest, ActionMayDisableTheRunnerThatRunsIt) {
    bool second = false;
    DelayedActionRunner::PlayMany(
        0.1f, 0.1f,
        {[] { DelayedActionRunner::Current()->SetEnabled(false); }, [&] { second = true; }});
    StepTo(60);
    EXPECT_FALSE(second);
    EXPECT_EQ(DelayedActionRunner::Current(), nullptr);
    EXPECT_TRUE(world.RootObjects().empty());
}

TEST(DelayedActionWorldTest, EachWorldGetsItsOwnRunner) {
    {
        engine::World first;
        DelayedActionRunner::Play([] {}, 1.0f);
        ASSERT_NE(DelayedActionRunner::Current(), nullptr);
    }
    // The runner went with the first world, so the lookup must give null here and not a pointer to
    // the destroyed object.
    EXPECT_EQ(DelayedActionRunner::Current(), nullptr);

    engine::World second;
    EXPECT_EQ(DelayedActionRunner::Current(), nullptr);
    bool ran = false;
    DelayedActionRunner::Play([&] { ran = true; }, 0.0f);
    ASSERT_NE(DelayedActionRunner::Current(), nullptr);
    EXPECT_EQ(&DelayedActionRunner::Current()->GetWorld(), &second);
    second.Step(kFrame);
    EXPECT_TRUE(ran);
}

// Uses no fixture, since the fixture would supply a world. The caller still gets a handle, one
// that is not running, so it can be queried without a null check.
TEST(DelayedActionWorldTest, WithoutAWorldNothingRunsAndAWarningIsLogged) {
    engine::LogCapture capture;
    bool ran = false;
    engine::RoutineHandle handle = DelayedActionRunner::Play([&] { ran = true; }, 0.0f);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(ran);
    EXPECT_EQ(DelayedActionRunner::Instance(), nullptr);
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::WARNING, "no world is running"), 1);
}

// --- TaskUtils: fire and forget on the runner ---

TEST_F(DelayedActionTest, PlayTaskRunsInTheNextFrameEvenWhilePaused) {
    // A task waits for a frame and not for game time, so time scale 0 does not hold it back as it
    // does a delayed Play.
    world.GetTime().TimeScale = 0.0f;
    StepTo(2);
    TaskUtils::PlayTask(Record("task"));
    EXPECT_TRUE(trace.empty());
    StepTo(3);
    EXPECT_EQ(trace, (Trace{{"task", 3}}));
    StepTo(10);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(DelayedActionTest, PlayTaskLogsAnEscapingErrorAndLaterTasksStillRun) {
    engine::LogCapture capture;
    TaskUtils::PlayTask([] { throw std::runtime_error("boom"); });
    // An int is not a std::exception and carries no message, which is why it is logged as an
    // unknown error.
    TaskUtils::PlayTask([] { throw 7; });
    TaskUtils::PlayTask(Record("after"));
    // All three tasks run in this one step. Neither error may escape from the step or keep the
    // third task from running.
    StepTo(1);

    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, "Unhandled task error: boom"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, "Unhandled task error: unknown error"), 1);
    EXPECT_EQ(trace, (Trace{{"after", 1}}));
    TaskUtils::PlayTask(Record("later"));
    StepTo(2);
    EXPECT_EQ(trace, (Trace{{"after", 1}, {"later", 2}}));
}

}  // namespace
