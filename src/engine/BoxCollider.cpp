#include "engine/BoxCollider.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/GameObject.h"

namespace engine {

glm::vec3 BoxCollider::WorldHalfExtents() const {
    return glm::abs(Size * GetGameObject().transform.GetLossyScale()) * 0.5f;
}

std::optional<float> BoxCollider::Raycast(const Ray& ray) const {
    // In the box's own (unscaled) axes the box is axis-aligned; turning the ray into them keeps
    // distances, so the answer needs no conversion back.
    const glm::quat toBox = glm::inverse(GetGameObject().transform.GetRotation());
    const glm::vec3 origin = toBox * (ray.Origin - WorldCenter());
    const glm::vec3 direction = toBox * ray.Direction;
    const glm::vec3 half = WorldHalfExtents();
    float from = 0.0f;
    float to = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (!ClipToSlab(origin[axis], direction[axis], half[axis], from, to)) {
            return std::nullopt;
        }
    }
    return from;
}

GroundShape BoxCollider::Footprint() const {
    const glm::quat rotation = GetGameObject().transform.GetRotation();
    const glm::vec3 ownX = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 ownZ = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    GroundShape shape;
    shape.Kind = GroundShapeKind::BOX;
    const glm::vec3 center = WorldCenter();
    shape.Center = {center.x, center.z};
    const glm::vec3 half = WorldHalfExtents();
    shape.HalfExtents = {half.x, half.z};
    // The heading comes from whichever own axis still lies mostly flat; the other ground axis is
    // its perpendicular.
    const glm::vec2 flatX{ownX.x, ownX.z};
    const glm::vec2 flatZ{ownZ.x, ownZ.z};
    if (glm::length(flatX) >= glm::length(flatZ)) {
        shape.AxisX = glm::normalize(flatX);
        shape.AxisZ = {-shape.AxisX.y, shape.AxisX.x};
    } else {
        shape.AxisZ = glm::normalize(flatZ);
        shape.AxisX = {shape.AxisZ.y, -shape.AxisZ.x};
    }
    return shape;
}

bool BoxCollider::ShapeKey(glm::vec4& key) const {
    key = glm::vec4(Size, 0.0f);
    return true;
}

}  // namespace engine
