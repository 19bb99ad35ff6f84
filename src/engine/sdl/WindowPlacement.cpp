/*
 * Decides where a remembered window reopens: it rejects a size too small to use, picks the display
 * by the window's middle, then shrinks and shifts the window into it.
 */
#include "engine/sdl/WindowPlacement.h"

#include <algorithm>
#include <glm/common.hpp>

namespace engine::sdl {

std::optional<Placement> FitToDisplays(const Placement& remembered,
                                       std::span<const PixelRect> displays) {
    if (remembered.Size.x < MIN_WINDOW_SIDE || remembered.Size.y < MIN_WINDOW_SIDE) {
        return std::nullopt;
    }
    Placement placed = remembered;
    if (!remembered.Position || displays.empty()) {
        placed.Position.reset();
        return placed;
    }
    const glm::vec2 middle = glm::vec2(*remembered.Position) + glm::vec2(remembered.Size) * 0.5f;
    const auto display = std::find_if(displays.begin(), displays.end(),
                                      [&](const PixelRect& d) { return d.Contains(middle); });
    if (display == displays.end()) {
        // The monitor it was on is gone: centred on the first, at a size that fits there.
        placed.Position.reset();
        placed.Size = glm::min(remembered.Size, displays.front().Size);
        return placed;
    }
    placed.Size = glm::min(remembered.Size, display->Size);
    const glm::ivec2 lowest = display->Origin;
    // The size is cut first, so highest never falls below lowest, which clamp needs. On a display
    // at 0,0 of 1920x1040, a 540x960 window at 1500,200 has its highest at 1380,80 and lands
    // there.
    const glm::ivec2 highest = display->Origin + display->Size - placed.Size;
    placed.Position = glm::clamp(*remembered.Position, lowest, highest);
    return placed;
}

}  // namespace engine::sdl
