#include "pieces/BaseTargetController.h"

#include "board/GridController.h"
#include "flow/GameManager.h"
#include "pieces/LevelParts.h"
#include "pieces/SpawnerManager.h"

void BaseTargetController::Init() {
    CurrentStat = ::TargetData{};
}

void BaseTargetController::OnReset() {
    CurrentStat.TARGET_TYPE = TargetData.TARGET_TYPE;
    CurrentStat.Level = TargetData.Level;
    CurrentStat.isLevelMax = TargetData.isLevelMax;
}

void BaseTargetController::Damage() {
    CurrentStat.Level -= 1;
    if (CurrentStat.Level <= 0) {
        Dead();
        return;
    }
    VisualizeByLevel();
}

void BaseTargetController::VisualizeByLevel() {
    // Read before Dead: the copy is back in its pool afterwards and may be handed out again by a
    // handler of an event Dead publishes.
    GridController* cell = CurrentGridController;
    const int level = CurrentStat.Level;
    Dead();
    if (cell != nullptr) {
        SpawnReplacement(level, *cell);
    }
}

void BaseTargetController::SpawnReplacement(int level, GridController& cell) {
    ::SpawnerManager* spawner = LevelParts::Spawner();
    if (spawner == nullptr) {
        return;
    }
    // A copy of the position: the spawner may re-lay the cell while it places the piece.
    const GridPosition position = cell.GridData.GridPosition;
    spawner->CreateANewTarget(TargetData.TARGET_TYPE, level, position);
}
