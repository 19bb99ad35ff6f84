#include "board/DropletsVFXMove.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"

void DropletsVFXMove::DoAction() {
    StopRoutine(m_Flight);
    m_Flight = StartRoutine(Fly());
}

glm::vec3 DropletsVFXMove::ArcPoint(const glm::vec3& start, const glm::vec3& end, float t) {
    const float u = std::clamp(t, 0.0f, 1.0f);
    const float lift = -4.0f * ArcHeight * t * t + 4.0f * ArcHeight * t;
    return {start.x + (end.x - start.x) * u, start.y + (end.y - start.y) * u + lift,
            start.z + (end.z - start.z) * u};
}

engine::Routine DropletsVFXMove::Fly() {
    float progress = 0.0f;
    while (progress < FlightEndProgress) {
        co_await engine::WaitForEndOfFrame();
        progress += GetTime().DeltaTime * Speed;
        GetGameObject().transform.SetPosition(
            ArcPoint(startPos, endPos, progress / ProgressPerArc));
    }
    co_await engine::NextFrame();
    // The callback usually returns this object to the pool, which stops this routine: run a copy
    // so the callable is not destroyed while it runs.
    if (CallbackAfterStop) {
        const engine::Callback<void()> callback = CallbackAfterStop;
        callback();
    }
}
