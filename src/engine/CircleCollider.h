#pragma once

#include "engine/Collider.h"

namespace engine {

// A circle lying on the ground plane around Center: what a piece standing on a cell covers.
// For ray tests the circle is a flat upright cylinder, Height thick and centred on the circle's
// plane, so a ray from a tilted camera meets its top or its side. It stays level whatever the
// object's rotation. The radius scales with the larger of the object's x and z world scales, the
// height with its y scale.
class CircleCollider : public Collider {
public:
    float Radius = 0.5f;
    float Height = 0.1f;

    [[nodiscard]] std::optional<float> Raycast(const Ray& ray) const override;
    [[nodiscard]] GroundShape Footprint() const override;

    [[nodiscard]] float WorldRadius() const;
    [[nodiscard]] float WorldHeight() const;

protected:
    [[nodiscard]] bool ShapeKey(glm::vec4& key) const override;
};

}  // namespace engine
