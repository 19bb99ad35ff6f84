#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "flow/GameEnums.h"
#include "flow/StateMachine.h"
#include "flow/level/GridPosition.h"
#include "flow/level/LevelConfig.h"
#include "foundation/EventSubscriptions.h"
#include "foundation/MonoSingleton.h"

namespace engine {
class GameObject;
}
class MapManager;
class ResultManager;
class SpawnerManager;
class TurnCounterController;

// What the level flow asks of the board and the spawner, which sit above it. Wired with the first
// world to the MapManager and the SpawnerManager below; called only while those are set.
struct LevelBoardHooks {
    // Lays the level's board out (the board's LoadLevel).
    std::function<void(const LevelData&)> LoadLevel;
    // Places the level's targets (the spawner's InitMap).
    std::function<void(const LevelData&)> InitMap;
    // The position of an empty cell drawn at random, or null on a full board (then no random
    // number is drawn).
    std::function<const GridPosition*()> GetRandomEmptyGrid;
    // A monster of the type at the level on the cell at the position (the spawner's
    // CreateANewMonster).
    std::function<void(::MONSTER_TYPE, int, const GridPosition&)> CreateANewMonster;
};

// The level flow: the GAME_STATE property backed by a small state machine, the preparation of a
// level and the grid distance that picking and targeting use.
class GameManager : public MonoSingleton<GameManager> {
public:
    GameManager() = default;
    ~GameManager() override;

    [[nodiscard]] ::GAME_STATE GetGAME_STATE() const { return m_game_state; }
    // Stores the value first, for every value. START prepares the level and then enters the
    // start state (which publishes "start_game"); DEFAULT, RUNNING and END change state; REVIVE,
    // PAUSE and INREVIEW are only stored.
    void SetGAME_STATE(::GAME_STATE value);

    // Publishes "pre_start_game", loads the level, lays out the board, places the level's targets
    // and starts the turn count at 1. Without a level, or without a wired board or spawner, that
    // part is skipped.
    void PreStartGame();
    // Loads the profile's level into CurrentLevelData (or, once, LevelOverride's). A missing level
    // is replaced by a random one from 1 to 100; if that one is missing too, by a random one among
    // the stored levels. False (and an error line) when no level can be loaded at all;
    // CurrentLevelData then stays.
    bool LoadLevelData();

    // Squared distance between two cells: orthogonal neighbours 1, diagonal ones 2.
    [[nodiscard]] static float CalculateDistanceGrid(const GridPosition& Pos01,
                                                     const GridPosition& Pos02);
    // SLIME, SLIME_TYPE2, SLIME_TYPE3 or SLIME_TYPE4, each a quarter of the time; never the special
    // slime, which only the combo meter summons.
    [[nodiscard]] ::MONSTER_TYPE GetRandomMonsterType() const;

    // A random monster (never the special slime) at `Level` on a random empty cell; the cell is
    // drawn before the type. False, with the error "Full Grid", when no cell is empty. True once
    // the spawner is asked, even if it finds no template (it reports that itself).
    bool TryCreateANewRandomMonster(int Level);
    // As above with the given type.
    bool TryCreateANewMonster(::MONSTER_TYPE type, int Level);
    // On the given cell, which the caller knows to be free; still false with "Full Grid" when no
    // cell of the board is empty.
    bool TryCreateANewMonster(::MONSTER_TYPE type, const GridPosition& gridPosition, int Level);
    void SetBlockRaycaster3D(bool b);

    // "despawn": the level's board is leaving. A turn still being played out ends with it (its
    // "next_turn" releases what waits for the end of a turn), then everything the level started
    // and every pooled copy it took is ended and taken back (LevelScope), before the pieces and
    // cells return themselves. Subscribed when the manager wakes, so it runs before any piece.
    void OnDespawn();

    // The description of the level being played: the object held by the loaded level itself.
    ::LevelData* CurrentLevelData = nullptr;
    // The board and the spawner of the first world, wired when it is built, and what the level
    // flow asks of them.
    ::MapManager* MapManager = nullptr;
    ::SpawnerManager* SpawnerManager = nullptr;
    LevelBoardHooks BoardHooks;
    // The turn counter and the end of a level, wired when the first world is built.
    ::TurnCounterController* TurnCounterController = nullptr;
    ::ResultManager* ResultManager = nullptr;
    int CurrenntWave = 1;
    // A level to play once in place of the profile's, e.g. from the command line. The next
    // LoadLevelData plays it (with the usual replacement when it is missing) and clears it; the
    // profile's level number is never touched, so the level after it is the profile's again.
    std::optional<int> LevelOverride;
    // A touch blocker in front of the board; while active, touches cannot reach the board.
    engine::GameObject* BlockRaycaster = nullptr;

    // Hooks of the four level-flow states. Entering START publishes "start_game"; the others are
    // empty for now.
    virtual void OnDefaultEnter() {}
    virtual void OnDefaultExecute() {}
    virtual void OnDefaultExit() {}
    virtual void OnStartEnter();
    virtual void OnStartExecute() {}
    virtual void OnStartExit() {}
    virtual void OnRunningEnter() {}
    virtual void OnRunningExecute() {}
    virtual void OnRunningExit() {}
    virtual void OnEndEnter() {}
    virtual void OnEndExecute() {}
    virtual void OnEndExit() {}

    [[nodiscard]] const StateMachine<GameManager>* GetStateMachine() const {
        return m_StateMachine.get();
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // A random empty cell of the board, or null with the error "Full Grid" when none is empty
    // (or an error naming the missing wiring).
    [[nodiscard]] const GridPosition* DrawEmptyCellForSummon() const;
    [[nodiscard]] std::unique_ptr<LevelConfig> LoadStoredLevel(int number) const;
    [[nodiscard]] std::unique_ptr<LevelConfig> LoadAnyStoredLevel(int skipNumber) const;

    ::GAME_STATE m_game_state = ::GAME_STATE::DEFAULT;
    std::unique_ptr<StateMachine<GameManager>> m_StateMachine;
    std::unique_ptr<LevelConfig> m_LoadedLevel;
    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
