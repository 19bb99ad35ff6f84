/*
 * Applies each movement request straight to the owning object's transform, keeping only the speed
 * between calls.
 */
#include "foundation/MoveController.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"

void MoveController::Move(glm::vec3 direction) {
    engine::Transform& transform = GetGameObject().transform;
    // Direction is not normalised: (0, 0, 2) at speed 3 with a 0.5 delta steps 3 units.
    transform.SetPosition(transform.GetPosition() + direction * GetTime().DeltaTime * speed);
}

void MoveController::Rotate(glm::vec3 direction) {
    GetGameObject().transform.SetLocalEulerAngles(direction);
}

void MoveController::LookAt(const engine::GameObject* target) {
    if (target == nullptr) {
        return;
    }
    engine::Transform& transform = GetGameObject().transform;
    const glm::vec3 toTarget = target->transform.GetPosition() - transform.GetPosition();
    const float length = glm::length(toTarget);
    // Negated so that a NaN length also returns before the division below.
    if (!(length > 1e-6f)) {
        return;
    }
    // The shortest turn that brings world up onto the direction, like assigning the up axis.
    transform.SetRotation(glm::quat(glm::vec3(0.0f, 1.0f, 0.0f), toTarget / length));
}
