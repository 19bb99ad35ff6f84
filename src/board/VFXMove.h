#pragma once

#include <glm/vec3.hpp>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "foundation/IDead.h"

// Base of the effects that fly from one point to another and then report back (the droplet).
// Dead() returns the effect's object to its pool.
class VFXMove : public engine::Component, public IDead {
public:
    // Progress units per second of the flight.
    float Speed = 10.0f;
    glm::vec3 startPos{0.0f};
    glm::vec3 endPos{0.0f};
    // Run when the flight ends; may be unset.
    engine::Callback<void()> CallbackAfterStop;

    void Dead() override;
    // Moves the object to `newStartPos` at once and stores the ends and the callback.
    virtual void Init(const glm::vec3& newStartPos, const glm::vec3& newEndPos,
                      engine::Callback<void()> callback);
    // Starts the effect's movement; the base does nothing.
    virtual void DoAction() {}
    // Runs CallbackAfterStop if it is set.
    void EndAction();
};
