#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "flow/GameEnums.h"
#include "flow/PhaseInterfaces.h"
#include "flow/level/GridPosition.h"
#include "foundation/EventSubscriptions.h"
#include "foundation/IDead.h"

class BaseMonsterController;
class BaseTargetController;
class GameManager;
class GridController;
struct LevelData;

// The one place where monsters and targets are created: turns a piece kind and a level into a
// pool template name, takes a copy from the pool, puts it on its cell, and keeps lists of what it
// created in the current level. Also finds the target nearest to a cell for the special slime.
class SpawnerManager : public engine::Component, public IEndState {
public:
    // Every monster / target created in the current level, in order of creation. Nothing is
    // removed before the level ends; a copy reused from the pool may appear more than once.
    std::vector<BaseMonsterController*> ListMonster;
    std::vector<BaseTargetController*> ListTarget;
    // The level manager, through which the board is reached. Wired when the world is built.
    ::GameManager* GameManager = nullptr;
    // Where the special slime enters from: a point on the ground under the combo meter, which
    // the meter moves there before it summons one (wired with the first world). Without it the
    // special slime enters from the well like any other.
    engine::GameObject* SpecialSlimeEntrance = nullptr;

    // "SLIME_TYPE3_2": the value's name, "_" and the level in decimal.
    [[nodiscard]] static std::string GetMonsterTemplateName(::MONSTER_TYPE type, int level);
    [[nodiscard]] static std::string GetTargetTemplateName(::TARGET_TYPE type, int level);

    // Places a target for every record of the level, in list order, with its type, level and
    // position. Runs after the board is laid out.
    void InitMap(const LevelData& levelData);
    // A level-`level` monster of `_MONSTER_TYPE` on the cell at `gridPosition`, with the
    // summoning effect (and, at level 1, its entrance flight from the well). Null, with the error
    // "Khong load dc: <template>", when the template is missing.
    BaseMonsterController* CreateANewMonster(::MONSTER_TYPE _MONSTER_TYPE, int level,
                                             const GridPosition& gridPosition);
    // A target on the cell at `gridPosition`; nothing at all for NONE. At level 1 it publishes
    // "create_new_target". Returns the placed target, or null.
    BaseTargetController* CreateANewTarget(::TARGET_TYPE _TARGET_TYPE, int level,
                                           const GridPosition& gridPosition);
    // Plays SUMMON and shows "SummonCircle" one unit above `position` (world space).
    void DoFxSummon(const glm::vec3& position);
    // The cell of the target nearest to `CurrentPos` (squared grid distance below 1000), skipping
    // targets whose cell is empty or whose object is inactive, and targets whose cell's own
    // GridPosition object is in `ExcludePositions` (compared by address). Ties keep the target
    // created first. Null when none qualifies.
    [[nodiscard]] GridController* GetNearestTarget(
        const GridPosition& CurrentPos, const std::vector<const GridPosition*>& ExcludePositions);
    // 1000 for a missing target (or one without a cell), otherwise the squared grid distance
    // from the target's cell to `Pos02`.
    [[nodiscard]] float CheckExistAndCalculateDistanceGrid(const BaseTargetController* BTC,
                                                           const GridPosition& Pos02) const;
    // "end_game": empties both lists, on a win and on a loss alike.
    void EndState(::END_STATE state) override;

protected:
    // Subscribes EndState to "end_game".
    void Awake() override;
    void OnDestroy() override;

private:
    // The pooled copy of `templateName`, with its piece of class T, placed on its cell and
    // activated; null when the template or the component is missing (the error is logged).
    template <class T>
    T* PlacePiece(const std::string& templateName, const GridPosition& gridPosition);

    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};

// The summoning circle under a new monster ("SummonCircle" template): each time it is shown it
// grows in and returns itself to its pool LifeSeconds of game time later.
class SummonCircleEffect : public engine::Component, public IDead {
public:
    static constexpr float LifeSeconds = 0.6f;

    void Dead() override;

protected:
    void OnEnable() override;

private:
    engine::Routine RemoveLater();
};
