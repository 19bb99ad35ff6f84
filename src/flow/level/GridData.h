#pragma once

#include <memory>
#include <utility>

#include "flow/level/GridPosition.h"
#include "flow/level/GridProperties.h"

// One cell of the board as laid out at run time.
struct GridData {
    // A cell at (0, 0) with a private NORMAL entry (Hp 0, Atk 0): what a cell without a record in
    // the level keeps.
    GridData() : GridProperties(std::make_shared<::GridProperties>()) {}
    // Keeps the given properties object itself (usually a shared entry of the cell type table).
    GridData(::GridPosition newPos, std::shared_ptr<::GridProperties> newPro)
        : GridPosition(newPos), GridProperties(std::move(newPro)) {}

    ::GridPosition GridPosition;
    std::shared_ptr<::GridProperties> GridProperties;
};
