/*
 * Checks the frame pacer's arithmetic with tables of cases: how long to sleep after a frame, how
 * much time a frame may report, how long a quiet loop may wait, and when it may wait at all. The
 * first three are static functions, so each of their cases stands alone. The last test feeds one
 * FramePacer a sequence of frames, and there each row depends on the rows before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/sdl/FramePacer.h"

namespace {

using engine::sdl::FramePacer;

// The sleep is rounded down to whole milliseconds, so it does not overshoot the frame: a sixtieth
// is 16.67 ms and gives 16, and after 5 ms the 11.67 ms left give 11. An elapsed time below zero
// counts as zero; taken as it is, -1.0 would ask for a sleep of more than a second.
TEST(FramePacerTest, SleepsWhatIsLeftOfTheFrame) {
    struct Case {
        const char* Name;
        double Elapsed;
        int Target;
        uint32_t Expected;
    } cases[] = {
        {"a frame that took no time", 0.0, 60, 16},
        {"five milliseconds into a sixtieth", 0.005, 60, 11},
        {"a frame that ran over", 0.02, 60, 0},
        {"exactly on time", 1.0 / 30.0, 30, 0},
        {"thirty frames a second", 0.01, 30, 23},
        {"no target: as fast as it can", 0.0, -1, 0},
        {"a zero target", 0.0, 0, 0},
        {"a clock that went backwards", -1.0, 60, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FramePacer::RemainingMilliseconds(c.Elapsed, c.Target), c.Expected);
    }
}

// The limit is the granted wait plus 0.1 s: 5 s after a wait of 0.25 s is cut to 0.35, while 0.3 s
// after the same wait passes unchanged. The wait only raises the limit and is not added to the
// time, so a wait cut short still reports 0.04.
TEST(FramePacerTest, AStallCountsAsAtMostATenthOfASecondBeyondAGrantedWait) {
    struct Case {
        const char* Name;
        double Seconds;
        double Waited;
        float Expected;
    } cases[] = {
        {"no time", 0.0, 0.0, 0.0f},
        {"a frame", 0.016, 0.0, 0.016f},
        {"a tenth", 0.1, 0.0, 0.1f},
        {"a stall", 0.5, 0.0, 0.1f},
        {"a long stall", 30.0, 0.0, 0.1f},
        {"a clock that went backwards", -0.1, 0.0, 0.0f},
        {"a granted wait counts in full", 0.25, 0.25, 0.25f},
        {"a wait cut short by an event", 0.04, 0.25, 0.04f},
        {"a wait and a frame's work", 0.3, 0.25, 0.3f},
        {"a stall after a wait", 5.0, 0.25, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FLOAT_EQ(FramePacer::ClampFrameSeconds(c.Seconds, c.Waited), c.Expected);
    }
}

// Rounds up, unlike the sleep after a frame, so that the loop does not wake just before its timer:
// 123.4 ms becomes 124. The cap of 250 also takes in infinity, and NaN gives 0, like a timer that
// is due.
TEST(FramePacerTest, AWaitLastsUntilTheNextTimerRoundedUpAndCapped) {
    struct Case {
        const char* Name;
        double SecondsUntilDue;
        uint32_t Expected;
    } cases[] = {
        {"due now", 0.0, 0},
        {"overdue", -1.0, 0},
        {"not a number", std::nan(""), 0},
        {"a sliver of a millisecond", 0.0001, 1},
        {"a timer in 0.1234 s", 0.1234, 124},
        {"a timer just under the cap", 0.2499, 250},
        {"the lives countdown's next second", 0.9833, 250},
        {"nothing due at all", std::numeric_limits<double>::infinity(), 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FramePacer::WaitMilliseconds(c.SecondsUntilDue), c.Expected);
    }
}

// A wait needs two quiet frames in a row, quiet meaning neither busy nor with something due now. A
// busy frame or a Due of 0 starts the count again, which is why the row after the tween's last
// frame gets 0 and only the next one 250.
TEST(FramePacerTest, TheLoopWaitsOnlyAfterQuietFramesAndComesBackAtOnce) {
    constexpr double kIdle = 10.0;  // nothing due for a while
    // One frame after the loop: is it busy, what is due, and the wait the pacer grants.
    struct Frame {
        const char* Name;
        bool Busy;
        double Due;
        uint32_t Wait;
    };
    const Frame frames[] = {
        {"the first quiet frame still draws the next", false, kIdle, 0},
        {"the second quiet frame in a row waits", false, kIdle, 250},
        {"the frame after a quiet wait waits again", false, kIdle, 250},
        {"a timer due in 40 ms: waits for it", false, 0.04, 40},
        {"an event: frames at the full rate", true, kIdle, 0},
        {"the frame after an event still draws", false, kIdle, 0},
        {"then the loop waits", false, kIdle, 250},
        {"a tween starts: the world is due now", false, 0.0, 0},
        {"the tween's last frame", false, 0.0, 0},
        {"the frame after it", false, kIdle, 0},
        {"then the wait", false, kIdle, 250},
        {"the pointer held down", true, kIdle, 0},
        {"still held", true, kIdle, 0},
    };
    // Lives outside the loop because it carries the count of quiet frames; a new pacer for each
    // row would grant 0 each time.
    FramePacer pacer;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.Name);
        EXPECT_EQ(pacer.IdleMilliseconds(frame.Busy, frame.Due), frame.Wait);
    }
}

}  // namespace
