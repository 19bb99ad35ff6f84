#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Physics.h"

namespace engine {

enum class GroundShapeKind { CIRCLE, BOX };

// The outline of a collider on the ground plane, in world units. Points are (x, z) of the world.
struct GroundShape {
    GroundShapeKind Kind = GroundShapeKind::CIRCLE;
    glm::vec2 Center{0.0f};
    float Radius = 0.0f;          // CIRCLE
    glm::vec2 HalfExtents{0.0f};  // BOX: half sizes along AxisX and AxisZ
    glm::vec2 AxisX{1.0f, 0.0f};  // BOX: unit direction of the box's own x on the ground
    glm::vec2 AxisZ{0.0f, 1.0f};  // BOX: unit direction of the box's own z on the ground

    // Edges included.
    [[nodiscard]] bool Contains(const glm::vec2& point) const;
    // True only when the outlines share some area: outlines that merely touch do not overlap, so
    // pieces on neighbouring cells, sized to the cell, stay apart.
    [[nodiscard]] bool Overlaps(const GroundShape& other) const;
};

// A shape on the object that touches can hit and that, as a trigger volume, reports overlaps
// with other trigger volumes (see TriggerSystem). The shape sits at Center in the object's own
// frame, so it moves, turns and scales with the object.
//
// A collider that stops taking part (its object deactivated or destroyed, the collider disabled
// or destroyed) ends its trigger overlaps at once: both sides hear OnTriggerExit right then, the
// side that is going away included, as long as its object is not destroyed yet.
class Collider : public Component {
public:
    using ListedAs = Collider;

    glm::vec3 Center{0.0f};
    // A trigger volume is left out of ray tests unless asked for, and reports enter / exit with
    // other trigger volumes in the frame's trigger pass.
    bool IsTrigger = false;

    // Distance along the ray to the first point of the shape, if the ray meets it in front of its
    // origin (0 when the origin is inside).
    [[nodiscard]] virtual std::optional<float> Raycast(const Ray& ray) const = 0;
    // The shape seen from above, where it is now.
    [[nodiscard]] virtual GroundShape Footprint() const = 0;
    // The same, kept from the last call while the transforms of the object and its parents and
    // the shape's own fields stay as they were (compared, so any way of moving it counts).
    // `lookPass`: a Transform::NextLookPass number shared by a batch of calls during which
    // nothing moves, so shared parents are compared once; 0 compares everything.
    [[nodiscard]] const GroundShape& CachedFootprint(uint64_t lookPass = 0) const;

    // Whether the two footprints overlap on the ground plane (x, z).
    [[nodiscard]] bool Overlaps(const Collider& other) const;
    // Where Center is in the world.
    [[nodiscard]] glm::vec3 WorldCenter() const;

    // Ends the collider's trigger overlaps. Final so that no shape can forget to.
    void OnDisable() final;

protected:
    // The shape's own fields besides Center (a radius, a size), for CachedFootprint to notice a
    // change; false when the shape cannot say, and its footprint is then never kept.
    [[nodiscard]] virtual bool ShapeKey(glm::vec4& /*key*/) const { return false; }

    // Narrows [from, to], distances along a ray, to where the ray's coordinate `origin + t *
    // direction` on one axis lies within [-halfWidth, halfWidth]. False when nothing is left.
    static bool ClipToSlab(float origin, float direction, float halfWidth, float& from, float& to);

private:
    friend class TriggerSystem;

    // One level of the transform chain when the footprint was kept (Transform::SeenVersion).
    struct Link {
        const GameObject* Object = nullptr;
        uint64_t Version = 0;
    };
    // Deeper chains are not kept.
    static constexpr std::size_t kKeptDepth = 8;
    [[nodiscard]] bool ChainUnchanged(const glm::vec4& shapeKey, uint64_t lookPass) const;
    void KeepChain(const glm::vec4& shapeKey, uint64_t lookPass) const;

    mutable std::array<Link, kKeptDepth> m_Chain{};
    mutable std::size_t m_ChainLength = 0;
    mutable glm::vec3 m_KeptCenter{0.0f};
    mutable glm::vec4 m_KeptShape{0.0f};
    mutable GroundShape m_KeptFootprint;
    // Advances whenever CachedFootprint works the footprint out afresh, so a reader that noted it
    // can tell whether the footprint may have changed since.
    mutable uint64_t m_FootprintStamp = 0;

    // Kept by the trigger pass and read by nothing else: the pass that last counted this collider
    // as a volume (0: none), the footprint stamp that pass saw, and, during a pass, whether the
    // pass found it moved, new or no longer a volume.
    uint64_t m_TriggerPass = 0;
    uint64_t m_TriggerSeenStamp = 0;
    bool m_TriggerChanged = false;
};

}  // namespace engine
