#pragma once

#include <cstdint>

namespace engine::sdl {

// Paces the window's main loop: measures the real time of each frame and sleeps away what is
// left of a frame at the target rate, instead of spinning.
class FramePacer {
public:
    // A stall (a dragged window, a breakpoint) counts as at most this long, so the game does not
    // jump ahead.
    static constexpr float MAX_FRAME_SECONDS = 0.1f;

    FramePacer();

    // Real seconds since the previous call (since construction for the first), clamped to
    // 0..MAX_FRAME_SECONDS. Call once at the start of each frame.
    [[nodiscard]] float NextFrameSeconds();
    // Sleeps until the frame that began at the last NextFrameSeconds has lasted 1 / target
    // seconds. A target of 0 or less means as fast as it can: no sleep.
    void WaitForFrameEnd(int targetFrameRate) const;

    // Whole milliseconds left of a frame at the target rate after `elapsedSeconds` of it; 0 when
    // late or with no target.
    [[nodiscard]] static uint32_t RemainingMilliseconds(double elapsedSeconds, int targetFrameRate);
    [[nodiscard]] static float ClampFrameSeconds(double seconds);

private:
    [[nodiscard]] double Seconds(uint64_t from, uint64_t to) const;

    uint64_t m_FrequencyHz;
    uint64_t m_FrameStart;
};

}  // namespace engine::sdl
