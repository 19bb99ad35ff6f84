/*
 * Tests ground outlines against points and each other, and keeps each collider's outline until
 * something it was computed from changes. CachedFootprint gets the shape's fields from ShapeKey,
 * has ChainUnchanged compare them and the parent chain with the kept copy, and on a mismatch calls
 * Footprint and then KeepChain. The kept state is written from const methods without locking, so
 * calls for one collider must not run concurrently.
 */
#include "engine/Collider.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "engine/GameObject.h"
#include "engine/TriggerSystem.h"

namespace engine {

namespace {

// The ground point of a circle in a box's own axes.
glm::vec2 ToBoxAxes(const GroundShape& box, const glm::vec2& point) {
    const glm::vec2 offset = point - box.Center;
    return {glm::dot(offset, box.AxisX), glm::dot(offset, box.AxisZ)};
}

bool CircleOverlapsCircle(const GroundShape& a, const GroundShape& b) {
    const glm::vec2 offset = a.Center - b.Center;
    const float reach = a.Radius + b.Radius;
    // Squared distances avoid a root, and the strict comparison leaves touching circles apart:
    // radii 0.5 and 0.5 at distance 1 compare 1 < 1.
    return glm::dot(offset, offset) < reach * reach;
}

bool CircleOverlapsBox(const GroundShape& circle, const GroundShape& box) {
    const glm::vec2 local = ToBoxAxes(box, circle.Center);
    if (std::abs(local.x) < box.HalfExtents.x && std::abs(local.y) < box.HalfExtents.y) {
        return true;  // centre inside: overlapping even for a circle of no size
    }
    // Clamping gives the box point closest to the centre. For half extents of 2 and a centre at
    // (3, 0) that is (2, 0), so a circle needs a radius above 1 to overlap.
    const glm::vec2 nearest = glm::clamp(local, -box.HalfExtents, box.HalfExtents);
    const glm::vec2 offset = local - nearest;
    return glm::dot(offset, offset) < circle.Radius * circle.Radius;
}

// Half the width of the box's outline measured along `axis` (unit).
float ReachAlong(const GroundShape& box, const glm::vec2& axis) {
    // A square with half extents of 1, measured along its diagonal, reaches 0.707 + 0.707 = 1.414.
    return box.HalfExtents.x * std::abs(glm::dot(box.AxisX, axis)) +
           box.HalfExtents.y * std::abs(glm::dot(box.AxisZ, axis));
}

// Two rectangles are apart exactly when one of their four edge directions separates them.
bool BoxOverlapsBox(const GroundShape& a, const GroundShape& b) {
    const glm::vec2 offset = b.Center - a.Center;
    for (const glm::vec2& axis : {a.AxisX, a.AxisZ, b.AxisX, b.AxisZ}) {
        // Equality counts as separated, so boxes sharing only an edge do not overlap.
        if (std::abs(glm::dot(offset, axis)) >= ReachAlong(a, axis) + ReachAlong(b, axis)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool GroundShape::Contains(const glm::vec2& point) const {
    if (Kind == GroundShapeKind::CIRCLE) {
        const glm::vec2 offset = point - Center;
        return glm::dot(offset, offset) <= Radius * Radius;
    }
    const glm::vec2 local = ToBoxAxes(*this, point);
    return std::abs(local.x) <= HalfExtents.x && std::abs(local.y) <= HalfExtents.y;
}

bool GroundShape::Overlaps(const GroundShape& other) const {
    const bool circle = Kind == GroundShapeKind::CIRCLE;
    const bool otherCircle = other.Kind == GroundShapeKind::CIRCLE;
    if (circle && otherCircle) {
        return CircleOverlapsCircle(*this, other);
    }
    if (circle) {
        return CircleOverlapsBox(*this, other);
    }
    if (otherCircle) {
        return CircleOverlapsBox(other, *this);
    }
    return BoxOverlapsBox(*this, other);
}

bool Collider::Overlaps(const Collider& other) const {
    return Footprint().Overlaps(other.Footprint());
}

bool Collider::ChainUnchanged(const glm::vec4& shapeKey, uint64_t lookPass) const {
    // A chain length of 0 marks that nothing is kept, so the first call always recomputes.
    if (m_ChainLength == 0 || Center != m_KeptCenter || shapeKey != m_KeptShape) {
        return false;
    }
    std::size_t depth = 0;
    for (const GameObject* o = &GetGameObject(); o != nullptr; o = o->GetParent(), ++depth) {
        // The chain is now longer than the kept one. Stopping here also keeps the index below
        // inside the array when all its links are in use.
        if (depth == m_ChainLength) {
            return false;
        }
        const Link& link = m_Chain[depth];
        // The object is compared as well as its version, so moving under a different parent is
        // noticed even if the version numbers agree.
        if (link.Object != o || link.Version != o->transform.SeenVersion(lookPass)) {
            return false;
        }
    }
    // A shorter chain can match link by link and still differ, as when the topmost parent was
    // removed.
    return depth == m_ChainLength;
}

void Collider::KeepChain(const glm::vec4& shapeKey, uint64_t lookPass) const {
    // Cleared before any link is overwritten and set again only after the whole walk, so a
    // half-written chain never passes for a kept one.
    m_ChainLength = 0;
    std::size_t depth = 0;
    for (const GameObject* o = &GetGameObject(); o != nullptr; o = o->GetParent(), ++depth) {
        if (depth == kKeptDepth) {
            return;  // too deep to keep: m_ChainLength stays 0
        }
        m_Chain[depth] = Link{o, o->transform.SeenVersion(lookPass)};
    }
    m_ChainLength = depth;
    m_KeptCenter = Center;
    m_KeptShape = shapeKey;
}

const GroundShape& Collider::CachedFootprint(uint64_t lookPass) const {
    glm::vec4 shapeKey{0.0f};
    const bool keepable = ShapeKey(shapeKey);
    if (keepable && ChainUnchanged(shapeKey, lookPass)) {
        return m_KeptFootprint;
    }
    m_KeptFootprint = Footprint();
    // Advances even when the new outline equals the old one: a changed stamp means a
    // recomputation, not necessarily a different shape.
    ++m_FootprintStamp;
    if (keepable) {
        KeepChain(shapeKey, lookPass);
    } else {
        m_ChainLength = 0;
    }
    // This refers to the collider's own storage, which a later recomputation overwrites. Copy it
    // to compare old with new.
    return m_KeptFootprint;
}

glm::vec3 Collider::WorldCenter() const {
    return GetGameObject().transform.TransformPoint(Center);
}

bool Collider::ClipToSlab(float origin, float direction, float halfWidth, float& from, float& to) {
    if (std::abs(direction) < 1e-8f) {
        // Parallel to the slab: inside along its whole length or never.
        return std::abs(origin) <= halfWidth;
    }
    // With origin 5, direction -1 and half width 1 these come out as 6 and 4, so they are swapped
    // to give the interval 4 to 6.
    float enter = (-halfWidth - origin) / direction;
    float exit = (halfWidth - origin) / direction;
    if (enter > exit) {
        std::swap(enter, exit);
    }
    from = std::max(from, enter);
    to = std::min(to, exit);
    // The interval only ever shrinks, so clips on several axes can be chained. Starting `from` at
    // 0 rejects a slab behind the ray.
    return from <= to;
}

void Collider::OnDisable() {
    // Called whatever IsTrigger says now, since that public field may have changed after an
    // overlap began. When SetEnabled leads here, the collider already counts as disabled.
    TriggerSystem::VolumeLeaving(*this);
}

}  // namespace engine
