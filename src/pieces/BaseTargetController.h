#pragma once

#include "flow/level/TargetData.h"
#include "pieces/BaseMainController.h"

// Base of the targets a level is about. A target's level is not drawn on one object: every pair
// of type and level has a template of its own, and a change of level replaces this copy by a copy
// of the template for the new level, on the same cell.
class BaseTargetController : public BaseMainController {
public:
    BaseTargetController() { m_MAIN_TYPE = ::MAIN_TYPE::TARGET; }

    // The template's own description; never changed on a copy.
    ::TargetData TargetData;
    // The live values: overwritten from TargetData every time the copy is enabled.
    ::TargetData CurrentStat;

    // Replaces this copy by a copy of the template for (TargetData.TARGET_TYPE,
    // CurrentStat.Level) on the same cell: Dead (virtual) first, then the spawner places the new
    // copy. Nothing more than Dead when the piece has no cell.
    virtual void VisualizeByLevel();

    // --- BaseMainController ---
    // Live values with the defaults of TargetData.
    void Init() override;
    // Live values from the template.
    void OnReset() override;
    // One level down: at 0 or below the target dies, otherwise it is replaced by the lower level.
    void Damage() override;

protected:
    // Places a copy of `level` of this target's type on `cell`, through the level manager's
    // spawner. Nothing when there is no spawner.
    void SpawnReplacement(int level, GridController& cell);
};
