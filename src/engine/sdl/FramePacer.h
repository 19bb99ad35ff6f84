#pragma once

#include <cstdint>

namespace engine::sdl {

// Paces the window's main loop: measures the real time of each frame and sleeps away what is
// left of a frame at the target rate, instead of spinning. When nothing moves it lets the loop
// wait for events instead of drawing the same screen again (see IdleMilliseconds).
class FramePacer {
public:
    // A stall (a dragged window, a breakpoint) counts as at most this long, so the game does not
    // jump ahead.
    static constexpr float MAX_FRAME_SECONDS = 0.1f;
    // The longest wait for events. Some of the game's own timers are only looked at in a frame
    // (ad retries, answers of the ad service): they run late by at most this much on an idle
    // screen.
    static constexpr double MAX_IDLE_WAIT_SECONDS = 0.25;
    // Frames in a row with nothing due before the loop waits: the frame after any activity still
    // runs, for what a component leaves to its next Update.
    static constexpr int QUIET_FRAMES_BEFORE_WAIT = 2;

    FramePacer();

    // Real seconds since the previous call (since construction for the first), clamped to
    // 0..MAX_FRAME_SECONDS plus the wait that IdleMilliseconds granted since, which counts in
    // full: the world had nothing due during it, so its clocks must not lose that time. Call once
    // at the start of each frame.
    [[nodiscard]] float NextFrameSeconds();
    // Sleeps until the frame that began at the last NextFrameSeconds has lasted 1 / target
    // seconds. A target of 0 or less means as fast as it can: no sleep.
    void WaitForFrameEnd(int targetFrameRate) const;
    // After a frame: the milliseconds the loop may now wait for events instead of drawing the
    // next frame, 0 to go on at the frame rate. `busy`: the frame had events or the pointer is
    // held down; `secondsUntilDue`: World::RealSecondsUntilDue after the frame. A wait is granted
    // after QUIET_FRAMES_BEFORE_WAIT quiet frames in a row (after a wait, one is enough), lasts
    // until the world's next due timer (rounded up, so the frame after it finds the timer due)
    // or MAX_IDLE_WAIT_SECONDS, and is counted by the next NextFrameSeconds. The loop must wait no
    // longer than granted.
    [[nodiscard]] uint32_t IdleMilliseconds(bool busy, double secondsUntilDue);

    // Whole milliseconds left of a frame at the target rate after `elapsedSeconds` of it; 0 when
    // late or with no target.
    [[nodiscard]] static uint32_t RemainingMilliseconds(double elapsedSeconds, int targetFrameRate);
    // `seconds` of a frame clamped to 0..MAX_FRAME_SECONDS + `waitedSeconds`, the granted wait.
    [[nodiscard]] static float ClampFrameSeconds(double seconds, double waitedSeconds = 0.0);
    // Whole milliseconds to wait for a timer due in `secondsUntilDue` real seconds: rounded up,
    // at most MAX_IDLE_WAIT_SECONDS, 0 when it is due now.
    [[nodiscard]] static uint32_t WaitMilliseconds(double secondsUntilDue);

private:
    [[nodiscard]] double Seconds(uint64_t from, uint64_t to) const;

    uint64_t m_FrequencyHz;
    uint64_t m_FrameStart;
    int m_QuietFrames = 0;
    // Seconds of wait granted since the last NextFrameSeconds.
    double m_GrantedWait = 0.0;
};

}  // namespace engine::sdl
