#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Routine.h"

// Starts the lessons of the first run. Reached through Facade::TutorialController; its object
// stays active for the whole run, so the lessons' delays live on it.
class TutorialController : public engine::Component {
public:
    // 1 starts the first lesson (Tutorial_01::Init); any other index does nothing.
    void Play(int Idx);

    // Calls `action` after `seconds` of real time (whatever the time scale). Dropped when the
    // controller's routines are stopped first (StopAllRoutines, as a lesson that is left does).
    engine::RoutineHandle DelayRealtime(float seconds, std::function<void()> action);
};
