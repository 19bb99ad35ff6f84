#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/TweenHandle.h"
#include "flow/GameEnums.h"
#include "foundation/IDead.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

// The icon of a collected target flying to its goal item: a bounce of random length where the
// target was, at the size the target had on the board, then after FlightDelaySeconds (real
// time) a flight of FlightSeconds to the item, shrinking (or growing) to the item's icon size on
// the way, then back to the pool.
class FX_Target : public engine::Component, public IDead {
public:
    // Seconds, real time, between the start of the bounce and the start of the flight.
    static constexpr float FlightDelaySeconds = 0.9f;
    static constexpr float FlightSeconds = 0.5f;
    // How far the bounce reaches, in reference pixels (upwards on the screen).
    static constexpr float BounceHeight = 30.0f;

    engine::ui::Image* imgTarget = nullptr;
    engine::ui::RectTransform* rect = nullptr;

    // Sets the icon of `_type` at `startSize` (reference pixels) and starts the bounce and the
    // flight to `endPos` (an object of the same screen, whose position is read when the flight
    // starts), where it arrives at `endSize`.
    void Init(::TARGET_TYPE _type, engine::GameObject& endPos, glm::vec2 startSize,
              glm::vec2 endSize);
    void Dead() override;

protected:
    void OnDisable() override;

private:
    void Fly(engine::GameObject& endPos, glm::vec2 endSize);
    void KillTweens() const;

    engine::TweenHandle m_Bounce;
    engine::TweenHandle m_Delay;
    engine::TweenHandle m_Flight;
    engine::TweenHandle m_Resize;
};
