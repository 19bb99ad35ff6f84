#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

class MapMakerPointer;

// The map maker's touch surface: while a finger is down on the board it shows the marker under
// the finger and moves it along, and the marker paints the cells it enters. The cell buttons
// hand their own presses on to it, so a stroke may begin on a cell or between cells. Only the
// finger that went down first draws; other fingers are ignored until it comes up.
class DrawMapTool : public engine::Component, public engine::ui::IPointerHandler {
public:
    ::MapMakerPointer* MapMakerPointer = nullptr;
    // The marker object that is moved and shown; hidden while no finger is down.
    engine::GameObject* Pointer = nullptr;
    bool IsDrag = false;
    // The last pointer position in screen pixels, z = 0.
    glm::vec3 mousePos{0.0f};
    // A stroke is a press, the drag and the release of the drawing finger. StrokeStarted runs
    // on its press before anything is painted; StrokeEnded on its release, after the last
    // paint.
    engine::ui::UiEvent<> StrokeStarted;
    engine::ui::UiEvent<> StrokeEnded;

    // Moves the marker to the pointer, shows it, and starts drawing.
    void OnPointerDown(const engine::ui::PointerData& pointer) override;
    // While drawing, moves the marker to the pointer.
    void OnDrag(const engine::ui::PointerData& pointer) override;
    // Hides the marker and stops drawing.
    void OnPointerUp(const engine::ui::PointerData& pointer) override;
    // The marker's picture; null clears it.
    void SetCursor(const engine::Sprite* sprite);

private:
    void MoveMarker(const engine::ui::PointerData& pointer);

    int m_PointerId = 0;
};
