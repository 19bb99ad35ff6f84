#pragma once

#include "engine/Collider.h"

namespace engine {

// A box of Size in the object's own frame, centred at Center, turning with the object and scaled
// by its world scale. A box with height stands up from the board (a touch blocker in front of
// it); a box of height 0 is a flat patch of ground that a ray from above meets on its plane.
// Ray tests follow the object's full rotation. The ground footprint follows only its heading
// (rotation about y): a tilted box covers the ground as the same box standing level would.
class BoxCollider : public Collider {
public:
    glm::vec3 Size{1.0f};

    [[nodiscard]] std::optional<float> Raycast(const Ray& ray) const override;
    [[nodiscard]] GroundShape Footprint() const override;

    // Half sizes in world units, after the object's scale.
    [[nodiscard]] glm::vec3 WorldHalfExtents() const;

protected:
    [[nodiscard]] bool ShapeKey(glm::vec4& key) const override;
};

}  // namespace engine
