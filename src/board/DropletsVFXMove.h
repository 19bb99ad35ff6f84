#pragma once

#include <glm/vec3.hpp>

#include "board/VFXMove.h"
#include "engine/Routine.h"

// The droplet a slime's skill sends to a cell: an arc from startPos to endPos. The flight advances
// once per frame after drawing; progress grows by frame time x Speed and the flight ends once it
// reaches FlightEndProgress, with the landing callback one frame later.
class DropletsVFXMove : public VFXMove {
public:
    // Progress at which the flight ends, and the progress that maps to the arc's end (t = 1).
    static constexpr float FlightEndProgress = 4.87f;
    static constexpr float ProgressPerArc = 5.0f;
    // Height of the arc above the straight line at its middle.
    static constexpr float ArcHeight = 3.0f;

    // Authored with the template; the flight uses ArcHeight.
    float height = 3.0f;

    // Stops a flight already running on this object and starts a fresh one from p = 0.
    void DoAction() override;

    // The arc point for `t`: x and z follow the clamped t, y adds the parabola of unclamped t.
    [[nodiscard]] static glm::vec3 ArcPoint(const glm::vec3& start, const glm::vec3& end, float t);

private:
    engine::Routine Fly();
    engine::RoutineHandle m_Flight;
};
