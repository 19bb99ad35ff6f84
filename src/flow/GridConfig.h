#pragma once

#include <memory>
#include <vector>

#include "flow/GameEnums.h"
#include "flow/level/GridProperties.h"

// The cell type table. Board cells hold the entries themselves, so an entry outlives any board
// that refers to it as long as either holds it.
class GridConfig {
public:
    // One entry per cell type. Lookups take the first match, so the order matters where two
    // entries share hit points (the first entry with Hp 0 is what a fully lowered cell becomes).
    std::vector<std::shared_ptr<GridProperties>> ListGridData;

    // The first entry of this type; null when the table has none.
    [[nodiscard]] std::shared_ptr<GridProperties> GetGridProperty(::GRID_TYPE gridType) const;
    // The first entry with these hit points; null when the table has none.
    [[nodiscard]] std::shared_ptr<GridProperties> GetGridProperty(int hp) const;
};
