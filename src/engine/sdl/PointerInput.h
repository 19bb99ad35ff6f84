#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <optional>

#include "engine/Input.h"
#include "engine/sdl/PortraitArea.h"

union SDL_Event;

namespace engine::sdl {

// Pointer id of the mouse; a touch finger gets 1 + the low bits of SDL's finger id.
inline constexpr int MOUSE_POINTER_ID = 0;

// Turns one SDL event into a step of the game's pointer stream, or nothing when it is not one.
//
// The left mouse button is the pointer: press, motion while held, release. Touch fingers are
// pointers too. Positions come out in output pixels from the top-left corner: mouse positions
// are in window points and are scaled by output size / window size (high-DPI displays); finger
// positions are 0..1 across the window and are multiplied by the output size.
// Mouse events SDL makes up from touches, and touches it makes up from the mouse, are ignored so
// a tap is not counted twice.
[[nodiscard]] std::optional<PointerEvent> TranslatePointerEvent(const SDL_Event& event,
                                                                glm::ivec2 windowSize,
                                                                glm::ivec2 outputSize);

// Moves pointer steps from the output's pixels into the portrait drawing area's (see
// PortraitArea). A press on a bar does nothing: it and the rest of that pointer's steps are
// dropped. A pointer pressed in the area that strays onto a bar goes on from the area's edge,
// so a drag is never cut off half-way.
class AreaPointers {
public:
    [[nodiscard]] std::optional<PointerEvent> Map(const PointerEvent& event, const PixelRect& area);

private:
    [[nodiscard]] bool PressedOnBar(int pointerId) const;
    void Forget(int pointerId);

    // Pointers held down on a bar now; more fingers than this on the bars at once are
    // forgotten, and their later steps go on from the area's edge.
    static constexpr std::size_t MAX_HELD_ON_BARS = 10;
    std::array<int, MAX_HELD_ON_BARS> m_OnBars{};
    std::size_t m_OnBarsCount = 0;
};

}  // namespace engine::sdl
