/*
 * Runs coroutine routines on a component and steps the world to check when each wait ends and what
 * stops a routine. StartRoutine runs the body up to its first wait, later frames resume it, and
 * the bodies note their progress in a shared list of events that the tests compare. Time moves
 * only through the fixture's Frames, at 1/60 s a step, so waits can be counted in whole frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace {

// Adds nothing to Component; it only gives the routines an owner.
class Host : public engine::Component {};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : host(world.CreateObject("host").AddComponent<Host>()) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(1.0f / 60.0f);
        }
    }
    [[nodiscard]] double Now() const { return world.GetTime().GameTime; }

    // Declared before the world so that it is destroyed after it: routines still waiting at the
    // end of a test hold a reference to this list.
    std::vector<std::string> events;
    engine::World world;
    // Bound to a component made by the world, so the world has to be declared first.
    Host& host;
};

// The text is taken by value so that the coroutine keeps its own copy across the wait; a reference
// to the caller's temporary would dangle once the routine suspends. The list is taken by reference
// and must outlive the routine.
engine::Routine WaitThenNote(std::vector<std::string>& events, float seconds, std::string what) {
    co_await engine::WaitForSeconds(seconds);
    events.push_back(std::move(what));
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    // The list comes in as a parameter and not as a capture, since captures live in the lambda
    // object and not in the coroutine's own frame.
    auto routine = [](std::vector<std::string>& ev) -> engine::Routine {
        ev.push_back("before");
        co_await engine::NextFrame{};
        ev.push_back("after");
    };
    auto handle = host.StartRoutine(routine(events));
    EXPECT_EQ(events, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(handle.IsRunning());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(handle.IsRunning());
}

// At 60 frames a second, 0.1 s is reached on frame 6, so 5 frames pass first. At half speed a
// frame adds only 1/120 s of game time, so the same wait takes 12 frames and 11 pass first.
TEST_F(RoutineTest, GameTimeWaitEndsOnTheFrameItsTimeIsReached) {
    struct Case {
        const char* name;
        float scale;
        float seconds;
        int framesBefore;  // frames that must pass without the wait ending
    } cases[] = {
        {"tenth of a second", 1.0f, 0.1f, 5},
        {"one second", 1.0f, 1.0f, 59},
        {"half speed doubles the frames", 0.5f, 0.1f, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        world.GetTime().TimeScale = c.scale;
        host.StartRoutine(WaitThenNote(events, c.seconds, "done"));
        Frames(c.framesBefore);
        EXPECT_TRUE(events.empty());
        Frames(1);
        EXPECT_EQ(events.size(), 1u);
    }
}

// The 120 frames make up 2 s, well past the 0.5 s real-time wait, while the game-time wait has not
// moved at all. Once the scale is back at 1 it still needs its full 0.5 s, which is 30 frames.
TEST_F(RoutineTest, GameTimeWaitStopsWhileTimeScaleIsZeroButRealTimeWaitGoesOn) {
    auto realWait = [](std::vector<std::string>& ev) -> engine::Routine {
        co_await engine::WaitForSecondsRealtime(0.5f);
        ev.push_back("real");
    };
    world.GetTime().TimeScale = 0.0f;
    host.StartRoutine(WaitThenNote(events, 0.5f, "game"));
    host.StartRoutine(realWait(events));
    Frames(120);
    EXPECT_EQ(events, (std::vector<std::string>{"real"}));
    world.GetTime().TimeScale = 1.0f;
    Frames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"real", "game"}));
}

// Even a wait of zero gives up the current run: the note is missing right after the start and
// appears one frame later.
TEST_F(RoutineTest, ZeroSecondWaitResumesNextFrame) {
    host.StartRoutine(WaitThenNote(events, 0.0f, "done"));
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(RoutineTest, WaitUntilTestsOncePerFrame) {
    int tests = 0;
    bool open = false;
    auto routine = [](int& count, bool& flag, std::vector<std::string>& ev) -> engine::Routine {
        // The condition captures by reference, which works because the coroutine's parameters live
        // in its frame for as long as it waits.
        co_await engine::WaitUntil([&] {
            ++count;
            return flag;
        });
        ev.push_back("open");
    };
    host.StartRoutine(routine(tests, open, events));
    Frames(3);
    // Three frames make three tests, so starting the routine does not test the condition itself.
    EXPECT_EQ(tests, 3);
    open = true;
    Frames(1);
    EXPECT_EQ(events.size(), 1u);
    Frames(2);
    // The fourth test found the flag set and ended the wait; the two frames after it add no more.
    EXPECT_EQ(tests, 4);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFramesOtherWork) {
    class Updater : public engine::Component {
    public:
        std::vector<std::string>* Events = nullptr;
        void Update() override { Events->push_back("update"); }
    };
    auto routine = [](std::vector<std::string>& ev) -> engine::Routine {
        co_await engine::WaitForEndOfFrame{};
        ev.push_back("end of frame");
    };
    auto& updater = world.CreateObject("u").AddComponent<Updater>();
    updater.Events = &events;
    Frames(1);
    // Discards the updater's first frame, so the list holds only the frame under test.
    events.clear();
    host.StartRoutine(routine(events));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"update", "end of frame"}));
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
    auto first = host.StartRoutine(WaitThenNote(events, 0.1f, "first"));
    host.StartRoutine(WaitThenNote(events, 0.1f, "second"));
    // Stopping by handle leaves the owner's other routines running, so "second" still arrives.
    host.StopRoutine(first);
    EXPECT_FALSE(first.IsRunning());
    Frames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"second"}));

    events.clear();
    host.StartRoutine(WaitThenNote(events, 0.1f, "a"));
    host.StartRoutine(WaitThenNote(events, 0.1f, "b"));
    host.StopAllRoutines();
    Frames(10);
    EXPECT_TRUE(events.empty());
}

// Turning the object on again does not revive the routine: 10 frames are more than its 0.1 s wait
// needs, and still nothing is noted.
TEST_F(RoutineTest, LeavingTheActiveStateStopsTheObjectsRoutines) {
    auto handle = host.StartRoutine(WaitThenNote(events, 0.1f, "late"));
    host.GetGameObject().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    host.GetGameObject().SetActive(true);
    Frames(10);
    EXPECT_TRUE(events.empty());
}

// The refused start still returns a handle, one that is not running, and the routine is not kept
// for when the object becomes active.
TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    host.GetGameObject().SetActive(false);
    auto handle = host.StartRoutine(WaitThenNote(events, 0.0f, "never"));
    EXPECT_FALSE(handle.IsRunning());
    host.GetGameObject().SetActive(true);
    Frames(3);
    EXPECT_TRUE(events.empty());
}

TEST_F(RoutineTest, DestroyedOwnerStopsItsRoutines) {
    auto& other = world.CreateObject("other").AddComponent<Host>();
    other.StartRoutine(WaitThenNote(events, 0.1f, "orphan"));
    world.Destroy(other.GetGameObject());
    Frames(10);
    EXPECT_TRUE(events.empty());
    // Besides staying silent, the routine must no longer be counted as running.
    EXPECT_EQ(world.GetRoutines().RunningCount(), 0u);
}

// The inner wait ends on frame 6, and the outer routine goes on in that same frame instead of
// losing one to the hand-over.
TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
    auto outer = [](std::vector<std::string>& ev) -> engine::Routine {
        ev.push_back("outer start");
        co_await WaitThenNote(ev, 0.1f, "inner done");
        ev.push_back("outer end");
    };
    host.StartRoutine(outer(events));
    Frames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"outer start"}));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"outer start", "inner done", "outer end"}));
}

TEST_F(RoutineTest, StoppingANestedRoutineFreesEveryFrame) {
    // Counts the coroutine bodies that are still alive: a guard is a local of its coroutine, so
    // its destructor runs when the suspended frame is destroyed.
    struct Guard {
        int* Alive;
        explicit Guard(int* alive) : Alive(alive) { ++*Alive; }
        ~Guard() { --*Alive; }
    };
    int alive = 0;
    auto inner = [](int* count) -> engine::Routine {
        Guard g(count);
        co_await engine::WaitForSeconds(5.0f);
    };
    auto outer = [inner](int* count) -> engine::Routine {
        Guard g(count);
        co_await inner(count);
    };
    auto handle = host.StartRoutine(outer(&alive));
    // Both bodies have started by now, as the outer one runs straight into the inner one's wait.
    EXPECT_EQ(alive, 2);
    host.StopRoutine(handle);
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, RoutineMayStopItselfAndStartOthers) {
    engine::RoutineHandle self;
    // The handle is passed by reference because it exists only once StartRoutine has returned. The
    // first wait lets that assignment happen before the routine reads it.
    auto routine = [](Host& h, engine::RoutineHandle& me,
                      std::vector<std::string>& ev) -> engine::Routine {
        co_await engine::NextFrame{};
        h.StartRoutine(WaitThenNote(ev, 0.0f, "spawned"));
        // Stopping does not cut the body off here; it runs on to its next co_await and is not
        // resumed from there. The routine it started is separate and still finishes.
        h.StopRoutine(me);
        co_await engine::NextFrame{};
        ev.push_back("after stop");
    };
    self = host.StartRoutine(routine(host, self, events));
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"spawned"}));
}

// The exception must not escape from Step: it is logged once as an error, its own routine ends,
// and the other one still completes.
TEST_F(RoutineTest, ErrorInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    engine::LogCapture capture;
    auto failing = []() -> engine::Routine {
        co_await engine::NextFrame{};
        throw std::runtime_error("boom");
    };
    auto handle = host.StartRoutine(failing());
    host.StartRoutine(WaitThenNote(events, 0.1f, "survivor"));
    Frames(10);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR, "boom"), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"survivor"}));
}

}  // namespace

// Ended routines hand their bookkeeping to the next ones started: a handle kept from an ended
// routine must never see the new routine as its own, nor stop it.
TEST_F(RoutineTest, HandleOfAnEndedRoutineDoesNotReachTheRoutineThatReusesItsEntry) {
    auto ended = host.StartRoutine(WaitThenNote(events, 0.0f, "first"));
    // The zero-second wait ends on the first of these frames, which frees the entry.
    Frames(2);
    ASSERT_FALSE(ended.IsRunning());

    auto later = host.StartRoutine(WaitThenNote(events, 1.0f, "second"));
    EXPECT_FALSE(ended.IsRunning());
    EXPECT_TRUE(later.IsRunning());
    host.StopRoutine(ended);
    // One second takes 60 frames, plus one to spare. Had the old handle stopped the new routine,
    // "second" would be missing.
    Frames(61);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
}
