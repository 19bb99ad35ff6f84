#pragma once

// A first world with a board the test lays out itself, and plain monster and target templates
// placed in front of the authored ones, so the spawner, the well, the dragger and the bin can be
// exercised whatever the concrete slimes and targets do.

#include <gtest/gtest.h>

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Camera.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "flow/GameManager.h"
#include "flow/level/LevelData.h"
#include "foundation/CreateController.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BaseTargetController.h"
#include "pieces/CreatorWellController.h"
#include "pieces/Morv_Dragger.h"
#include "pieces/SpawnerManager.h"
#include "support/TestWorld.h"

// A slime whose skill only counts how often it was fired.
class TestSlime final : public BaseMonsterController {
public:
    int SkillCount = 0;
    void DoSkill() override { ++SkillCount; }
};

// A target that ignores droplets.
class TestTarget final : public BaseTargetController {
public:
    void OnProcessBullet(BaseMainController* /*Obj*/) override {}
};

// Records the names of events in the order they are published.
class EventTrace {
public:
    explicit EventTrace(std::vector<std::string_view> names) {
        for (std::string_view name : names) {
            m_Recorders.push_back(std::make_unique<Recorder>(Recorder{this, name}));
        }
        for (auto& recorder : m_Recorders) {
            Subscribe(*recorder);
        }
    }
    ~EventTrace() {
        for (auto& recorder : m_Recorders) {
            Unsubscribe(*recorder);
        }
    }
    EventTrace(const EventTrace&) = delete;
    EventTrace& operator=(const EventTrace&) = delete;

    [[nodiscard]] const std::vector<std::string>& Names() const { return m_Names; }
    // The cells of the cell events ("collect_grid"), in publication order.
    [[nodiscard]] const std::vector<GridController*>& Cells() const { return m_Cells; }
    [[nodiscard]] int Count(std::string_view name) const {
        int count = 0;
        for (const std::string& seen : m_Names) {
            count += seen == name ? 1 : 0;
        }
        return count;
    }
    void Clear() {
        m_Names.clear();
        m_Cells.clear();
    }

private:
    struct Recorder {
        EventTrace* Owner;
        std::string_view Name;
        void operator()() const { Owner->m_Names.emplace_back(Name); }
        void operator()(BaseMonsterController* /*monster*/) const { (*this)(); }
        void operator()(BaseTargetController* /*target*/) const { (*this)(); }
        void operator()(GridController* cell) const {
            (*this)();
            Owner->m_Cells.push_back(cell);
        }
    };

    // Each event is published with its own argument types.
    static bool TakesMonster(std::string_view name) {
        return name == EventID::m_showCanMerge || name == EventID::m_show_cannnot_merge;
    }
    static bool TakesTarget(std::string_view name) { return name == EventID::m_create_new_target; }
    static bool TakesCell(std::string_view name) { return name == EventID::m_collect_grid; }

    static void Subscribe(Recorder& recorder) {
        if (TakesMonster(recorder.Name)) {
            EventHandler::RegisterEvent<BaseMonsterController*>(
                recorder.Name,
                engine::Delegate<void(BaseMonsterController*)>::FromFunctor(&recorder));
        } else if (TakesTarget(recorder.Name)) {
            EventHandler::RegisterEvent<BaseTargetController*>(
                recorder.Name,
                engine::Delegate<void(BaseTargetController*)>::FromFunctor(&recorder));
        } else if (TakesCell(recorder.Name)) {
            EventHandler::RegisterEvent<GridController*>(
                recorder.Name, engine::Delegate<void(GridController*)>::FromFunctor(&recorder));
        } else {
            EventHandler::RegisterEvent<>(recorder.Name,
                                          engine::Delegate<void()>::FromFunctor(&recorder));
        }
    }
    static void Unsubscribe(Recorder& recorder) {
        if (TakesMonster(recorder.Name)) {
            EventHandler::UnregisterEvent<BaseMonsterController*>(
                recorder.Name,
                engine::Delegate<void(BaseMonsterController*)>::FromFunctor(&recorder));
        } else if (TakesTarget(recorder.Name)) {
            EventHandler::UnregisterEvent<BaseTargetController*>(
                recorder.Name,
                engine::Delegate<void(BaseTargetController*)>::FromFunctor(&recorder));
        } else if (TakesCell(recorder.Name)) {
            EventHandler::UnregisterEvent<GridController*>(
                recorder.Name, engine::Delegate<void(GridController*)>::FromFunctor(&recorder));
        } else {
            EventHandler::UnregisterEvent<>(recorder.Name,
                                            engine::Delegate<void()>::FromFunctor(&recorder));
        }
    }

    std::vector<std::unique_ptr<Recorder>> m_Recorders;
    std::vector<std::string> m_Names;
    std::vector<GridController*> m_Cells;
};

