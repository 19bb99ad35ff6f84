/*
 * Runs the shared death first, then dries the cell, if any.
 */
#include "pieces/SmallFlame.h"

#include "board/GridController.h"

void SmallFlame::Dead() {
    BaseEnemyTargetController::Dead();
    if (CurrentGridController != nullptr) {
        CurrentGridController->TransformByType(::GRID_TYPE::DRY);
    }
}
