#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Camera.h"
#include "engine/Component.h"

namespace engine {

// A shape on the object that touches can hit (and, as a trigger, that reports overlaps with
// other triggers). Shapes are centred on the object's world position plus Center.
class Collider : public Component {
public:
    glm::vec3 Center{0.0f};
    // A trigger volume reports enter / exit with other triggers in the frame's trigger step.
    bool IsTrigger = false;

    // Distance along the ray to the first point of the shape, if the ray meets it.
    [[nodiscard]] virtual std::optional<float> Raycast(const Ray& ray) const = 0;
    // Whether the two shapes overlap on the ground plane (x, z).
    [[nodiscard]] virtual bool Overlaps(const Collider& other) const = 0;
};

namespace Physics {
// The nearest collider the ray meets among active, enabled colliders (triggers included when
// asked), or null.
[[nodiscard]] Collider* Raycast(World& world, const Ray& ray, bool includeTriggers = false);
}  // namespace Physics

}  // namespace engine
