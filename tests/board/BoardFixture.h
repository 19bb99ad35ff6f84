#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "flow/ConfigController.h"
#include "flow/Facade.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/GridConfig.h"
#include "flow/level/LevelData.h"
#include "foundation/CreateController.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BaseMainController.h"
#include "pieces/BaseMonsterController.h"
#include "support/TestWorld.h"

// A piece that only records the droplets that land on its cell, with the cell's type at that
// moment, so a test can tell the hit came before the lowering.
class RecordingPiece : public BaseMainController {
public:
    struct Hit {
        BaseMainController* Source = nullptr;
        ::GRID_TYPE CellTypeAtHit = ::GRID_TYPE::NONE;
    };
    std::vector<Hit> Hits;

    void OnProcessBullet(BaseMainController* Obj) override {
        Hit hit;
        hit.Source = Obj;
        if (CurrentGridController != nullptr && CurrentGridController->GridData.GridProperties) {
            hit.CellTypeAtHit = CurrentGridController->GridData.GridProperties->GRID_TYPE;
        }
        Hits.push_back(hit);
    }
};

// A monster whose next level would act on the cells a test chooses.
class ScriptedMonster : public BaseMonsterController {
public:
    std::vector<GridController*> NextLevelCells;

    void LoadObjToDoEffectByLevel(int /*Level*/) override { ToDoEffect = NextLevelCells; }
    void DoSkill() override {}
};

// Every "collect_grid" and "create_new_grid" in order, with the cell's type when published.
class CellEventLog {
public:
    struct Entry {
        std::string Event;
        GridController* Cell = nullptr;
        ::GRID_TYPE Type = ::GRID_TYPE::NONE;
        double GameTime = 0.0;
    };
    std::vector<Entry> Entries;

    void Listen() {
        EventHandler::RegisterEvent<GridController*>(
            EventID::m_collect_grid,
            engine::Delegate<void(GridController*)>::Bind<&CellEventLog::OnCollect>(this));
        EventHandler::RegisterEvent<GridController*>(
            EventID::m_create_new_grid,
            engine::Delegate<void(GridController*)>::Bind<&CellEventLog::OnCreate>(this));
    }
    [[nodiscard]] std::size_t Count(const std::string& event) const {
        std::size_t count = 0;
        for (const Entry& entry : Entries) {
            count += entry.Event == event ? 1u : 0u;
        }
        return count;
    }

private:
    void Record(const char* event, GridController* cell) {
        Entry entry;
        entry.Event = event;
        entry.Cell = cell;
        if (cell != nullptr && cell->GridData.GridProperties) {
            entry.Type = cell->GridData.GridProperties->GRID_TYPE;
        }
        if (engine::World* world = engine::World::Current()) {
            entry.GameTime = world->GetTime().GameTime;
        }
        Entries.push_back(entry);
    }
    void OnCollect(GridController* cell) { Record("collect_grid", cell); }
    void OnCreate(GridController* cell) { Record("create_new_grid", cell); }
};

// The first world, started, with a level of the test's own that the level manager treats as the
// current one.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_World.Frame();
        Map = m_World.LevelManager()->MapManager;
        ASSERT_NE(Map, nullptr);
        m_World.LevelManager()->CurrentLevelData = &Level;
    }

    [[nodiscard]] engine::World& World() { return m_World.World(); }
    [[nodiscard]] TestWorld& Test() { return m_World; }
    [[nodiscard]] const GridConfig& Table() const {
        return *m_World.Root()->ConfigController->GridConfig;
    }

    // Enters START the way a level does (the level flow lays out its own board), then sends that
    // board back to the pool so the test's board is the only one in play.
    void EnterStart() {
        m_World.LevelManager()->SetGAME_STATE(::GAME_STATE::START);
        EventHandler::ExecuteEvent(EventID::m_despawn);
        m_World.LevelManager()->CurrentLevelData = &Level;
    }

    // Lays out `Level` after setting its size and records.
    void LayOut(int width, int height, std::vector<MapTargetData> records = {}) {
        Level.Width = width;
        Level.Height = height;
        Level.ListMapTargetData = std::move(records);
        Map->LoadLevel(Level);
    }

    static MapTargetData Record(int x, int z, ::GRID_TYPE type) {
        MapTargetData record;
        record.GridPosition = GridPosition(x, z);
        record.GRID_TYPE = type;
        return record;
    }

    // A piece of `kind` standing on `cell`, the way the spawner places one.
    template <class Piece = RecordingPiece>
    Piece& PlacePiece(GridController& cell, ::MAIN_TYPE kind) {
        engine::GameObject& object = World().CreateObject("Piece");
        auto& piece = object.AddComponent<Piece>();
        piece.SetMAIN_TYPE(kind);
        object.transform.SetPosition(cell.GetGameObject().transform.GetPosition());
        piece.CurrentGridController = &cell;
        cell.isEmpty = false;
        cell.BaseObj = &piece;
        return piece;
    }

    // Objects under the pool of `templateName` that are active now.
    [[nodiscard]] int ActiveCopies(const std::string& templateName) {
        int count = 0;
        if (engine::GameObject* container = World().Find(templateName + "_pool")) {
            for (engine::GameObject* child : container->GetChildren()) {
                count += child->ActiveSelf() ? 1 : 0;
            }
        }
        return count;
    }

    CellEventLog Events;  // before the world: it must outlive every publication
    LevelData Level;
    MapManager* Map = nullptr;

private:
    TestWorld m_World;
};
