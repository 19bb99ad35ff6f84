#pragma once

#include <glm/vec2.hpp>
#include <optional>

namespace engine::sdl {

// The screens are laid out for portrait shapes: height over width from MIN_PORTRAIT_RATIO (16 : 9,
// the shape of the 1080 x 1920 layout: at anything shorter the screens, fitted by width, lose
// their bottom, the home screen's SETTINGS first) to MAX_PORTRAIT_RATIO (the tallest phones,
// which the layout fits by width). A window outside that range gets the largest portrait area of the
// nearest shape that fits, centred, and bars of the frame's clear colour on both sides (a wide
// window) or above and below (a very tall one). The game sees the area as its whole screen.
inline constexpr float MIN_PORTRAIT_RATIO = 16.0f / 9.0f;
inline constexpr float MAX_PORTRAIT_RATIO = 2.17f;

// A rectangle of output pixels: its top-left corner and its size.
struct PixelRect {
    glm::ivec2 Origin{0, 0};
    glm::ivec2 Size{0, 0};

    bool operator==(const PixelRect&) const = default;
    [[nodiscard]] bool Contains(glm::vec2 point) const;
    // Whether the area is the whole of an output of `outputSize` (no bars).
    [[nodiscard]] bool Covers(glm::ivec2 outputSize) const {
        return Origin == glm::ivec2(0, 0) && Size == outputSize;
    }
};

// The drawing area of an output of `outputSize` pixels; the whole output when its shape is in
// the portrait range or it has no size.
[[nodiscard]] PixelRect PortraitArea(glm::ivec2 outputSize);

// Where a point of the output falls in the area, in the area's own pixels; nothing on a bar.
[[nodiscard]] std::optional<glm::vec2> OutputToArea(const PixelRect& area, glm::vec2 point);
// The same for a pointer already held down in the area: a point on a bar is pulled to the
// nearest edge of the area, so a drag that strays onto a bar goes on from the edge.
[[nodiscard]] glm::vec2 OutputToAreaClamped(const PixelRect& area, glm::vec2 point);

}  // namespace engine::sdl
