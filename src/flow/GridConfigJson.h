#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "flow/GridConfig.h"

// Reads the cell type table: {"ListGridData": [{"GRID_TYPE": 1, "Hp": 0, "Atk": 0}, ...]}, cell
// types stored as their numbers.
//
// Besides the field checks of the level files, the table itself must serve every lookup the
// board makes: one entry for each GRID_TYPE, Hp of 0 or more, an entry for every Hp from 0 up to
// the highest one (a lowered cell takes the entry with one less), and NORMAL as the first entry
// with Hp 0 (what a fully lowered cell becomes, like a cell without a record).
class GridConfigJson {
public:
    // The table in the file. A missing file gives null without logging; an unreadable or
    // malformed one logs one error line naming the file and the field, and gives null.
    [[nodiscard]] static std::unique_ptr<GridConfig> LoadFile(const std::filesystem::path& path);
    [[nodiscard]] static std::unique_ptr<GridConfig> LoadText(std::string_view text,
                                                              std::string_view sourceName);
};
