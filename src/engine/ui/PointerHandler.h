#pragma once

#include <glm/vec2.hpp>

namespace engine::ui {

// One pointer event as an interface element sees it. Positions are screen pixels.
struct PointerData {
    glm::vec2 Position{0.0f};
    // Movement since this pointer's previous event.
    glm::vec2 Delta{0.0f};
    // Where the pointer went down.
    glm::vec2 PressPosition{0.0f};
    int PointerId = 0;
};

// Implemented by interface components that follow a pointer. The touch dispatcher hit-tests the
// graphics of the screens, then gives the press to the nearest object at or above the hit
// graphic that holds pointer handlers; every enabled handler on that object is told:
// - OnPointerDown when the pointer goes down on it;
// - OnDrag for every move of that pointer until it comes up, wherever the pointer is;
// - OnPointerUp when that pointer comes up, wherever it is.
// A handler whose object stops being active (or that is disabled) in between is not told more.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerData& /*pointer*/) {}
    virtual void OnDrag(const PointerData& /*pointer*/) {}
    virtual void OnPointerUp(const PointerData& /*pointer*/) {}
};

}  // namespace engine::ui
