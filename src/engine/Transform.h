#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

// Position, rotation and scale of a GameObject relative to its parent. World-space values are
// derived through the parent chain on demand; nothing is cached, so they are always current.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_Owner(&owner) {}

    glm::vec3 LocalPosition{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 LocalScale{1.0f};

    [[nodiscard]] glm::mat4 LocalToWorld() const;
    [[nodiscard]] glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& worldPosition);
    [[nodiscard]] glm::quat GetRotation() const;
    void SetRotation(const glm::quat& worldRotation);
    // Local Euler angles in degrees (x, y, z).
    [[nodiscard]] glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    // Scale of the object in world space, ignoring rotation.
    [[nodiscard]] glm::vec3 GetLossyScale() const;
    // Direction of the local axes in world space.
    [[nodiscard]] glm::vec3 Up() const;
    [[nodiscard]] glm::vec3 Forward() const;
    [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;

    [[nodiscard]] GameObject& GetGameObject() const { return *m_Owner; }

    // A number that changes whenever this call finds the local position, rotation or scale
    // different from the last time it looked; no two transforms ever share one, and a value
    // that changed and changed back in between keeps its number. Within one `pass` (a number
    // the caller takes from NextLookPass, during which no transform changes) it looks once, so
    // the many colliders under one parent compare that parent once; pass 0 always looks.
    [[nodiscard]] uint64_t SeenVersion(uint64_t pass) const;
    [[nodiscard]] static uint64_t NextLookPass();

private:
    GameObject* m_Owner;
    mutable glm::vec3 m_SeenPosition{0.0f};
    mutable glm::quat m_SeenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 m_SeenScale{1.0f};
    mutable uint64_t m_SeenVersion = 0;
    mutable uint64_t m_SeenPass = 0;
};

}  // namespace engine
