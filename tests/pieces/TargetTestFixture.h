#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "flow/GameManager.h"
#include "flow/level/LevelData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BaseMainController.h"
#include "pieces/BaseTargetController.h"
#include "pieces/SpawnerManager.h"
#include "support/TestWorld.h"

// Stands in for a monster firing a droplet: only its kind matters to a target.
class TestShooter final : public BaseMainController {
public:
    void OnProcessBullet(BaseMainController* /*Obj*/) override {}
};

// One announcement of a target: which event, which copy, and that copy's template values.
struct TargetEvent {
    std::string_view Event;
    BaseTargetController* Target = nullptr;
    ::TargetData Template;
};

// Everything "collect_target" and "create_new_target" announce, in order, plus the cells that
// "create_new_grid" announces.
class TargetEventLog {
public:
    TargetEventLog() {
        EventHandler::RegisterEvent<BaseTargetController*>(
            EventID::m_collect_target,
            engine::Delegate<void(BaseTargetController*)>::Bind<&TargetEventLog::OnCollect>(this));
        EventHandler::RegisterEvent<BaseTargetController*>(
            EventID::m_create_new_target,
            engine::Delegate<void(BaseTargetController*)>::Bind<&TargetEventLog::OnCreate>(this));
        EventHandler::RegisterEvent<GridController*>(
            EventID::m_create_new_grid,
            engine::Delegate<void(GridController*)>::Bind<&TargetEventLog::OnNewGrid>(this));
    }
    ~TargetEventLog() {
        EventHandler::UnregisterEvent<BaseTargetController*>(
            EventID::m_collect_target,
            engine::Delegate<void(BaseTargetController*)>::Bind<&TargetEventLog::OnCollect>(this));
        EventHandler::UnregisterEvent<BaseTargetController*>(
            EventID::m_create_new_target,
            engine::Delegate<void(BaseTargetController*)>::Bind<&TargetEventLog::OnCreate>(this));
        EventHandler::UnregisterEvent<GridController*>(
            EventID::m_create_new_grid,
            engine::Delegate<void(GridController*)>::Bind<&TargetEventLog::OnNewGrid>(this));
    }
    TargetEventLog(const TargetEventLog&) = delete;
    TargetEventLog& operator=(const TargetEventLog&) = delete;

    std::vector<TargetEvent> Events;
    std::vector<GridController*> NewGrids;

    void Clear() {
        Events.clear();
        NewGrids.clear();
    }

private:
    void OnCollect(BaseTargetController* target) {
        Events.push_back({EventID::m_collect_target, target, target->TargetData});
    }
    void OnCreate(BaseTargetController* target) {
        Events.push_back({EventID::m_create_new_target, target, target->TargetData});
    }
    void OnNewGrid(GridController* cell) { NewGrids.push_back(cell); }
};

// A first world playing a small board of our own: the level is started (so GAME_STATE is START),
// the shipped board it laid out is cleared with "despawn", and a Width x Height board with the
// given special cells is laid out in its place. Targets are placed through the spawner.
class TargetBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_World.Frame();
        GameManager* gameManager = m_World.LevelManager();
        ASSERT_NE(gameManager, nullptr);
        ASSERT_NE(gameManager->MapManager, nullptr);
        if (gameManager->SpawnerManager == nullptr) {
            engine::GameObject& holder = m_World.World().CreateObject("TestSpawner");
            m_Spawner = &holder.AddComponent<SpawnerManager>();
            m_Spawner->GameManager = gameManager;
            gameManager->SpawnerManager = m_Spawner;
        }
        gameManager->SetGAME_STATE(::GAME_STATE::START);
        EventHandler::ExecuteEvent(EventID::m_despawn);
        m_World.Frame();
    }

    // Lays out a board; `cells` lists the cells that are not plain NORMAL ones.
    void LayOut(int width, int height, std::vector<MapTargetData> cells = {}) {
        m_Level = std::make_unique<LevelData>();
        m_Level->Width = width;
        m_Level->Height = height;
        m_Level->ListMapTargetData = std::move(cells);
        GameManager* gameManager = m_World.LevelManager();
        gameManager->CurrentLevelData = m_Level.get();
        gameManager->MapManager->LoadLevel(*m_Level);
    }

    [[nodiscard]] GridController* Cell(int x, int z) const {
        return m_World.LevelManager()->MapManager->GetGridById(x, z);
    }

    BaseTargetController* Place(::TARGET_TYPE type, int level, int x, int z) {
        return m_World.LevelManager()->SpawnerManager->CreateANewTarget(type, level,
                                                                        GridPosition(x, z));
    }

    // A monster-kind shooter, standing off the board.
    BaseMainController& Monster() { return Shooter(::MAIN_TYPE::MONSTER); }
    // A target-kind shooter (a droplet that a target fired).
    BaseMainController& TargetShooter() { return Shooter(::MAIN_TYPE::TARGET); }

    [[nodiscard]] static bool IsActive(const BaseMainController* piece) {
        return piece->GetGameObject().ActiveInHierarchy();
    }
    [[nodiscard]] static ::GRID_TYPE TypeOf(const GridController* cell) {
        return cell->GridData.GridProperties->GRID_TYPE;
    }

    TestWorld m_World;
    std::unique_ptr<LevelData> m_Level;
    SpawnerManager* m_Spawner = nullptr;

private:
    BaseMainController& Shooter(::MAIN_TYPE kind) {
        engine::GameObject& object = m_World.World().CreateObject("TestShooter");
        auto& shooter = object.AddComponent<TestShooter>();
        shooter.SetMAIN_TYPE(kind);
        return shooter;
    }
};
