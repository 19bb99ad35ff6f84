#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>

#include "engine/Input.h"
#include "engine/sdl/PortraitArea.h"

union SDL_Event;

namespace engine::sdl {

// Pointer id of the mouse; a touch finger gets 1 + the low bits of SDL's finger id (see FingerIds).
inline constexpr int MOUSE_POINTER_ID = 0;

// Keeps the fingers on the touch screens apart. SDL names a finger by its touch device and a
// 64-bit id; the game's pointer id is an int. A finger going down gets 1 + the low 30 bits of its
// id, unless a finger still held has that id already (another device's finger of the same id, or
// one whose id differs only in the high bits): then the next id free. It keeps its id until it
// lifts. Never MOUSE_POINTER_ID.
class FingerIds {
public:
    // The pointer id of this step of a finger; an UP frees the id after it.
    [[nodiscard]] int Take(int64_t touchId, int64_t fingerId, PointerPhase phase);

private:
    [[nodiscard]] bool Taken(int id) const;

    struct Held {
        int64_t Touch = 0;
        int64_t Finger = 0;
        int Id = 0;
    };
    // Fingers held at once that keep ids of their own; more than this share the plain mapping.
    static constexpr std::size_t MAX_HELD = 16;
    std::array<Held, MAX_HELD> m_Held{};
    std::size_t m_HeldCount = 0;
};

// Turns one SDL event into a step of the game's pointer stream, or nothing when it is not one.
//
// The left mouse button is the pointer: press, motion while held, release. Touch fingers are
// pointers too. Positions come out in output pixels from the top-left corner: mouse positions
// are in window points and are scaled by output size / window size (high-DPI displays); finger
// positions are 0..1 across the window and are multiplied by the output size.
// Mouse events SDL makes up from touches, and touches it makes up from the mouse, are ignored so
// a tap is not counted twice.
// `fingers` gives the touch fingers their ids.
[[nodiscard]] std::optional<PointerEvent> TranslatePointerEvent(const SDL_Event& event,
                                                                glm::ivec2 windowSize,
                                                                glm::ivec2 outputSize,
                                                                FingerIds& fingers);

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
