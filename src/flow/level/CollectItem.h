#pragma once

#include "flow/GameEnums.h"

// One goal of a level, or one collected count: a kind of cell (GRID) or of target (TARGET) and
// how many.
struct CollectItem {
    ::WIN_TARGET_TYPE WIN_TARGET_TYPE = ::WIN_TARGET_TYPE::NONE;
    // The target kind of a TARGET goal; NONE otherwise.
    ::TARGET_TYPE TARGET_TYPE = ::TARGET_TYPE::NONE;
    // The cell type of a GRID goal; NONE otherwise.
    ::GRID_TYPE GRID_TYPE = ::GRID_TYPE::NONE;
    int Number = 0;

    CollectItem() = default;
    // A TARGET goal of this kind with Number 0.
    explicit CollectItem(::TARGET_TYPE targetType);
    // A GRID goal of this cell type with Number 0.
    explicit CollectItem(::GRID_TYPE gridType);
    CollectItem(::WIN_TARGET_TYPE winTargetType, ::TARGET_TYPE targetType, ::GRID_TYPE gridType,
                int number);

    // Same kind of goal: the three types match; Number is not compared.
    [[nodiscard]] bool SameCollectItem(const CollectItem& item) const;

    bool operator==(const CollectItem&) const = default;
};
