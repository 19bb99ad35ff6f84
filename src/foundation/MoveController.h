#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// Moves and turns its object on request; it has no per-frame work of its own. Deriving classes
// may refine the three movements.
class MoveController : public engine::Component {
public:
    // Units per second of game time. Authored per object, or set through LoadSpeed.
    float speed = 0.0f;

    void LoadSpeed(float _speed) { speed = _speed; }

    // World position += direction × the last frame's game delta × speed: called once per frame,
    // it moves `speed` units per game second along `direction`, and not at all while the game is
    // paused.
    virtual void Move(glm::vec3 direction);
    // Sets the local Euler angles, in degrees.
    virtual void Rotate(glm::vec3 direction);
    // Turns the object so its local up axis points from its own position to the target's. Nothing
    // for a null target or one at the object's own position (there is no direction to face).
    virtual void LookAt(const engine::GameObject* target);
};
