#pragma once

// A small board for the monster tests, built from plain cells instead of the level layout: a
// MapManager with Width x Height cells that record every droplet fired at them (and may let it
// land at once), a SpawnerManager, both wired to the first world's level manager, and a recorder
// of the turn events in publication order.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "flow/Constant.h"
#include "flow/GameManager.h"
#include "flow/level/GridProperties.h"
#include "flow/level/LevelData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/SpawnerManager.h"
#include "support/TestWorld.h"

namespace monstertest {

struct Shot {
    const BaseMainController* Shooter = nullptr;
    GridPosition At;
};

// A cell whose droplets are written down instead of flown. With LandAtOnce the droplet's hit on
// the piece standing on the cell happens at once (the cell itself is not lowered).
class RecordingCell final : public GridController {
public:
    std::vector<Shot>* Shots = nullptr;
    bool* LandAtOnce = nullptr;

    void FireDroplet(BaseMainController* Obj) override {
        if (Shots != nullptr) {
            Shots->push_back(Shot{Obj, GridData.GridPosition});
        }
        if (LandAtOnce != nullptr && *LandAtOnce) {
            CheckDoEffectBaseObj(Obj);
        }
    }
};

// "do_effect", "start_turn" and "next_turn" in the order they were published.
class TurnEvents {
public:
    TurnEvents() {
        EventHandler::RegisterEvent<>(EventID::m_do_effect, Handler<&TurnEvents::OnDoEffect>());
        EventHandler::RegisterEvent<>(EventID::m_start_turn, Handler<&TurnEvents::OnStartTurn>());
    }
    ~TurnEvents() {
        EventHandler::UnregisterEvent<>(EventID::m_do_effect, Handler<&TurnEvents::OnDoEffect>());
        EventHandler::UnregisterEvent<>(EventID::m_start_turn, Handler<&TurnEvents::OnStartTurn>());
    }
    TurnEvents(const TurnEvents&) = delete;
    TurnEvents& operator=(const TurnEvents&) = delete;

    std::vector<std::string> Trace;

    [[nodiscard]] int Count(const std::string& name) const {
        int count = 0;
        for (const std::string& entry : Trace) {
            count += entry == name ? 1 : 0;
        }
        return count;
    }

private:
    template <auto Method>
    engine::Delegate<void()> Handler() {
        return engine::Delegate<void()>::Bind<Method>(this);
    }
    void OnDoEffect() { Trace.emplace_back("do_effect"); }
    void OnStartTurn() { Trace.emplace_back("start_turn"); }
};

class MonsterTestBoard {
public:
    MonsterTestBoard(TestWorld& testWorld, int width, int height) {
        // The pools fill when the first world's root starts.
        testWorld.Frame();
        engine::World& world = testWorld.World();
        m_LevelManager = testWorld.LevelManager();
        m_Level.Width = width;
        m_Level.Height = height;
        m_PreviousLevel = m_LevelManager->CurrentLevelData;
        m_LevelManager->CurrentLevelData = &m_Level;

        engine::GameObject& boardObject = world.CreateObject("TestBoard");
        Map = &boardObject.AddComponent<MapManager>();
        Map->GameManager = m_LevelManager;
        for (int x = 1; x <= width; ++x) {
            for (int z = 1; z <= height; ++z) {
                engine::GameObject& cellObject = world.CreateObject("Cell", &boardObject);
                cellObject.transform.LocalPosition = Constant::GridWorldPosition(x, z);
                auto& cell = cellObject.AddComponent<RecordingCell>();
                cell.GridData = ::GridData(GridPosition(x, z), std::make_shared<GridProperties>());
                cell.Shots = &Shots;
                cell.LandAtOnce = &LandAtOnce;
                Map->ListGridController.push_back(&cell);
            }
        }
        engine::GameObject& spawnerObject = world.CreateObject("TestSpawner");
        Spawner = &spawnerObject.AddComponent<SpawnerManager>();
        Spawner->GameManager = m_LevelManager;
        m_LevelManager->MapManager = Map;
        m_LevelManager->SpawnerManager = Spawner;
    }

    ~MonsterTestBoard() { m_LevelManager->CurrentLevelData = m_PreviousLevel; }
    MonsterTestBoard(const MonsterTestBoard&) = delete;
    MonsterTestBoard& operator=(const MonsterTestBoard&) = delete;

    [[nodiscard]] GridController* Cell(int x, int z) const { return Map->GetGridById(x, z); }

    // A monster placed by the spawner, as in play (summoning effect, entrance at level 1).
    BaseMonsterController* Place(::MONSTER_TYPE type, int level, int x, int z) {
        BaseMonsterController* monster =
            Spawner->CreateANewMonster(type, level, GridPosition(x, z));
        EXPECT_NE(monster, nullptr) << "no template for the monster";
        return monster;
    }

    // The positions of a list of cells, in list order.
    [[nodiscard]] static std::vector<GridPosition> Positions(
        const std::vector<GridController*>& cells) {
        std::vector<GridPosition> positions;
        for (const GridController* cell : cells) {
            positions.push_back(cell->GridData.GridPosition);
        }
        return positions;
    }

    [[nodiscard]] std::vector<GridPosition> ShotPositions() const {
        std::vector<GridPosition> positions;
        for (const Shot& shot : Shots) {
            positions.push_back(shot.At);
        }
        return positions;
    }

    MapManager* Map = nullptr;
    SpawnerManager* Spawner = nullptr;
    std::vector<Shot> Shots;
    bool LandAtOnce = false;

private:
    GameManager* m_LevelManager = nullptr;
    LevelData m_Level;
    LevelData* m_PreviousLevel = nullptr;
};

}  // namespace monstertest

// Readable failures for position lists.
inline void PrintTo(const GridPosition& position, std::ostream* os) {
    *os << "(" << position.PosX() << ", " << position.PosZ() << ")";
}
