/*
 * Answers ray tests and ground outline queries for a circle, using the same scaled radius and
 * centre for both. The ray test narrows one interval of distances, first by height and then by
 * radius, and returns its near end.
 */
#include "engine/CircleCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"

namespace engine {

float CircleCollider::WorldRadius() const {
    const glm::vec3 scale = GetGameObject().transform.GetLossyScale();
    // Taking the larger scale keeps the shape round: radius 0.5 under scale (2, 1, 3) becomes 1.5.
    // The absolute values keep mirrored objects from producing a negative radius.
    return std::abs(Radius) * std::max(std::abs(scale.x), std::abs(scale.z));
}

float CircleCollider::WorldHeight() const {
    return std::abs(Height * GetGameObject().transform.GetLossyScale().y);
}

std::optional<float> CircleCollider::Raycast(const Ray& ray) const {
    const glm::vec3 origin = ray.Origin - WorldCenter();
    const glm::vec3& direction = ray.Direction;
    const float radius = WorldRadius();
    float from = 0.0f;
    float to = std::numeric_limits<float>::infinity();
    if (!ClipToSlab(origin.y, direction.y, WorldHeight() * 0.5f, from, to)) {
        return std::nullopt;
    }
    // Where the ray is within the radius, seen from above: a quadratic in the distance.
    const float a = direction.x * direction.x + direction.z * direction.z;
    // Half the usual linear coefficient, which is why the factors 4 and 2 are absent from the
    // discriminant and the roots.
    const float halfB = origin.x * direction.x + origin.z * direction.z;
    const float c = origin.x * origin.x + origin.z * origin.z - radius * radius;
    if (a < 1e-12f) {
        // Straight up or down: inside the circle along its whole length or never.
        if (c > 0.0f) {
            return std::nullopt;
        }
    } else {
        const float discriminant = halfB * halfB - a * c;
        if (discriminant < 0.0f) {
            return std::nullopt;
        }
        const float root = std::sqrt(discriminant);
        // `from` is never below 0, so an origin inside yields 0, and a cylinder wholly behind has
        // a negative far root and fails the check below.
        from = std::max(from, (-halfB - root) / a);
        to = std::min(to, (-halfB + root) / a);
        if (from > to) {
            return std::nullopt;
        }
    }
    return from;
}

GroundShape CircleCollider::Footprint() const {
    GroundShape shape;
    shape.Kind = GroundShapeKind::CIRCLE;
    const glm::vec3 center = WorldCenter();
    shape.Center = {center.x, center.z};
    shape.Radius = WorldRadius();
    return shape;
}

bool CircleCollider::ShapeKey(glm::vec4& key) const {
    // Unscaled fields suffice, since Center and the transform versions are compared separately. A
    // new field that affects Footprint must be added here.
    key = glm::vec4(Radius, Height, 0.0f, 0.0f);
    return true;
}

}  // namespace engine
