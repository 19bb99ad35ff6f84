/*
 * Fits a portrait rectangle into an output of any shape and converts output points into that
 * rectangle's pixels, either refusing points outside it or pulling them in.
 */
#include "engine/sdl/PortraitArea.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine::sdl {

// Half-open: the left and top edges belong to the rectangle, the right and bottom ones do not, so
// a zero-sized one contains nothing.
bool PixelRect::Contains(glm::vec2 point) const {
    return point.x >= static_cast<float>(Origin.x) && point.y >= static_cast<float>(Origin.y) &&
           point.x < static_cast<float>(Origin.x + Size.x) &&
           point.y < static_cast<float>(Origin.y + Size.y);
}

PixelRect PortraitArea(glm::ivec2 outputSize) {
    if (outputSize.x <= 0 || outputSize.y <= 0) {
        return {{0, 0}, outputSize};
    }
    const float width = static_cast<float>(outputSize.x);
    const float height = static_cast<float>(outputSize.y);
    const float ratio = height / width;
    glm::ivec2 size = outputSize;
    // Only one side ever shrinks. 1600 x 900 has ratio 0.5625, so the width becomes 900 / (16 / 9)
    // = 506 and the origin (547, 0); 1000 x 2500 has ratio 2.5, so the height becomes 2170 and the
    // origin (0, 165).
    if (ratio < MIN_PORTRAIT_RATIO) {
        // Too wide: full height, pillarboxed.
        size.x =
            std::clamp(static_cast<int>(std::lround(height / MIN_PORTRAIT_RATIO)), 1, outputSize.x);
    } else if (ratio > MAX_PORTRAIT_RATIO) {
        // Too tall: full width, letterboxed.
        size.y =
            std::clamp(static_cast<int>(std::lround(width * MAX_PORTRAIT_RATIO)), 1, outputSize.y);
    }
    return {(outputSize - size) / 2, size};
}

std::optional<glm::vec2> OutputToArea(const PixelRect& area, glm::vec2 point) {
    if (!area.Contains(point)) {
        return std::nullopt;
    }
    return point - glm::vec2(area.Origin);
}

glm::vec2 OutputToAreaClamped(const PixelRect& area, glm::vec2 point) {
    const glm::vec2 local = point - glm::vec2(area.Origin);
    // The last pixel's far edge is outside the area: keep to its inside.
    const glm::vec2 farthest = glm::max(glm::vec2(area.Size) - glm::vec2(0.5f), glm::vec2(0.0f));
    return glm::clamp(local, glm::vec2(0.0f), farthest);
}

}  // namespace engine::sdl
