#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine::ui {
class Image;
}

class DrawItem;
class MapMakerGrid;

// The marker that follows the finger over the map maker's board, showing the current brush.
//
// It carries a small touch area centred on it: every time the area starts to overlap a cell
// button, that cell is painted with the current brush. The touch surface moves the marker and
// calls CheckOverlaps after each move; the area sweeps the whole way from where it was last
// checked, so a fast stroke still paints every cell it passes over, each once per entry. Hiding
// the marker ends every overlap.
class MapMakerPointer : public engine::Component {
public:
    // Shows the brush's picture; the eraser clears it (a plain patch).
    engine::ui::Image* imgPointer = nullptr;
    // The brush that paints; none is the eraser.
    DrawItem* CurrentDrawItem = nullptr;
    // Size of the touch area in reference pixels.
    glm::vec2 TouchAreaSize{12.0f, 12.0f};

    // Paints the cells the touch area entered since the last check, in the order it met them.
    void CheckOverlaps();
    // The marker's touch area started to overlap `cell`: paints it with the current brush.
    void OnOverlapEnter(MapMakerGrid& cell);

    // The cells the touch area overlaps now.
    [[nodiscard]] std::vector<MapMakerGrid*> Overlapping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // The cells whose drawn rectangles the touch area overlaps when centred on `screenPoint`.
    [[nodiscard]] std::vector<MapMakerGrid*> CellsUnder(glm::vec2 screenPoint) const;

    std::vector<engine::Weak<MapMakerGrid>> m_Overlapping;
    // Where the area was last checked, in screen pixels; none while the marker is hidden.
    std::optional<glm::vec2> m_LastChecked;
};
