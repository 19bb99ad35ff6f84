/*
 * Checks how a tween sequence lays its items out on one timeline and plays them as the world is
 * stepped. The tests build a sequence from appended, joined or inserted tweens, intervals and
 * callbacks, step whole frames of 1/60 s, then compare positions, values and recorded events with
 * the timeline worked out by hand. A tween has to be handed to its sequence before a frame has
 * run, because one that already plays is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TweenHandle.h"
#include "engine/Tweens.h"

namespace {

using engine::Ease;
using engine::TweenHandle;
using engine::Tweens;
using tweentest::ExpectVec3Near;

class TweenSequenceTest : public tweentest::TweenFixture {};

TEST_F(TweenSequenceTest, KillByTargetReachesTweensInsideSequences) {
    engine::GameObject& other = world.CreateObject("other");
    const TweenHandle inner = Tweens::MoveLocal(object, glm::vec3(1.0f), 1.0f);
    const TweenHandle otherInner = Tweens::MoveLocal(other, glm::vec3(1.0f), 1.0f);
    auto sequence = Tweens::NewSequence().Append(inner).Join(otherInner);
    Frames(30);
    // Read back instead of computed, because the tween runs with the default ease and half its
    // time is not half its way.
    const glm::vec3 stoppedAt = object.transform.LocalPosition;
    EXPECT_TRUE(Tweens::IsTweening(&object));
    // The count is 1 although the sequence also holds a tween of the other object; that one keeps
    // the sequence alive until frame 60, its 1.0 s end.
    EXPECT_EQ(Tweens::Kill(&object), 1);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_TRUE(sequence.IsActive());
    Frames(30);
    EXPECT_EQ(object.transform.LocalPosition, stoppedAt);
    EXPECT_EQ(other.transform.LocalPosition, glm::vec3(1.0f));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenSequenceTest, TargetDestroyedInsideASequenceSkipsOnlyItsTween) {
    engine::GameObject& other = world.CreateObject("other");
    const TweenHandle first = Tweens::MoveLocal(object, glm::vec3(1.0f), 0.5f);
    const TweenHandle second = Tweens::MoveLocal(other, glm::vec3(2.0f), 0.5f);
    int completions = 0;
    auto sequence =
        Tweens::NewSequence().Append(first).Append(second).OnComplete([&] { ++completions; });
    // Ten frames are 1/6 s, so the first tween is under way when its target goes. The 50 frames
    // after that bring the total to 1.0 s, the length of both 0.5 s tweens end to end.
    Frames(10);
    world.Destroy(object);
    Frames(50);
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(other.transform.LocalPosition, glm::vec3(2.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSequenceTest, SequencePlaysItsItemsInOrderWithIntervalsAndCallbacks) {
    engine::GameObject& other = world.CreateObject("other");
    // Builds a callback that records its label with the frame it ran in, so game time 0.75 s gives
    // "@45". Rounding absorbs the small error of summed frame times. The label is captured by copy
    // because the parameter is gone when the callback runs.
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
    // 0.5 + 0.25 + 0.5 = 1.25 s. The joined scale starts together with the second move at 0.75 s
    // and ends at 1.0 s, so it adds nothing.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.25f);
    EXPECT_TRUE(Tweens::IsTweening(&other));  // through the tween inside the sequence

    Frames(15);  // half of the first move
    ExpectVec3Near(object.transform.LocalPosition, glm::vec3(3.0f, 0.0f, 0.0f));
    Frames(25);  // inside the interval: the first move is done, the second has not begun
    EXPECT_EQ(object.transform.LocalPosition, glm::vec3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(other.transform.LocalScale, glm::vec3(1.0f));
    // The callback at time 0 waits for the first tween pass, hence frame 1 and not 0.
    EXPECT_EQ(events, (std::vector<std::string>{"begin@1"}));
    // Frame 60 is 1.0 s, which is 0.25 s into the second move: z is half of 6, and the 0.25 s
    // scale has just ended.
    Frames(20);  // half of the second move, the joined scale done
    ExpectVec3Near(object.transform.LocalPosition, glm::vec3(6.0f, 0.0f, 3.0f));
    EXPECT_EQ(other.transform.LocalScale, glm::vec3(3.0f));
    EXPECT_TRUE(sequence.IsActive());
    // Frame 75 is 1.25 s. The last callback item runs before the sequence's own completion, both
    // in this frame.
    Frames(15);
    EXPECT_EQ(object.transform.LocalPosition, glm::vec3(6.0f, 0.0f, 6.0f));
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"begin@1", "after interval@45", "joined@60",
                                                "end@75", "complete@75"}));
}

TEST_F(TweenSequenceTest, EndlessSequenceRestartsFromItsBeginning) {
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
    // One loop is 1.0 s of sliding plus 0.5 s of rest, 90 frames. Frame 120 is 30 frames into the
    // second loop, so x is 100 + 0.5 * 400 = 300.
    Frames(15 + 30);  // half way through the second loop
    EXPECT_EQ(loops, 1);
    EXPECT_NEAR(hand.x, 300.0f, 1e-2f);
    // Three whole loops later the phase is the same, so x must match again while the loop count
    // grows by three.
    Frames(90 * 3);
    EXPECT_EQ(loops, 4);
    EXPECT_NEAR(hand.x, 300.0f, 1e-2f);
    EXPECT_TRUE(sequence.IsActive());
}

TEST_F(TweenSequenceTest, RestartedSequenceRunsItsCallbacksEveryLoop) {
    int calls = 0;
    // The callback sits at the very end of a 15-frame loop, so it is due at frames 15, 30 and 45.
    // The handle is dropped here and the sequence plays on without it.
    Tweens::NewSequence().AppendInterval(0.25f).AppendCallback([&] { ++calls; }).SetLoops(3);
    Frames(15);
    EXPECT_EQ(calls, 1);
    Frames(15);
    EXPECT_EQ(calls, 2);
    Frames(60);
    EXPECT_EQ(calls, 3);
}

TEST_F(TweenSequenceTest, InsertAndInsertCallbackPlaceItemsAtAGivenTime) {
    float value = 0.0f;
    double calledAt = -1.0;
    // Inserted times count from the start of the sequence, not from the end of the interval
    // appended before them. The tween therefore covers 0.5 s to 0.75 s, and the callback falls at
    // 0.25 s.
    Tweens::NewSequence()
        .AppendInterval(1.0f)
        .Insert(0.5f, Tweens::Value(0.0f, 1.0f, 0.25f, [&](float v) { value = v; }))
        .InsertCallback(0.25f, [&] { calledAt = Now(); });
    // Frame 29 is about 0.483 s, just before the inserted tween starts; 16 more frames reach 0.75
    // s, where it ends.
    Frames(29);
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(calledAt, 0.25, 1e-4);
    Frames(16);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenSequenceTest, SequenceRefusesATweenThatAlreadyPlays) {
    float value = 0.0f;
    const TweenHandle running = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    // A single pass is enough to make the tween count as playing.
    Frames(1);
    auto sequence = Tweens::NewSequence().AppendInterval(2.0f).Append(running);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::WARNING, "Append refused"), 1);
    // The refused tween adds no time: the length stays at 2.0 s instead of 3.0 s.
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.0f);
    Frames(59);
    EXPECT_EQ(value, 1.0f);  // it went on by itself
    EXPECT_FALSE(running.IsActive());
}

TEST_F(TweenSequenceTest, SequenceOfARealTimeClockDrivesItsTweensInRealTime) {
    world.GetTime().TimeScale = 0.0f;
    float value = 0.0f;
    // The clock is set on the sequence alone; the inner tween follows it without a call of its
    // own.
    Tweens::NewSequence()
        .Append(Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }))
        .SetRealTime();
    Frames(30);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenSequenceTest, SequenceCallbackMayKillOrCompleteItsSequence) {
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
        // The callback captures the handle by reference and runs during a later frame, by which
        // time the assignment has filled it in.
        sequence = Tweens::NewSequence()
                       .AppendCallback([&] {
                           events.push_back("first");
                           // A plain kill drops the remaining items and the completion. A
                           // completing kill plays them out first, so "second" and "done" follow
                           // from inside this call.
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

}  // namespace
