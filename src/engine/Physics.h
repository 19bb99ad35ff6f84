#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class TriggerSystem;
class World;
struct Ray;

// What a ray met: the collider, how far along the ray (in the ray's direction units, world units
// for a unit direction) and where.
struct RaycastHit {
    Collider* Target = nullptr;
    float Distance = 0.0f;
    glm::vec3 Point{0.0f};
};

// Queries over the colliders of one world. Only colliders that take part count: enabled, on an
// object active in the hierarchy, not destroyed. Trigger volumes count only when asked.
namespace Physics {
// The nearest collider the ray meets, or none. On equal distances the collider found first wins,
// in hierarchy order (roots in creation order, each object before its children, components in
// the order added). A ray that starts inside a shape meets it at distance 0.
[[nodiscard]] std::optional<RaycastHit> RaycastNearest(World& world, const Ray& ray,
                                                       bool includeTriggers = false);
// The collider of RaycastNearest, or null.
[[nodiscard]] Collider* Raycast(World& world, const Ray& ray, bool includeTriggers = false);
// Colliders whose ground footprint (x, z) holds the point, edges included, in hierarchy order.
// The point's height is ignored.
[[nodiscard]] std::vector<Collider*> OverlapGround(World& world, const glm::vec3& point,
                                                   bool includeTriggers = false);
}  // namespace Physics

// Gives the world its trigger pass: a root object named "Physics" whose component owns the
// world's TriggerSystem, adds it to the world when created and takes it out when destroyed
// (with the object, or with the world). Deactivating that object does not pause the pass.
// Calling it again for a world that already has a trigger system returns that system.
TriggerSystem& InstallPhysics(World& world);

}  // namespace engine
