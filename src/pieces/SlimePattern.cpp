#include "pieces/SlimePattern.h"

#include "board/GridController.h"
#include "board/MapManager.h"
#include "flow/GameManager.h"
#include "flow/level/GridPosition.h"
#include "pieces/LevelParts.h"

int PatternRepetitions(int Level) {
    if (Level <= 0) {
        return 0;
    }
    if (Level <= 2) {
        return 1;
    }
    return Level == 3 ? 2 : 3;
}

int SpecialSlimeTargets(int Level) {
    if (Level <= 0) {
        return 0;
    }
    return Level < 4 ? Level : 4;
}

void FixedPatternSlime::LoadObjToDoEffectByLevel(int Level) {
    BaseMonsterController::LoadObjToDoEffectByLevel(Level);
    AppendPattern(Level);
}

void FixedPatternSlime::LoadObjToDoEffect() {
    ToDoEffect.clear();
    AppendPattern(CurrentStat.Level);
}

void FixedPatternSlime::DoSkill() {
    LoadObjToDoEffect();
    FireAtToDoEffect();
}

void FixedPatternSlime::AppendPattern(int Level) {
    const int repetitions = PatternRepetitions(Level);
    // Repeats are kept as duplicate entries on purpose, since they are what makes a higher level
    // hit harder: four offsets at level 3 give 2 x 4 = 8 entries, fewer at the board's edge.
    for (int i = 0; i < repetitions; ++i) {
        LoadObjsLv01();
    }
}

void FixedPatternSlime::LoadObjsLv01() {
    if (CurrentGridController == nullptr) {
        return;
    }
    const GridPosition& own = CurrentGridController->GridData.GridPosition;
    for (const GridOffset& offset : BasePattern()) {
        AddGridToList(GridPosition(own.PosX() + offset.dx, own.PosZ() + offset.dz));
    }
}

void FixedPatternSlime::AddGridToList(const GridPosition& Grid) {
    const MapManager* map = LevelParts::Board();
    if (map == nullptr) {
        return;
    }
    if (GridController* cell = map->GetGridById(Grid)) {
        ToDoEffect.push_back(cell);
    }
}
