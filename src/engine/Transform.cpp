/*
 * Turns local position, rotation and scale into world values by recursing up the parent chain, and
 * the setters turn world values back into local ones. Points go through the full matrix, while
 * rotation and scale are each combined on their own. Separately, SeenVersion compares the local
 * values with a snapshot and numbers each change from a counter shared by all transforms.
 */
#include "engine/Transform.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/GameObject.h"

namespace engine {

namespace {

// Whether the rotation and scale are exactly none, to the bit (a -0 would change the signs of
// zeros in the full product, so it does not count).
bool OnlyMoves(const glm::quat& rotation, const glm::vec3& scale) {
    // The constructor takes w first. The equivalent rotation -1, 0, 0, 0 fails the byte test and
    // takes the full product instead.
    static constexpr glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 kNoScale{1.0f};
    return std::memcmp(&rotation, &kNoRotation, sizeof rotation) == 0 &&
           std::memcmp(&scale, &kNoScale, sizeof scale) == 0;
}

}  // namespace

glm::mat4 Transform::LocalToWorld() const {
    // Most objects only move: their translation alone is the very same matrix as the product
    // with an identity rotation and scale, without the two multiplications.
    glm::mat4 local = OnlyMoves(LocalRotation, LocalScale)
                          ? glm::translate(glm::mat4(1.0f), LocalPosition)
                          : glm::translate(glm::mat4(1.0f), LocalPosition) *
                                glm::mat4_cast(LocalRotation) *
                                glm::scale(glm::mat4(1.0f), LocalScale);
    if (const GameObject* parent = m_Owner->GetParent()) {
        // The parent stands on the left so that the child's own transform applies first: a child
        // at x = 1 under an unrotated parent at x = 10 with scale 2 lands at 12.
        return parent->transform.LocalToWorld() * local;
    }
    return local;
}

namespace {

// Both counters are raised before use, so they start at 1 and 0 stays free to mean "never looked"
// or "no pass".
uint64_t g_LastVersion = 0;
uint64_t g_LastLookPass = 0;

}  // namespace

uint64_t Transform::NextLookPass() {
    return ++g_LastLookPass;
}

uint64_t Transform::SeenVersion(uint64_t pass) const {
    if (pass != 0 && pass == m_SeenPass && m_SeenVersion != 0) {
        return m_SeenVersion;
    }
    m_SeenPass = pass;
    // The zero test gives a first look its number even when the values equal the snapshot's
    // defaults. Only local values are compared, so a parent's move leaves this number alone.
    if (m_SeenVersion == 0 || LocalPosition != m_SeenPosition || LocalRotation != m_SeenRotation ||
        LocalScale != m_SeenScale) {
        m_SeenPosition = LocalPosition;
        m_SeenRotation = LocalRotation;
        m_SeenScale = LocalScale;
        m_SeenVersion = ++g_LastVersion;
    }
    return m_SeenVersion;
}

glm::vec3 Transform::GetPosition() const {
    if (const GameObject* parent = m_Owner->GetParent()) {
        return parent->transform.TransformPoint(LocalPosition);
    }
    return LocalPosition;
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
    if (const GameObject* parent = m_Owner->GetParent()) {
        LocalPosition = parent->transform.InverseTransformPoint(worldPosition);
    } else {
        LocalPosition = worldPosition;
    }
}

glm::quat Transform::GetRotation() const {
    if (const GameObject* parent = m_Owner->GetParent()) {
        return parent->transform.GetRotation() * LocalRotation;
    }
    return LocalRotation;
}

void Transform::SetRotation(const glm::quat& worldRotation) {
    if (const GameObject* parent = m_Owner->GetParent()) {
        // Undoes the parent's turn so that GetRotation gives back the requested one: under a
        // parent turned 90 degrees about Y, a world turn of 120 stores 30.
        LocalRotation = glm::inverse(parent->transform.GetRotation()) * worldRotation;
    } else {
        LocalRotation = worldRotation;
    }
}

glm::vec3 Transform::GetLocalEulerAngles() const {
    return glm::degrees(glm::eulerAngles(LocalRotation));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    LocalRotation = glm::quat(glm::radians(degrees));
}

glm::vec3 Transform::GetLossyScale() const {
    if (const GameObject* parent = m_Owner->GetParent()) {
        return parent->transform.GetLossyScale() * LocalScale;
    }
    return LocalScale;
}

glm::vec3 Transform::Up() const {
    return GetRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec3 Transform::Forward() const {
    return GetRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& localPoint) const {
    // The w of 1 lets the translation apply.
    return glm::vec3(LocalToWorld() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(worldPoint, 1.0f));
}

}  // namespace engine
