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

private:
    GameObject* m_Owner;
};

}  // namespace engine
