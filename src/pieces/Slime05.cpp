#include "pieces/Slime05.h"

#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "flow/GameManager.h"
#include "pieces/LevelParts.h"
#include "pieces/SlimePattern.h"
#include "pieces/SpawnerManager.h"

void Slime05::LoadObjToDoEffectByLevel(int Level) {
    BaseMonsterController::LoadObjToDoEffectByLevel(Level);
    AppendTargets(Level);
}

void Slime05::LoadObjToDoEffect() {
    ToDoEffect.clear();
    AppendTargets(CurrentStat.Level);
}

void Slime05::DoSkill() {
    LoadObjToDoEffect();
    FireAtToDoEffect();
}

void Slime05::AppendTargets(int Level) {
    const int count = SpecialSlimeTargets(Level);
    // When targets run out, the remaining passes add nothing: at level 4 with two targets in play,
    // the list gains two cells.
    for (int i = 0; i < count; ++i) {
        LoadTarget();
    }
}

void Slime05::LoadTarget() {
    if (CurrentGridController == nullptr) {
        return;
    }
    ::SpawnerManager* spawner = LevelParts::Spawner();
    if (spawner == nullptr) {
        return;
    }
    // The spawner compares cells by their own GridPosition objects.
    std::vector<const GridPosition*> exclude;
    exclude.reserve(ToDoEffect.size());
    for (const GridController* cell : ToDoEffect) {
        exclude.push_back(&cell->GridData.GridPosition);
    }
    if (GridController* nearest =
            spawner->GetNearestTarget(CurrentGridController->GridData.GridPosition, exclude)) {
        ToDoEffect.push_back(nearest);
    }
}

void Slime05::Appear() {
    const ::SpawnerManager* spawner = LevelParts::Spawner();
    if (spawner == nullptr || spawner->SpecialSlimeEntrance == nullptr) {
        BaseMonsterController::Appear();
        return;
    }
    FlyInFrom(spawner->SpecialSlimeEntrance->transform.GetPosition());
}
