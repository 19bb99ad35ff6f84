#include "engine/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

std::optional<glm::vec3> Ray::HitGround() const {
    if (std::abs(Direction.y) < 1e-6f) {
        return std::nullopt;
    }
    const float distance = -Origin.y / Direction.y;
    if (distance < 0.0f) {
        return std::nullopt;
    }
    glm::vec3 point = At(distance);
    point.y = 0.0f;
    return point;
}

Camera* Camera::Main() {
    World* world = World::Current();
    if (world == nullptr) {
        return nullptr;
    }
    for (Camera* camera : world->FindObjectsOfType<Camera>()) {
        if (camera->GetGameObject().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetGameObject().transform;
    const glm::vec3 eye = t.GetPosition();
    const glm::quat rotation = t.GetRotation();
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::lookAtLH(eye, eye + forward, up);
}

glm::mat4 Camera::ProjectionMatrix(glm::ivec2 viewport) const {
    const float aspect = viewport.y > 0 ? static_cast<float>(viewport.x) / static_cast<float>(viewport.y) : 1.0f;
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), aspect, NearClip, FarClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::ivec2 viewport) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(viewport) * view;
    if (std::abs(clip.w) < 1e-7f) {
        return {0.0f, 0.0f, view.z};
    }
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(viewport.x),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(viewport.y), view.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen, glm::ivec2 viewport) const {
    const float ndcX = viewport.x > 0 ? screen.x / static_cast<float>(viewport.x) * 2.0f - 1.0f : 0.0f;
    const float ndcY = viewport.y > 0 ? 1.0f - screen.y / static_cast<float>(viewport.y) * 2.0f : 0.0f;
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix(viewport) * ViewMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndcX, ndcY, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndcX, ndcY, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.Origin = glm::vec3(nearPoint);
    ray.Direction = glm::normalize(glm::vec3(farPoint - nearPoint));
    return ray;
}

}  // namespace engine
