/*
 * Turns a camera object's transform and lens fields into view and projection matrices, and
 * converts between world points and viewport pixels in both directions. These conversions read the
 * transform and fields afresh on each call, so nothing has to be refreshed after the object moves.
 * The choice of main camera is the exception: its answer sits in one file-wide cache, checked
 * against the world's version counters and cleared by the reset that the constructor registers.
 */
#include "engine/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/StaticTables.h"
#include "engine/World.h"

namespace engine {

std::optional<glm::vec3> Ray::HitGround() const {
    if (std::abs(Direction.y) < 1e-6f) {
        return std::nullopt;
    }
    // Solves Origin.y + distance * Direction.y = 0. From height 10 with Direction.y -0.5 the
    // distance is 20; with +0.5 it is -20, behind the origin, and is refused below.
    const float distance = -Origin.y / Direction.y;
    if (distance < 0.0f) {
        return std::nullopt;
    }
    glm::vec3 point = At(distance);
    // Rounding in At can leave a tiny height, so the point is put exactly on the plane.
    point.y = 0.0f;
    return point;
}

Camera* Camera::Main() {
    const World* world = World::Current();
    return world != nullptr ? Main(*world) : nullptr;
}

namespace {
// The last answer of Camera::Main and what it depended on: the cameras taking part, the
// hierarchy (which of several comes first) and the tags. Reset with the world.
struct MainCameraCache {
    // Compared by address only. Null matches no world, so a freshly reset cache always misses;
    // without the reset, a later world at the same address could match old counters.
    const World* Of = nullptr;
    uint64_t Cameras = 0;
    uint64_t Hierarchy = 0;
    uint64_t Tags = 0;
    Camera* Found = nullptr;
};
MainCameraCache g_MainCamera;

void ResetMainCamera() {
    g_MainCamera = MainCameraCache{};
}
}  // namespace

Camera::Camera() {
    RegisterStaticReset(&ResetMainCamera);
}

Camera* Camera::Main(const World& world) {
    MainCameraCache& cache = g_MainCamera;
    const uint64_t cameras = world.ListedVersion<Camera>();
    // All four must match. A null answer is kept too, so a world with no main camera is not
    // searched again on each call.
    if (cache.Of == &world && cache.Cameras == cameras &&
        cache.Hierarchy == world.HierarchyVersion() && cache.Tags == world.TagVersion()) {
        return cache.Found;
    }
    Camera* found = nullptr;
    for (Camera* camera : world.Listed<Camera>()) {
        // The listed order is not relied on: among tagged cameras, the one earliest in the
        // hierarchy replaces the one found so far.
        if (camera->GetGameObject().CompareTag("MainCamera") &&
            (found == nullptr || GameObject::HierarchyBefore(*camera, *found))) {
            found = camera;
        }
    }
    cache = MainCameraCache{&world, cameras, world.HierarchyVersion(), world.TagVersion(), found};
    return found;
}

void Camera::LookAt(const glm::vec3& target, const glm::vec3& up) {
    Transform& t = GetGameObject().transform;
    const glm::vec3 offset = target - t.GetPosition();
    const float length = glm::length(offset);
    if (length < 1e-6f) {
        return;
    }
    const glm::vec3 forward = offset / length;
    // A zero `up` cannot be normalized without producing NaN, so world +y stands in for it.
    glm::vec3 screenUp = glm::length(up) > 1e-6f ? glm::normalize(up) : glm::vec3(0.0f, 1.0f, 0.0f);
    // For unit vectors this length is the sine of the angle between them. Looking straight down
    // with the default `up` gives 0, and no sideways axis could be derived from that pair.
    if (glm::length(glm::cross(forward, screenUp)) < 1e-4f) {
        screenUp = glm::vec3(0.0f, 0.0f, 1.0f);
    }
    t.SetRotation(glm::quatLookAtLH(forward, screenUp));
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetGameObject().transform;
    const glm::vec3 eye = t.GetPosition();
    const glm::quat rotation = t.GetRotation();
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // lookAtLH wants a point to look at, not a direction, hence eye + forward. The object's scale
    // plays no part.
    return glm::lookAtLH(eye, eye + forward, up);
}

float Camera::Aspect(glm::ivec2 viewport) const {
    if (viewport.x <= 0 || viewport.y <= 0) {
        return 1.0f;
    }
    return static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
}

glm::mat4 Camera::ProjectionMatrix(glm::ivec2 viewport) const {
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), Aspect(viewport), NearClip, FarClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::ivec2 viewport) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(viewport) * view;
    // With this projection clip.w equals view.z, so a value near zero means the point lies in the
    // camera's own plane, where the division below has no usable result.
    if (std::abs(clip.w) < 1e-7f) {
        return {0.0f, 0.0f, view.z};
    }
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Pixel y grows downwards while ndc y grows upwards, hence the flip: in 1920 x 1080, ndc (0.5,
    // 0.5) becomes pixel (1440, 270).
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(viewport.x),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(viewport.y), view.z};
}

// Built from the camera's axes, so no matrix is inverted per touch.
Ray Camera::ScreenPointToRay(const glm::vec2& screen, glm::ivec2 viewport) const {
    // Undoes the mapping of WorldToScreenPoint: pixel (1440, 270) of 1920 x 1080 gives (0.5, 0.5)
    // again. An empty viewport side falls back to the middle of the view.
    const float ndcX =
        viewport.x > 0 ? screen.x / static_cast<float>(viewport.x) * 2.0f - 1.0f : 0.0f;
    const float ndcY =
        viewport.y > 0 ? 1.0f - screen.y / static_cast<float>(viewport.y) * 2.0f : 0.0f;
    const Transform& t = GetGameObject().transform;
    const glm::quat rotation = t.GetRotation();
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const float tanHalf = std::tan(glm::radians(FieldOfView) * 0.5f);
    // The point of the plane one unit in front of the camera under the screen point.
    const glm::vec3 throughUnitPlane =
        forward + right * (ndcX * tanHalf * Aspect(viewport)) + up * (ndcY * tanHalf);
    Ray ray;
    // The unnormalized vector reaches exactly one unit along forward, so scaling it by NearClip
    // lands on the near plane. Distances along the ray therefore count from there, not from the
    // eye.
    ray.Origin = t.GetPosition() + throughUnitPlane * NearClip;
    ray.Direction = glm::normalize(throughUnitPlane);
    return ray;
}

float Camera::PixelsPerUnit(float depth, glm::ivec2 viewport) const {
    const float tanHalf = std::tan(glm::radians(FieldOfView) * 0.5f);
    if (depth <= 0.0f || tanHalf <= 0.0f) {
        return 0.0f;
    }
    // The view is 2 * depth * tanHalf units high at that depth. With 60 degrees, depth 10 and 1080
    // pixels, that is about 11.55 units, or 93.5 pixels per unit.
    return static_cast<float>(viewport.y) / (2.0f * depth * tanHalf);
}

}  // namespace engine
