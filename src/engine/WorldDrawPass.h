#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/RenderDevice.h"

namespace engine {

class Camera;
class World;

// Sort orders of world drawing (DrawKey::SortOrder). Lower is drawn first, whatever the depth;
// within one sort order, farther things are drawn first.
namespace WorldSortOrder {
// Ground quads (the board's cells): under everything that stands on the board.
inline constexpr int GROUND = -100;
// Sprites, particles and texts unless told otherwise.
inline constexpr int DEFAULT = 0;
}  // namespace WorldSortOrder

// The main camera and the output size of one frame, with the projections world drawing needs.
// Screen positions are pixels from the top-left corner; depth for sorting is the straight-line
// distance from the camera.
class WorldView {
public:
    WorldView(const Camera& camera, glm::ivec2 viewport);

    [[nodiscard]] const Camera& GetCamera() const { return *m_Camera; }
    [[nodiscard]] glm::ivec2 Viewport() const { return m_Viewport; }
    [[nodiscard]] glm::vec3 Eye() const { return m_Eye; }

    // Screen x, y and the distance in front of the camera (as Camera::WorldToScreenPoint), or
    // nothing when the point is not between the near and far planes (behind the camera, say).
    [[nodiscard]] std::optional<glm::vec3> Project(const glm::vec3& world) const;
    // The sort depth of a world point.
    [[nodiscard]] float Distance(const glm::vec3& world) const;
    // Screen pixels per world unit on a camera-facing plane `viewDepth` in front of the camera.
    [[nodiscard]] float PixelsPerUnit(float viewDepth) const;

    // Adds a camera-facing rectangle: `worldSize` (width, height in world units) at `position`,
    // with `pivot` (fraction of the size from the bottom-left corner) on the projected position.
    // The rectangle is upright and axis-aligned on screen. `uvs` are the corners' texture
    // coordinates in Sprite order (bottom-left, top-left, top-right, bottom-right). Returns false
    // (nothing added) when the position is not in front of the camera.
    bool AddBillboard(DrawList& list, const Texture* texture, const std::array<glm::vec2, 4>& uvs,
                      const glm::vec3& position, glm::vec2 worldSize, glm::vec2 pivot,
                      const glm::vec4& color, int sortOrder) const;

private:
    const Camera* m_Camera;
    glm::ivec2 m_Viewport;
    glm::vec3 m_Eye;
    glm::mat4 m_ViewProjection;
    float m_Near;
    float m_Far;
};

// Base of the components the world draw pass draws. A renderable takes part while it is active
// and enabled: it joins its world's drawing list in OnEnable and leaves it in OnDisable, and is
// asked, in the order renderables joined, to add its triangles for the frame.
// Derived classes that override OnEnable / OnDisable call these first. The drawing lists are a
// static table reset with the world, like the game's other tables: one world at a time.
class Renderable : public Component {
public:
    // Drawing order against other world renderables; see WorldSortOrder.
    int SortOrder = WorldSortOrder::DEFAULT;
    // Multiplies the picture's colours (0..1 per channel; alpha is opacity).
    glm::vec4 Tint{1.0f};

    void OnEnable() override;
    void OnDisable() override;

    // Adds this frame's triangles. Called only while active and enabled; must not change the
    // world (no activation, enabling or destruction).
    virtual void Submit(const WorldView& view, DrawList& list) = 0;
};

// Draws the world's renderables with the main camera (Camera::Main of the world) into each
// frame. It is a component: while active and enabled it is one of its world's draw passes, so
// the world draws the board only when an object carries one (InstallWorldDrawing adds it). With
// no main camera nothing is drawn and one warning is logged.
class WorldDrawPass final : public Component, public IDrawPass {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Submit(World& world, DrawList& list, glm::ivec2 outputSize) override;

private:
    bool m_WarnedNoCamera = false;
    std::vector<Renderable*> m_Drawing;  // this frame's renderables, kept from frame to frame
};

// Makes the world draw its renderables: a root object "WorldDrawing" carrying a WorldDrawPass,
// unless an active one exists already (which is then returned).
WorldDrawPass& InstallWorldDrawing(World& world);

}  // namespace engine
