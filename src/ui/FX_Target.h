#pragma once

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
// target was, then after 0.9 s (real time) a 0.5 s flight to the item, then back to the pool.
class FX_Target : public engine::Component, public IDead {
public:
    // Seconds, real time, between the start of the bounce and the start of the flight.
    static constexpr float FlightDelaySeconds = 0.9f;
    static constexpr float FlightSeconds = 0.5f;
    // How far the bounce reaches, in reference pixels (upwards on the screen).
    static constexpr float BounceHeight = 30.0f;

    engine::ui::Image* imgTarget = nullptr;
    engine::ui::RectTransform* rect = nullptr;

    // Sets the icon of `_type` and starts the bounce and the flight to `endPos` (an object of the
    // same screen, whose position is read when the flight starts).
    void Init(::TARGET_TYPE _type, engine::GameObject& endPos);
    void Dead() override;

protected:
    void OnDisable() override;

private:
    void Fly(engine::GameObject& endPos);
    void KillTweens() const;

    engine::TweenHandle m_Bounce;
    engine::TweenHandle m_Delay;
    engine::TweenHandle m_Flight;
};
