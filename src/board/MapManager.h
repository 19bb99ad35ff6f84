#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/SpareList.h"
#include "flow/GameEnums.h"
#include "flow/PhaseInterfaces.h"
#include "foundation/EventSubscriptions.h"

namespace engine {
class GameObject;
}
struct GridData;
class GridPosition;
struct LevelData;
struct MapTargetData;
class GridController;
class GameManager;
class BaseMainController;
class BaseMonsterController;
class BinController;
class CreatorWellController;
class UIComboZone;

// The board of the level being played: lays the cells out, finds them by position, draws random
// empty ones, shows the merge preview while a monster is dragged, runs the explosion of a
// maximum-level merge and shows the win confetti.
//
// Subscribes when it wakes (never removed): "showCanMerge", "show_cannnot_merge",
// "disable_show_canmerge", "end_game" and "start_game".
class MapManager : public engine::Component, public IEndState, public IStartGame {
public:
    MapManager();
    ~MapManager() override;
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    // Cells of the current board: layout order until the first explosion, shuffled afterwards.
    std::vector<GridController*> ListGridController;
    // The level manager, whose CurrentLevelData bounds the lookups.
    ::GameManager* GameManager = nullptr;
    // Cells marked by the merge preview. After the first preview it points at the previewed
    // monster's own effect list (so emptying it empties that list; the monster rebuilds it before
    // it next uses it). Never null: the board's own list until then.
    std::vector<GridController*>* ListShowDamageObj = nullptr;
    // The cell carrying the current merge or no-merge mark.
    GridController* ShowCanMergeObj = nullptr;
    // Shown when a level is won.
    engine::GameObject* FXConfetti = nullptr;
    // Reached by other parts through the board.
    ::BinController* BinController = nullptr;
    ::CreatorWellController* CreatorWellController = nullptr;
    ::UIComboZone* UIComboZone = nullptr;

    // Forgets the previous board's cells (they went back to the pool at "despawn") and lays the
    // new board out.
    void LoadLevel(const LevelData& levelData);
    // Column by column, rows within: a pooled "Grid" copy per position, typed from the level's
    // record for that position, placed, drawn and activated.
    void LoadGridInMap(const LevelData& levelData);
    // The first record of the level at `gridPosition`; TargetData is null when there is none.
    static bool TryGetTarget(const GridPosition& gridPosition, const LevelData& levelData,
                             const MapTargetData*& TargetData);

    // The cell at a position; null outside the current level's board or when no cell is there.
    [[nodiscard]] GridController* GetGridById(const ::GridData& gridData) const;
    [[nodiscard]] GridController* GetGridById(const GridPosition& gridPosition) const;
    [[nodiscard]] GridController* GetGridById(int PosX, int PosZ) const;
    // A uniformly drawn empty cell, never a hole; null (and no draw) on a full board.
    [[nodiscard]] GridController* GetRandomEmptyGrid() const;
    // No cell is empty, holes left aside (a board without cells counts as full).
    [[nodiscard]] bool IsFullGrid() const;

    // Merge preview on the stationary monster `BaseMonster`: its cell's merge mark and the damage
    // marks of the cells its next level would act on.
    void ShowCanMerge(BaseMonsterController* BaseMonster);
    // The no-merge mark on `BaseMonster`'s cell.
    void ShowCannotMerge(BaseMonsterController* BaseMonster);
    // Hides the marks of the last preview.
    void DisableShowCan();

    // The explosion of a maximum-level merge into `_BaseMonster`: the giant monster, the aura
    // over its cell, "start_turn", then one droplet per cell of the board, 0.08 s apart, in a
    // freshly shuffled order.
    void Explode(BaseMonsterController* _BaseMonster);

    // Step 4 of the explosion on its own: shuffles ListGridController in place, then fires one
    // droplet from `source` at every cell in that order, waiting ExplosionDropletInterval of game
    // time after each. Runs on the board manager, so it goes on even if the level ends meanwhile.
    void BeginExplosionRoutine(BaseMainController* source);

    // WIN shows the confetti, unless the profile asks for reduced motion.
    void EndState(::END_STATE state) override;
    // Hides the confetti.
    void OnStartGame() override;

    // Seconds of game time between two droplets of an explosion.
    static constexpr float ExplosionDropletInterval = 0.08f;
    // Height of the aura above its cell.
    static constexpr float AuraHeight = 3.0f;

protected:
    void Awake() override;
    // Removes the subscriptions, so a destroyed board is never called.
    void OnDestroy() override;

private:
    // Shuffles the board and fires at every cell from `source`, one droplet per interval.
    engine::Routine ExplodeRoutine(BaseMainController* source);
    // The cells an explosion fires at, copied from the board as it begins.
    engine::SpareList<GridController*> m_ExplosionCells;

    std::vector<GridController*> m_OwnShowDamageObj;
    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
