#pragma once

#include <cstdint>

namespace engine {

// The clocks of one world. Game time is real time times the time scale; both advance once per
// frame by World::Step. Values are read-only for game code except the settings at the end.
struct Time {
    float DeltaTime = 0.0f;  // game seconds of this frame (the fixed step inside FixedUpdate)
    float UnscaledDeltaTime = 0.0f;  // real seconds of this frame
    double GameTime = 0.0;           // game seconds since the world started
    double RealTime = 0.0;           // real seconds since the world started
    double HeldTime = 0.0;  // real seconds the world stood paused (World::PauseUntilTouch)
    int64_t FrameCount = 0;          // frames stepped so far; the first frame is 1

    float TimeScale = 1.0f;        // 0 stops game time; interface delays keep running
    float FixedDeltaTime = 0.02f;  // game seconds per fixed-rate step
    int TargetFrameRate = -1;  // frames per second the main loop aims for; -1: as fast as it can

    // Game time that keeps going through a pause (HeldTime): the clock of what drives a run from
    // outside (a script, timed pictures), which must still reach the moment the player returns.
    // Equal to GameTime in a run that never paused.
    [[nodiscard]] double ScheduleTime() const { return GameTime + HeldTime; }
};

}  // namespace engine
