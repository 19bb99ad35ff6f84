#pragma once

#include "flow/GameEnums.h"

// The properties of one cell type, as listed in the cell type table. Cells share the table's
// entries; nothing changes an entry during play.
struct GridProperties {
    ::GRID_TYPE GRID_TYPE = ::GRID_TYPE::NORMAL;
    // Hit points: a droplet that lands on the cell moves it to the entry with one less.
    int Hp = 0;
    // Carried in the table; no rule reads it.
    int Atk = 0;

    bool operator==(const GridProperties&) const = default;
};
