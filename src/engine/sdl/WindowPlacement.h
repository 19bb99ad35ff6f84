#pragma once

#include <optional>
#include <span>

#include "engine/sdl/PortraitArea.h"

namespace engine::sdl {

// Where a remembered window goes back to: its position and size in window points, kept only
// when the window is neither maximised nor fullscreen.
//
// A remembered place is taken only on a display that still exists: a window whose middle lies
// on no display's usable area (the monitor it was on is gone) opens centred at its size; a
// window larger than the display it lands on shrinks to fit, and one reaching past its edges is
// moved back inside. Sizes below MIN_WINDOW_SIDE points are no remembered size at all.
inline constexpr int MIN_WINDOW_SIDE = 160;

struct Placement {
    // Nothing: centred on the first display.
    std::optional<glm::ivec2> Position;
    glm::ivec2 Size{540, 960};

    bool operator==(const Placement&) const = default;
};

// `remembered` fitted to the usable areas of the displays there are now (window points); none
// when nothing usable was remembered.
[[nodiscard]] std::optional<Placement> FitToDisplays(const Placement& remembered,
                                                     std::span<const PixelRect> displays);

}  // namespace engine::sdl
