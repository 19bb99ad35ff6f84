#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/Component.h"

namespace engine {

struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};  // unit length

    [[nodiscard]] glm::vec3 At(float distance) const { return Origin + Direction * distance; }
    // Where the ray meets the ground plane y = 0, if it does (in front of its origin). A ray
    // parallel to the ground never meets it.
    [[nodiscard]] std::optional<glm::vec3> HitGround() const;
};

// A perspective camera looking along its object's forward axis (+z of its rotation), y up and
// x to the right on screen (left-handed, like the world's transforms).
// Screen points are pixels from the top-left corner of a viewport of the given size.
class Camera : public Component {
public:
    using ListedAs = Camera;

    Camera();

    float FieldOfView = 60.0f;  // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    // The camera that shows the board: the first enabled one tagged "MainCamera" on an active
    // object, in hierarchy order, in the current world (or in `world`); null when there is none.
    // Kept between calls until a camera starts or stops taking part, the hierarchy or a tag
    // changes.
    [[nodiscard]] static Camera* Main();
    [[nodiscard]] static Camera* Main(const World& world);

    // Turns the camera's object to look at `target` with `up` as near to screen-up as the view
    // allows. Nothing changes when `target` is the camera's own position; an `up` parallel to
    // the view direction is replaced by world +z (the camera then looks straight down or up
    // with world +z at the top of the screen).
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

    [[nodiscard]] glm::mat4 ViewMatrix() const;
    [[nodiscard]] glm::mat4 ProjectionMatrix(glm::ivec2 viewport) const;
    // x, y: screen pixels; z: distance in front of the camera along its forward axis (negative
    // behind it). x and y mean nothing for points at or behind the camera: check z first.
    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::ivec2 viewport) const;
    // The ray from the near plane through the screen point, pointing away from the camera.
    [[nodiscard]] Ray ScreenPointToRay(const glm::vec2& screen, glm::ivec2 viewport) const;
    // How many screen pixels one world unit covers on a plane facing the camera at `depth`
    // (distance in front of it, as WorldToScreenPoint's z). Zero for depth <= 0.
    [[nodiscard]] float PixelsPerUnit(float depth, glm::ivec2 viewport) const;

private:
    [[nodiscard]] float Aspect(glm::ivec2 viewport) const;
};

}  // namespace engine
