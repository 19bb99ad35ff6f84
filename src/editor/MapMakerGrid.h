#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/PointerHandler.h"
#include "flow/GameEnums.h"
#include "flow/level/GridPosition.h"
#include "flow/level/MapTargetData.h"

namespace engine::ui {
class Button;
class Image;
class TextField;
}  // namespace engine::ui

class DrawItem;

// One cell button of the map maker: the cell's own record, its pictures and the text field that
// gives the level of the target placed on it.
//
// A press on the cell also starts a painting stroke: the cell hands its pointer events on to
// the map maker's touch surface, so a drag that begins on a cell paints every cell it passes.
class MapMakerGrid : public engine::Component, public engine::ui::IPointerHandler {
public:
    ::MapTargetData MapTargetData;
    engine::ui::Image* imgGrid = nullptr;
    // Hidden while the cell holds no target.
    engine::ui::Image* imgTarget = nullptr;
    engine::ui::Button* btnOnClick = nullptr;
    engine::ui::TextField* LevelField = nullptr;

    // A plain cell at `position`: NORMAL, no target, level 1 (the field shows "1").
    void Init(const GridPosition& position);
    // Takes a copy of `record`; the field shows its level.
    void Init(const ::MapTargetData& record);
    // Sets one type on the record, leaving the other and the level as they are.
    void Init(::TARGET_TYPE type);
    void Init(::GRID_TYPE type);
    // Back to NORMAL without a target; the level and its field stay.
    void OnReset();
    // Shows the record: the cell picture of its type (a dark patch for a hole, without the level
    // box), the target picture of its target (hidden for none).
    void UpdateUI();

    // Whether the cell is a hole (type NONE).
    [[nodiscard]] bool IsHole() const { return MapTargetData.GRID_TYPE == ::GRID_TYPE::NONE; }

    // Paints the cell with `brush`; null is the eraser. A target brush leaves the cell's type,
    // a cell brush leaves its target, the hole brush takes the target away with the cell. A
    // hole takes no target: a target brush leaves a hole as it is and returns false (the only
    // false). A cell brush or the eraser fills a hole again.
    bool Draw(const DrawItem* brush);
    // Paints the cell with the map maker's current brush (a tap, or the marker entering it),
    // telling the map maker when a hole refused it.
    void DrawWithCurrentBrush();

    void OnPointerDown(const engine::ui::PointerData& pointer) override;
    void OnDrag(const engine::ui::PointerData& pointer) override;
    void OnPointerUp(const engine::ui::PointerData& pointer) override;

protected:
    // Binds btnOnClick and LevelField (wired by the template).
    void Awake() override;

private:
    // A whole decimal number (digits only) becomes the target's level; other text is ignored.
    void OnLevelEdited(const std::string& text);
    // The box lost the focus: the level typed is one step of the map maker's undo.
    void OnLevelEditEnded();
    void ShowLevel();
};
