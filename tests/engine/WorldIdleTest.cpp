// How long a world can go without a frame: what keeps it awake, and that sleeping for the time it
// reports loses nothing on its clocks.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "engine/Routine.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr double NEVER = std::numeric_limits<double>::infinity();

class Host : public engine::Component {};

// Moves something on its own in Update for as many frames as it is told.
class Mover : public engine::Component {
public:
    // Lowered before KeepAwake is called, so the Update that brings it to zero still asks for the
    // world to stay awake. At zero, Update asks for nothing.
    int FramesLeft = 0;
    void Update() override {
        if (FramesLeft > 0) {
            --FramesLeft;
            GetWorld().KeepAwake();
        }
    }
};

class WorldIdleTest : public ::testing::Test {
protected:
    // The step matters: a component still waiting for its Start keeps a world awake, so without it
    // the fixture would not begin idle.
    WorldIdleTest() : host(world.CreateObject("host").AddComponent<Host>()) {
        world.Step(FRAME);  // the host's Start
    }

    // Must be declared before host, since members are initialised in declaration order and host
    // refers to a component created in this world.
    engine::World world;
    Host& host;
};

// Awaits a new routine from the factory each time round. The factory is taken by value, so a copy
// lives in the coroutine frame as long as the routine does.
engine::Routine Forever(std::function<engine::Routine()> wait) {
    while (true) {
        co_await wait();
    }
}

engine::Routine WaitNextFrame() {
    co_await engine::NextFrame{};
}
engine::Routine WaitEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
}
engine::Routine WaitUntilNever() {
    co_await engine::WaitUntil([] { return false; });
}

TEST_F(WorldIdleTest, NothingWaitingMeansNothingIsEverDue) {
    EXPECT_EQ(world.RealSecondsUntilDue(), NEVER);
}