class SpawnerBoardTest : public ::testing::Test {
protected:
    // Highest level of the test slimes; it carries isLevelMax.
    static constexpr int TopLevel = 3;
    // Trigger radius of a test slime before its board scale of 2: pieces on neighbouring cells
    // stay apart.
    static constexpr float SlimeRadius = 0.6f;

    SpawnerBoardTest() {
        m_World.Frame();  // the root starts: pools, screens
        RegisterTestTemplates();
    }

    [[nodiscard]] engine::World& World() { return m_World.World(); }
    [[nodiscard]] engine::LogCapture& Log() { return m_World.Log(); }
    [[nodiscard]] GameManager& Manager() { return *m_World.LevelManager(); }
    [[nodiscard]] MapManager& Map() { return *Manager().MapManager; }
    [[nodiscard]] SpawnerManager& Spawner() { return *Manager().SpawnerManager; }
    [[nodiscard]] CreatorWellController& Well() { return *Map().CreatorWellController; }

    // Starts a level (GAME_STATE START), then replaces the prepared board by a Width x Height one
    // holding `records`, and publishes "start_game" again so the well takes its CreateNumber.
    void StartLevel(int width, int height, int createNumber,
                    std::vector<MapTargetData> records = {}) {
        Manager().SetGAME_STATE(::GAME_STATE::START);
        EventHandler::ExecuteEvent(EventID::m_despawn);
        Spawner().ListMonster.clear();
        Spawner().ListTarget.clear();
        m_Level.Width = width;
        m_Level.Height = height;
        m_Level.CreateNumber = createNumber;
        m_Level.ListMapTargetData = std::move(records);
        Manager().CurrentLevelData = &m_Level;
        Map().LoadLevel(m_Level);
        Spawner().InitMap(m_Level);
        EventHandler::ExecuteEvent(EventID::m_start_game);
    }

    [[nodiscard]] GridController& Cell(int x, int z) {
        GridController* cell = Map().GetGridById(x, z);
        EXPECT_NE(cell, nullptr) << "no cell at (" << x << ", " << z << ")";
        return *cell;
    }

    // A monster placed through the spawner; waits for a level-1 entrance flight to land.
    TestSlime& Place(::MONSTER_TYPE type, int level, int x, int z) {
        BaseMonsterController* monster = Spawner().CreateANewMonster(type, level, {x, z});
        EXPECT_NE(monster, nullptr);
        m_World.Advance(1.0f);
        return *static_cast<TestSlime*>(monster);
    }

    [[nodiscard]] static Morv_Dragger& DraggerOf(BaseMonsterController& monster) {
        return *monster.GetGameObject().GetComponent<Morv_Dragger>();
    }

    // Moves the pointer over a world point (the pointer a dragged monster follows).
    void PointAt(const glm::vec3& worldPoint) {
        World().GetInput().Push({engine::PointerPhase::MOVE, m_World.ScreenOf(worldPoint), 0});
    }

    [[nodiscard]] int MonstersOnBoard() const {
        int count = 0;
        for (GridController* cell : m_World.LevelManager()->MapManager->ListGridController) {
            count += !cell->isEmpty && cell->BaseObj != nullptr &&
                             cell->BaseObj->MAIN_TYPE() == ::MAIN_TYPE::MONSTER
                         ? 1
                         : 0;
        }
        return count;
    }

    TestWorld m_World;
    LevelData m_Level;

private:
    // Test templates go in front of the authored records, so they are the ones taken.
    void AddRecord(const std::string& name, engine::Prefab::BuildFn build) {
        engine::Prefab& prefab = World().GetResources().RegisterPrefab("Test " + name, build);
        CreateController* pool = CreateController::Instance();
        ASSERT_NE(pool, nullptr);
        pool->ListItemPool.insert(pool->ListItemPool.begin(), ObjectPoolItem{name, 0, &prefab});
    }

    void RegisterTestTemplates() {
        for (::MONSTER_TYPE type : EnumUtil::FromEnumToArray<::MONSTER_TYPE>()) {
            for (int level = 1; level <= TopLevel; ++level) {
                AddRecord(SpawnerManager::GetMonsterTemplateName(type, level),
                          [type, level](engine::GameObject& object) {
                              object.SetTag("Monster");
                              auto& monster = object.AddComponent<TestSlime>();
                              monster.MonsterData = {type, level, level == TopLevel};
                              auto& volume = object.AddComponent<engine::CircleCollider>();
                              volume.Radius = SlimeRadius;
                              volume.IsTrigger = true;
                              object.AddComponent<Morv_Dragger>().baseMonsterController = &monster;
                          });
            }
        }
        for (int level = 1; level <= 2; ++level) {
            AddRecord(SpawnerManager::GetTargetTemplateName(::TARGET_TYPE::ROCK, level),
                      [level](engine::GameObject& object) {
                          auto& target = object.AddComponent<TestTarget>();
                          target.TargetData.TARGET_TYPE = ::TARGET_TYPE::ROCK;
                          target.TargetData.Level = level;
                      });
        }
    }
};
