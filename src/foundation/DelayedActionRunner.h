#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

// Runs delayed routines on behalf of code that owns no component (static helpers, plain
// classes). The routines live on one runner object of the current world, created on first use
// and named "DelayedActionRunner"; a new world starts without one.
//
// Every start returns a handle with which the routine can be stopped (End). Delays are seconds of
// game time, through the shared waits of WaitForSecondCache, so they stretch with the time scale
// and stop while it is 0. When the runner object is disabled (the object deactivated or the
// component disabled) it stops all its routines and destroys itself; the next use makes a new
// one. Without a current world nothing runs and the handle is empty.
class DelayedActionRunner final : public engine::Component {
public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;

    // Waits `delay` seconds, then invokes `action`.
    static engine::RoutineHandle Play(Action action, float delay);
    // Waits `delay` seconds, then until `req()` holds (tested once per frame, from the frame after
    // the delay ends), then invokes `action`. An empty `req` holds at once.
    static engine::RoutineHandle Play(Action action, float delay, Condition req);
    // Waits `timeDelay` seconds; then, for each action in order, invokes it and waits
    // `timeBetween` seconds. The routine ends after the wait that follows the last action.
    static engine::RoutineHandle PlayMany(float timeDelay, float timeBetween,
                                          std::vector<Action> actions);

    // A routine that invokes `action` as soon as it is started and ends one frame later. It is
    // returned unstarted: hand it to Begin (or await it from another routine).
    [[nodiscard]] static engine::Routine Do(Action action);

    // Starts the routine on the runner object (at once, up to its first wait).
    static engine::RoutineHandle Begin(engine::Routine routine);
    // Stops the routine; an ended or empty handle is ignored.
    static void End(const engine::RoutineHandle& handle);

    // The runner of the current world, created when there is none; null without a world.
    [[nodiscard]] static DelayedActionRunner* Instance();
    // The runner of the current world if one exists; never creates one.
    [[nodiscard]] static DelayedActionRunner* Current();

    void OnDisable() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    // Set once the runner starts tearing itself down, so the teardown runs once.
    bool m_Closing = false;
};
