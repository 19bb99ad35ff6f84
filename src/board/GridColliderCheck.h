#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class GridController;
class Morv_Dragger;

// The touch area of one cell (a flat box collider on the cell's object). A touch picks the
// monster on the cell, or the nearest monster in the 3 x 3 block around it, and hands the touch
// down and the touch up to that monster's dragger, so a monster can be grabbed from a
// neighbouring cell.
class GridColliderCheck : public engine::Component {
public:
    // The cell this touch area belongs to.
    GridController* CurrentGridController = nullptr;
    // The cell whose monster the current touch picked; set from touch down to touch up only.
    GridController* SuitableGridController = nullptr;

    // Picks for the pointer whose touch this is; nothing while another pointer's touch picked
    // through this area is still down.
    void OnTouchDown() override;
    // Goes to the dragger that heard the touch down (if it still exists), whatever stands on the
    // cell by now; only for the pointer that touched down.
    void OnTouchUp() override;

    // The touched cell when it holds a monster, else GetNearestGrid().
    [[nodiscard]] GridController* GetNearestNoEmptyGridController() const;
    // The nearest monster cell of the 3 x 3 block; ties go to the earlier cell of the walk
    // (column by column, rows within), so orthogonal neighbours win in the order left, below,
    // above, right. Null when the block holds no monster.
    [[nodiscard]] GridController* GetNearestGrid() const;
    // The cells of the 3 x 3 block that hold a monster, column by column and rows within.
    [[nodiscard]] std::vector<GridController*> LoadVicinityOfGrids() const;

protected:
    // A touch area leaving with its board forgets the touch it was carrying.
    void OnDisable() override;

private:
    engine::Weak<Morv_Dragger> m_Picked;
    // The pointer whose touch picked m_Picked (engine::PointerEvent::PointerId).
    int m_PickedPointer = 0;
};