TEST_F(WorldIdleTest, WhatMovesOrNeedsTheNextFrameKeepsTheWorldAwake) {
    struct Case {
        const char* Name;
        std::function<void(engine::World&, Host&)> Begin;
        // Zero asks straight after Begin, while a Start or a first Update is still pending; two
        // steps let the activity get going and show that it still holds the world awake.
        int Frames;  // stepped after Begin, before asking
    };
    const Case cases[] = {
        {"a routine waiting for the next frame",
         [](engine::World&, Host& h) { (void)h.StartRoutine(Forever(WaitNextFrame)); }, 2},
        {"a routine waiting for the end of the frame",
         [](engine::World&, Host& h) { (void)h.StartRoutine(Forever(WaitEndOfFrame)); }, 2},
        {"a routine waiting for a condition",
         [](engine::World&, Host& h) { (void)h.StartRoutine(WaitUntilNever()); }, 2},
        {"a running tween",
         [](engine::World&, Host&) { engine::Tweens::Value(0.0f, 1.0f, 5.0f, [](float) {}); }, 2},
        {"a delayed call in its delay",
         [](engine::World&, Host&) { engine::Tweens::DelayedCall(5.0f, [] {}); }, 2},
        {"a component waiting for its Start",
         [](engine::World& w, Host&) { w.CreateObject("late").AddComponent<Host>(); }, 0},
        {"a component moving things in Update",
         [](engine::World& w, Host&) {
             // Nine outlasts the two frames stepped: Update runs in both and leaves 7, so the
             // mover is still asking when the check is made.
             w.CreateObject("mover").AddComponent<Mover>().FramesLeft = 9;
         },
         2},
        {"particles just played, before any Update",
         [](engine::World& w, Host&) {
             w.CreateObject("burst").AddComponent<engine::ParticleBurst>().Play();
         },
         0},
        {"particles in flight",
         [](engine::World& w, Host&) {
             w.CreateObject("burst").AddComponent<engine::ParticleBurst>().Play();
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::World fresh;
        Host& freshHost = fresh.CreateObject("host").AddComponent<Host>();
        fresh.Step(FRAME);
        // Proves the world idle before Begin; otherwise the zero expected below could come from
        // the host instead of the case.
        ASSERT_EQ(fresh.RealSecondsUntilDue(), NEVER);
        c.Begin(fresh, freshHost);
        for (int i = 0; i < c.Frames; ++i) {
            fresh.Step(FRAME);
        }
        EXPECT_EQ(fresh.RealSecondsUntilDue(), 0.0);
    }
}

TEST_F(WorldIdleTest, TheWorldSleepsAgainOnceTheLastMoverStops) {
    Mover& mover = world.CreateObject("mover").AddComponent<Mover>();
    mover.FramesLeft = 4;
    while (mover.FramesLeft > 0) {
        world.Step(FRAME);
        // With 4 frames to go the loop steps four times, leaving 3, 2, 1 and 0. The last one still
        // expects zero seconds, because that frame's Update called KeepAwake on its way to 0.
        EXPECT_EQ(world.RealSecondsUntilDue(), 0.0) << mover.FramesLeft << " frames left";
    }
    world.Step(FRAME);
    EXPECT_EQ(world.RealSecondsUntilDue(), NEVER);

    const engine::TweenHandle tween = engine::Tweens::Value(0.0f, 1.0f, 0.1f, [](float) {});
    while (tween.IsActive()) {
        EXPECT_EQ(world.RealSecondsUntilDue(), 0.0);
        world.Step(FRAME);
    }
    EXPECT_EQ(world.RealSecondsUntilDue(), NEVER);
}

TEST_F(WorldIdleTest, ATimedWaitIsDueWhenItsTimeIsReached) {
    struct Case {
        const char* Name;
        float TimeScale;
        bool RealTime;
        float Seconds;
        // At half speed one frame moves game time by 1/120 s, which leaves 0.99167 game seconds;
        // at 0.5 game seconds per real second that is about 1.98333 real seconds.
        double Expected;  // real seconds left after one frame
    };
    const Case cases[] = {
        {"game time", 1.0f, false, 1.0f, 1.0 - FRAME},
        {"game time at half speed takes twice as long", 0.5f, false, 1.0f, (1.0 - FRAME / 2.0) * 2},
        {"game time stopped never comes", 0.0f, false, 1.0f, NEVER},
        {"real time ignores the time scale", 0.5f, true, 1.0f, 1.0 - FRAME},
        {"real time while game time is stopped", 0.0f, true, 0.5f, 0.5 - FRAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::World fresh;
        Host& freshHost = fresh.CreateObject("host").AddComponent<Host>();
        fresh.Step(FRAME);
        fresh.GetTime().TimeScale = c.TimeScale;
        // Passed to the coroutine lambdas as an argument, not captured: a parameter is copied into
        // the coroutine frame, while a capture would go with the temporary lambda at the end of
        // the statement.
        const float seconds = c.Seconds;
        if (c.RealTime) {
            (void)freshHost.StartRoutine([](float s) -> engine::Routine {
                co_await engine::WaitForSecondsRealtime(s);
            }(seconds));
        } else {
            (void)freshHost.StartRoutine(
                [](float s) -> engine::Routine { co_await engine::WaitForSeconds(s); }(seconds));
        }
        fresh.Step(FRAME);
        if (std::isinf(c.Expected)) {
            EXPECT_EQ(fresh.RealSecondsUntilDue(), NEVER);
        } else {
            EXPECT_NEAR(fresh.RealSecondsUntilDue(), c.Expected, 1e-5);
        }
    }
}

TEST_F(WorldIdleTest, TheSoonestOfSeveralWaitsCounts) {
    (void)host.StartRoutine([]() -> engine::Routine { co_await engine::WaitForSeconds(3.0f); }());
    (void)host.StartRoutine(
        []() -> engine::Routine { co_await engine::WaitForSecondsRealtime(0.5f); }());
    (void)host.StartRoutine([]() -> engine::Routine { co_await engine::WaitForSeconds(2.0f); }());
    // No step is taken first, so the waits are in place once StartRoutine returns. The answer is
    // the least over both clocks: 3.0 and 2.0 of game time, 0.5 of real time.
    EXPECT_NEAR(world.RealSecondsUntilDue(), 0.5, 1e-6);
}

// A countdown ticking once a second, as the home screen's lives do: sleeping for whatever the
// world reports between ticks still ticks once a second of game time, on the frame after each
// sleep, with game time keeping pace with real time.
TEST_F(WorldIdleTest, SleepingForTheReportedTimeTicksOnTimeWithoutDrift) {
    int ticks = 0;
    (void)host.StartRoutine([](int& count) -> engine::Routine {
        const engine::WaitForSeconds oneSecond(1.0f);
        while (true) {
            co_await oneSecond;
            ++count;
        }
    }(ticks));
    int frames = 0;
    for (int tick = 1; tick <= 30; ++tick) {
        // Rounding this up matters: 0.9995 s becomes a step of 1.000 s, while rounding down to
        // 0.999 s would stop short of the due time and the tick would be missing.
        const double due = world.RealSecondsUntilDue();
        ASSERT_GT(due, 0.0);
        ASSERT_LE(due, 1.0);
        // A sleep a little longer than reported, as a millisecond timer rounds it up.
        world.Step(static_cast<float>(std::ceil(due * 1000.0) / 1000.0));
        ++frames;
        EXPECT_EQ(ticks, tick);
    }
    EXPECT_EQ(frames, 30);
    EXPECT_NEAR(world.GetTime().GameTime, world.GetTime().RealTime, 1e-9);
    // The extra FRAME is the fixture's own step. Each of the 30 sleeps is rounded up by less than
    // 1 ms, so the total excess stays under 0.03 s.
    EXPECT_NEAR(world.GetTime().GameTime, 30.0 + FRAME, 0.03);
}

}  // namespace
