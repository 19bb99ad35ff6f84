/*
 * Turns a touch on one cell's area into touch calls on a monster's dragger. Touch down chooses a
 * cell, preferring the area's own and otherwise searching the block around it, then remembers the
 * dragger found there together with the pointer that touched. Touch up goes to that remembered
 * dragger without a new search, so the pair stays matched even if the pieces have moved in
 * between. The dragger is held weakly, so one destroyed during the touch simply hears nothing.
 */
#include "board/GridColliderCheck.h"

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "flow/GameManager.h"
#include "pieces/BaseMainController.h"
#include "pieces/LevelParts.h"
#include "pieces/Morv_Dragger.h"

namespace {
// Farther than any two cells of a board can be.
constexpr float kNoDistance = 1000.0f;

bool HoldsMonster(const GridController& cell) {
    return !cell.isEmpty && cell.BaseObj != nullptr &&
           cell.BaseObj->MAIN_TYPE() == ::MAIN_TYPE::MONSTER;
}

Morv_Dragger* DraggerOf(const GridController* cell) {
    if (cell == nullptr || cell->BaseObj == nullptr) {
        return nullptr;
    }
    return cell->BaseObj->GetGameObject().GetComponent<Morv_Dragger>();
}
}  // namespace

void GridColliderCheck::OnTouchDown() {
    const engine::InputQueue& input = GetWorld().GetInput();
    const int pointer = input.TouchingPointer();
    // The touch this area carries stays with its finger while that is down: a second finger on
    // the same cell takes nothing from it.
    if (m_Picked.Get() != nullptr && m_PickedPointer != pointer && input.IsDown(m_PickedPointer)) {
        return;
    }
    SuitableGridController = GetNearestNoEmptyGridController();
    Morv_Dragger* dragger = DraggerOf(SuitableGridController);
    m_Picked = dragger;
    // Stored even when no dragger was found; the pointer checks here and in OnTouchUp test
    // m_Picked first, so the number then has no effect.
    m_PickedPointer = pointer;
    if (dragger != nullptr) {
        dragger->OnTouchDown();
    }
}

void GridColliderCheck::OnTouchUp() {
    if (m_Picked.Get() != nullptr && GetWorld().GetInput().TouchingPointer() != m_PickedPointer) {
        return;  // another finger's lift: the carried touch is not its own
    }
    // Taken out before the reset, so this area has already let go of the touch when the dragger
    // reacts to the lift.
    Morv_Dragger* dragger = m_Picked.Get();
    m_Picked.Reset();
    SuitableGridController = nullptr;
    if (dragger != nullptr) {
        dragger->OnTouchUp();
    }
}

// The dragger is not told: a lift arriving later finds m_Picked empty and passes nothing on.
void GridColliderCheck::OnDisable() {
    m_Picked.Reset();
    SuitableGridController = nullptr;
}

GridController* GridColliderCheck::GetNearestNoEmptyGridController() const {
    if (CurrentGridController != nullptr && HoldsMonster(*CurrentGridController)) {
        return CurrentGridController;
    }
    return GetNearestGrid();
}

GridController* GridColliderCheck::GetNearestGrid() const {
    if (CurrentGridController == nullptr) {
        return nullptr;
    }
    const GridPosition& centre = CurrentGridController->GridData.GridPosition;
    GridController* nearest = nullptr;
    float best = kNoDistance;
    for (GridController* cell : LoadVicinityOfGrids()) {
        const float distance =
            GameManager::CalculateDistanceGrid(cell->GridData.GridPosition, centre);
        // The strict comparison keeps the earlier cell on a tie; with <= the last one would win.
        if (distance < best) {
            best = distance;
            nearest = cell;
        }
    }
    return nearest;
}

std::vector<GridController*> GridColliderCheck::LoadVicinityOfGrids() const {
    std::vector<GridController*> cells;
    const MapManager* map = LevelParts::Board();
    if (CurrentGridController == nullptr || map == nullptr) {
        return cells;
    }
    const int x = CurrentGridController->GridData.GridPosition.PosX();
    const int z = CurrentGridController->GridData.GridPosition.PosZ();
    for (int posX = x - 1; posX <= x + 1; ++posX) {
        for (int posZ = z - 1; posZ <= z + 1; ++posZ) {
            // The walk does not stop at the board's edge: around cell (1, 1) it also asks for
            // column 0 and row 0, so a null cell has to be skipped.
            GridController* cell = map->GetGridById(posX, posZ);
            if (cell != nullptr && HoldsMonster(*cell)) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}
