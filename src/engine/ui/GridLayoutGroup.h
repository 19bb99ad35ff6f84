#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in a grid of equal cells, filled from the top-left corner along StartAxis (rows
// first: left to right, then the next row down). Every child is sized to CellSize. The number
// of columns (or rows) comes from Constraint: as many as fit the padded width (FLEXIBLE), or
// exactly ConstraintCount columns / rows. The grid as a whole is placed by ChildAlignment.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Axis { HORIZONTAL, VERTICAL };
    enum class ConstraintType { FLEXIBLE, FIXED_COLUMN_COUNT, FIXED_ROW_COUNT };

    glm::vec2 CellSize{100.0f, 100.0f};
    glm::vec2 Spacing{0.0f};
    Axis StartAxis = Axis::HORIZONTAL;
    ConstraintType Constraint = ConstraintType::FLEXIBLE;
    // Columns (FIXED_COLUMN_COUNT) or rows (FIXED_ROW_COUNT); below 1 counts as 1.
    int ConstraintCount = 2;

protected:
    void Arrange(const std::vector<RectTransform*>& children, const Rect& area) override;
    [[nodiscard]] SettingsKey Settings() const override;
};

}  // namespace engine::ui
