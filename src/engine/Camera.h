#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {

struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};  // unit length

    [[nodiscard]] glm::vec3 At(float distance) const { return Origin + Direction * distance; }
    // Where the ray meets the ground plane y = 0, if it does (in front of its origin).
    [[nodiscard]] std::optional<glm::vec3> HitGround() const;
};

// A perspective camera looking along its object's forward axis (+z of its rotation), y up.
// Screen points are pixels from the top-left corner of a viewport of the given size.
class Camera : public Component {
public:
    float FieldOfView = 60.0f;  // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    // The camera that shows the board: the first one tagged "MainCamera".
    [[nodiscard]] static Camera* Main();

    [[nodiscard]] glm::mat4 ViewMatrix() const;
    [[nodiscard]] glm::mat4 ProjectionMatrix(glm::ivec2 viewport) const;
    // x, y: screen pixels; z: distance in front of the camera (negative behind it).
    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::ivec2 viewport) const;
    [[nodiscard]] Ray ScreenPointToRay(const glm::vec2& screen, glm::ivec2 viewport) const;
};

}  // namespace engine
