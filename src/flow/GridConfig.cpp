/*
 * Finds cell type entries by walking the table from the front, skipping null entries, and shares
 * ownership of the first match with the caller.
 */
#include "flow/GridConfig.h"

std::shared_ptr<GridProperties> GridConfig::GetGridProperty(::GRID_TYPE gridType) const {
    for (const auto& entry : ListGridData) {
        if (entry != nullptr && entry->GRID_TYPE == gridType) {
            return entry;
        }
    }
    return nullptr;
}

std::shared_ptr<GridProperties> GridConfig::GetGridProperty(int hp) const {
    for (const auto& entry : ListGridData) {
        if (entry != nullptr && entry->Hp == hp) {
            return entry;
        }
    }
    return nullptr;
}
