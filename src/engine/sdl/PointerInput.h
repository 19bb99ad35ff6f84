#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "engine/Input.h"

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

}  // namespace engine::sdl
