/*
 * Picks a column and row count, shrinks both to the cells the children occupy, aligns that block
 * in the padded area and gives each child its cell. The base class calls Arrange when it places
 * the group, and compares Settings to notice that a grid field changed.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
int CeilDiv(int a, int b) {
    // Rounds up for a positive b: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    return (a + b - 1) / b;
}

// How many cells fit along one axis of the padded area (at least 1).
int CellsThatFit(float space, float cell, float spacing) {
    if (cell + spacing <= 0.0f) {
        return 1 << 20;  // cells take no room: all of them fit
    }
    // A line of n cells has n - 1 gaps, so one extra spacing is added before dividing: width 320
    // with cells of 100 and spacing 10 gives 330.001 / 110, so 3. The 0.001 keeps rounding from
    // losing an exact fit.
    const float count = std::floor((space + spacing + 0.001f) / (cell + spacing));
    // Capped while still a float, because converting a float too large for int is undefined.
    return std::max(1, static_cast<int>(std::min(count, static_cast<float>(1 << 20))));
}
}  // namespace

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, const Rect& area) {
    const int count = static_cast<int>(children.size());
    if (count == 0) {
        return;
    }
    const int fixed = std::max(ConstraintCount, 1);
    const glm::vec2 space = area.Size();
    int columns = 1;
    int rows = 1;
    switch (Constraint) {
        case ConstraintType::FIXED_COLUMN_COUNT:
            columns = fixed;
            rows = CeilDiv(count, columns);
            break;
        case ConstraintType::FIXED_ROW_COUNT:
            rows = fixed;
            columns = CeilDiv(count, rows);
            break;
        case ConstraintType::FLEXIBLE:
            columns = CellsThatFit(space.x, CellSize.x, Spacing.x);
            rows = CellsThatFit(space.y, CellSize.y, Spacing.y);
            break;
    }
    // Cells along the start axis before the next line begins, and the grid's actual extent.
    const bool rowsFirst = StartAxis == Axis::HORIZONTAL;
    const int perLine = rowsFirst ? columns : rows;
    // Only occupied columns count, so 2 children in a grid with room for 3 columns are centred as
    // a block of 2.
    const int usedColumns =
        rowsFirst ? std::min(columns, count) : std::min(columns, CeilDiv(count, perLine));
    const int usedRows =
        rowsFirst ? std::min(rows, CeilDiv(count, perLine)) : std::min(rows, count);
    const glm::vec2 used{
        static_cast<float>(usedColumns) * CellSize.x +
            static_cast<float>(usedColumns - 1) * Spacing.x,
        static_cast<float>(usedRows) * CellSize.y + static_cast<float>(usedRows - 1) * Spacing.y};
    // A grid larger than the area makes the difference negative, so a centred one sticks out
    // equally on both sides.
    const glm::vec2 start = area.Min + (space - used) * AlignmentFraction();
    for (int i = 0; i < count; ++i) {
        const int column = rowsFirst ? i % perLine : i / perLine;
        const int row = rowsFirst ? i / perLine : i % perLine;
        const glm::vec2 cell{static_cast<float>(column), static_cast<float>(row)};
        children[static_cast<std::size_t>(i)]->PlaceInParent(start + cell * (CellSize + Spacing),
                                                             CellSize);
    }
}

// Each grid field that Arrange reads belongs here; if one is left out, changing it alone does not
// trigger a new placing.
LayoutGroup::SettingsKey GridLayoutGroup::Settings() const {
    return {CellSize.x,
            CellSize.y,
            Spacing.x,
            Spacing.y,
            static_cast<float>(StartAxis),
            static_cast<float>(Constraint),
            static_cast<float>(ConstraintCount),
            0.0f};
}

}  // namespace engine::ui
