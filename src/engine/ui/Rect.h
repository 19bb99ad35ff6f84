#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine::ui {

// An axis-aligned rectangle, x to the right and y down (the screen's own directions).
struct Rect {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    [[nodiscard]] static Rect FromPositionSize(glm::vec2 position, glm::vec2 size) {
        return {position, position + size};
    }
    [[nodiscard]] glm::vec2 Size() const { return Max - Min; }
    [[nodiscard]] glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    // Min edges inside, max edges outside, so neighbouring rectangles never share a point.
    [[nodiscard]] bool Contains(glm::vec2 point) const {
        return point.x >= Min.x && point.x < Max.x && point.y >= Min.y && point.y < Max.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Scale then offset, per axis: how the points of one interface frame land in another (the
// interface has no rotation, so this is all a frame change needs).
struct RectMapping {
    glm::vec2 Scale{1.0f};
    glm::vec2 Offset{0.0f};

    [[nodiscard]] glm::vec2 Apply(glm::vec2 point) const { return point * Scale + Offset; }
    // A mirrored axis (negative scale) still gives Min <= Max.
    [[nodiscard]] Rect Apply(const Rect& rect) const {
        const glm::vec2 a = Apply(rect.Min);
        const glm::vec2 b = Apply(rect.Max);
        return {glm::min(a, b), glm::max(a, b)};
    }
    // The point that maps to `point`; an axis squashed to nothing gives the offset itself.
    [[nodiscard]] glm::vec2 Invert(glm::vec2 point) const {
        glm::vec2 result{0.0f};
        for (int axis = 0; axis < 2; ++axis) {
            result[axis] = Scale[axis] != 0.0f ? (point[axis] - Offset[axis]) / Scale[axis] : 0.0f;
        }
        return result;
    }
    // This mapping after `inner`: points go through `inner` first, then through this one.
    [[nodiscard]] RectMapping After(const RectMapping& inner) const {
        return {Scale * inner.Scale, Scale * inner.Offset + Offset};
    }
};

}  // namespace engine::ui
