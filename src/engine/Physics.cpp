#include "engine/Physics.h"

#include <algorithm>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/TriggerSystem.h"
#include "engine/World.h"

namespace engine {

namespace {

bool Counts(const Collider& collider, bool includeTriggers) {
    return collider.IsEnabled() && (includeTriggers || !collider.IsTrigger);
}

// Owner of the world's trigger pass, on the root object "Physics".
class PhysicsHost final : public Component {
public:
    explicit PhysicsHost(World& world) : m_System(world) {}
    [[nodiscard]] TriggerSystem& System() { return m_System; }

    void Awake() override { GetWorld().AddSystem(&m_System); }
    // The world may still hold this frame's list of systems: the system stays in memory until the
    // frame ends and, shut down, ignores the rest of the frame.
    void OnDestroy() override {
        GetWorld().RemoveSystem(&m_System);
        m_System.Shutdown();
    }

private:
    TriggerSystem m_System;
};

}  // namespace

std::optional<RaycastHit> Physics::RaycastNearest(World& world, const Ray& ray,
                                                  bool includeTriggers) {
    std::optional<RaycastHit> nearest;
    for (Collider* collider : world.Listed<Collider>()) {
        if (!Counts(*collider, includeTriggers)) {
            continue;
        }
        const std::optional<float> distance = collider->Raycast(ray);
        if (!distance) {
            continue;
        }
        // The list is in the order colliders began taking part: ties go by hierarchy order.
        if (!nearest || *distance < nearest->Distance ||
            (*distance == nearest->Distance &&
             GameObject::HierarchyBefore(*collider, *nearest->Target))) {
            nearest = RaycastHit{collider, *distance, ray.At(*distance)};
        }
    }
    return nearest;
}

Collider* Physics::Raycast(World& world, const Ray& ray, bool includeTriggers) {
    const std::optional<RaycastHit> hit = RaycastNearest(world, ray, includeTriggers);
    return hit ? hit->Target : nullptr;
}

std::vector<Collider*> Physics::OverlapGround(World& world, const glm::vec3& point,
                                              bool includeTriggers) {
    std::vector<Collider*> result;
    const glm::vec2 ground{point.x, point.z};
    for (Collider* collider : world.Listed<Collider>()) {
        if (Counts(*collider, includeTriggers) && collider->CachedFootprint().Contains(ground)) {
            result.push_back(collider);
        }
    }
    std::sort(result.begin(), result.end(), [](const Collider* a, const Collider* b) {
        return GameObject::HierarchyBefore(*a, *b);
    });
    return result;
}

TriggerSystem& InstallPhysics(World& world) {
    if (TriggerSystem* existing = TriggerSystem::Of(world)) {
        return *existing;
    }
    GameObject& object = world.CreateObject("Physics");
    return object.AddComponent<PhysicsHost>(world).System();
}

}  // namespace engine
