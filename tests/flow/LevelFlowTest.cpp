/*
 * Drives the level manager through its states inside a test world and checks which level it loads,
 * which events it raises and what it does when a level file is absent or unreadable. DataFolder
 * writes small levels for this, and FlowListener records the manager's state and level as each
 * event goes out. A DataFolder is declared before its world, so the files exist when the world is
 * built and are removed after it is gone. The last cases cover manager helpers: grid distance, the
 * random monster type and the raycaster switch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Delegate.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/GameManagerStates.h"
#include "flow/LevelConfigJson.h"
#include "flow/PlayerData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// A data folder of our own: the real cell table plus levels made for the case at hand.
class DataFolder {
public:
    // Clears the folder first, so levels left by an interrupted run cannot be loaded. The path
    // depends on the name alone, so cases that may run at the same time need different names. A
    // missing GridConfig.json makes copy_file throw, which fails the case at once.
    explicit DataFolder(const std::string& name)
        : m_Root(fs::path(::testing::TempDir()) / ("levels-" + name)) {
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "Levels");
        fs::copy_file(fs::path(SLIMEWELL_DATA_DIR) / "GridConfig.json", m_Root / "GridConfig.json");
    }
    // Takes the error code overload because a destructor must not throw; a folder that stays
    // behind is cleared by the next constructor with the same name.
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(m_Root, ec);
    }

    // A level whose width tells which one was loaded.
    void AddLevel(int number, int width) const {
        LevelConfig config;
        config.LevelData.Level = number;
        config.LevelData.Width = width;
        config.LevelData.WinTargetData = WinTargetData{};
        ASSERT_TRUE(LevelConfigJson::SaveFile(
            m_Root / "Levels" / (std::to_string(number) + ".json"), config));
    }
    // Skips LevelConfigJson so that the file can hold broken text. The temporary stream closes at
    // the end of the statement, so the text is written out before a world reads it.
    void AddRawLevel(int number, const std::string& text) const {
        std::ofstream(m_Root / "Levels" / (std::to_string(number) + ".json")) << text;
    }

    [[nodiscard]] const fs::path& Root() const { return m_Root; }

private:
    fs::path m_Root;
};

// Notes every level-flow event it hears, with the state the level manager had at that moment.
class FlowListener {
public:
    // Level is the manager's own pointer at that moment, not a copy, so it is meant for comparing
    // addresses after the manager has moved on to another level.
    struct Heard {
        std::string Event;
        GAME_STATE State;
        const LevelData* Level;
    };

    explicit FlowListener(GameManager& manager) : m_Manager(&manager) {
        EventHandler::RegisterEvent(
            EventID::m_pre_start_game,
            engine::Delegate<void()>::Bind<&FlowListener::OnPreStart>(this));
        EventHandler::RegisterEvent(EventID::m_start_game,
                                    engine::Delegate<void()>::Bind<&FlowListener::OnStart>(this));
    }

    std::vector<Heard> Events;

private:
    void OnPreStart() { Note(EventID::m_pre_start_game); }
    void OnStart() { Note(EventID::m_start_game); }
    void Note(std::string_view name) {
        Events.push_back(
            {std::string(name), m_Manager->GetGAME_STATE(), m_Manager->CurrentLevelData});
    }
    GameManager* m_Manager;
};

TestWorld::Options WithData(const fs::path& root, int currentLevel) {
    TestWorld::Options options;
    options.DataRoot = root;
    // Captures the number by value, because the lambda travels out in the options and runs after
    // the parameter is gone.
    options.SeedPreferences = [currentLevel](engine::MemoryPreferenceStore& store) {
        store.SetInt("CurrentLevel", currentLevel);
    };
    return options;
}

TEST(LevelFlowTest, StartLoadsTheProfilesLevelAndAnnouncesPreStartThenStart) {
    TestWorld world;  // the shipped data folder
    world.Frame();
    GameManager& manager = *world.LevelManager();
    FlowListener listener(manager);

    manager.SetGAME_STATE(GAME_STATE::START);

    // The order under test is: store the state, raise pre_start_game, load the level, raise
    // start_game. That is why the first event has no level yet and the second has the loaded one.
    ASSERT_EQ(listener.Events.size(), 2u);
    EXPECT_EQ(listener.Events[0].Event, "pre_start_game");
    EXPECT_EQ(listener.Events[0].State, GAME_STATE::START) << "handlers see the new state";
    EXPECT_EQ(listener.Events[0].Level, nullptr) << "and the previous level's description";
    EXPECT_EQ(listener.Events[1].Event, "start_game");
    ASSERT_NE(manager.CurrentLevelData, nullptr);
    EXPECT_EQ(listener.Events[1].Level, manager.CurrentLevelData);
    EXPECT_EQ(manager.CurrentLevelData->Level, 1);
    // A default LevelData is 6 wide, so a width of 8 or more shows that the values came from the
    // file.
    EXPECT_GE(manager.CurrentLevelData->Width, 8);
    EXPECT_EQ(manager.GetStateMachine()->CurrentState(), GM_StartState::Instance());
    EXPECT_EQ(manager.CurrenntWave, 1);
}

TEST(LevelFlowTest, PreStartHandlersSeeThePreviousLevel) {
    DataFolder data("previous");
    data.AddLevel(1, 7);
    data.AddLevel(2, 9);
    TestWorld world(WithData(data.Root(), 1));
    world.Frame();
    GameManager& manager = *world.LevelManager();
    manager.SetGAME_STATE(GAME_STATE::START);
    // Kept only as an address to compare with; the second start replaces the level, so it is not
    // read through afterwards.
    const LevelData* first = manager.CurrentLevelData;
    manager.SetGAME_STATE(GAME_STATE::END);
    world.Root()->PlayerData->SetCurrentLevel(2);

    FlowListener listener(manager);
    manager.SetGAME_STATE(GAME_STATE::START);
    ASSERT_EQ(listener.Events.size(), 2u);
    EXPECT_EQ(listener.Events[0].Level, first);
    EXPECT_EQ(manager.CurrentLevelData->Width, 9);
}

TEST(LevelFlowTest, StatesThatAreOnlyStoredLeaveTheMachineAlone) {
    TestWorld world;
    world.Frame();
    GameManager& manager = *world.LevelManager();
    manager.SetGAME_STATE(GAME_STATE::START);
    for (GAME_STATE stored : {GAME_STATE::PAUSE, GAME_STATE::REVIVE, GAME_STATE::INREVIEW}) {
        SCOPED_TRACE(static_cast<int>(stored));
        FlowListener listener(manager);
        manager.SetGAME_STATE(stored);
        EXPECT_EQ(manager.GetGAME_STATE(), stored);
        EXPECT_EQ(manager.GetStateMachine()->CurrentState(), GM_StartState::Instance());
        EXPECT_TRUE(listener.Events.empty());
    }
}

TEST(LevelFlowTest, EachStateChangeEntersItsState) {
    TestWorld world;
    world.Frame();
    GameManager& manager = *world.LevelManager();
    EXPECT_EQ(manager.GetStateMachine()->CurrentState(), nullptr)
        << "no state before the first change";
    struct Case {
        GAME_STATE state;
        IState<GameManager>* expected;
    } cases[] = {
        {GAME_STATE::DEFAULT, GM_DefaultState::Instance()},
        {GAME_STATE::START, GM_StartState::Instance()},
        {GAME_STATE::END, GM_EndState::Instance()},
        {GAME_STATE::RUNNING, GM_RunningState::Instance()},
    };
    // The rows share one manager, so each change starts from the state the row before it left
    // behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        manager.SetGAME_STATE(c.state);
        EXPECT_EQ(manager.GetStateMachine()->CurrentState(), c.expected);
    }
}

TEST(LevelFlowTest, MissingLevelIsReplacedByOneFromOneToAHundredAndTheProfileKeepsItsNumber) {
    TestWorld world([] {
        auto options = WithData(SLIMEWELL_DATA_DIR, 150);
        return options;
    }());
    world.Frame();
    // Every replacement that exists is a shipped level; draws of missing ones fall back to them.
    std::set<int> played;
    // Number 150 has no level of its own, so each start needs a replacement. One draw proves
    // little, but thirty draws landing on the same level would be very unlikely unless the first
    // choice were remembered.
    for (int i = 0; i < 30; ++i) {
        world.LevelManager()->SetGAME_STATE(GAME_STATE::START);
        ASSERT_NE(world.LevelManager()->CurrentLevelData, nullptr);
        played.insert(world.LevelManager()->CurrentLevelData->Level);
        world.LevelManager()->SetGAME_STATE(GAME_STATE::END);
    }
    EXPECT_GT(played.size(), 1u) << "a fresh draw each time";
    for (int level : played) {
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 100);
    }
    EXPECT_EQ(world.Root()->PlayerData->GetCurrentLevel(), 150);
    EXPECT_EQ(world.Log().CountContaining(LogLevel::ERROR, "No level"), 0);
}

TEST(LevelFlowTest, MalformedLevelIsReportedAndReplaced) {
    DataFolder data("malformed");
    // Level 4 is the only loadable file, so a width of 11 shows that the replacement came from it,
    // whatever numbers were drawn.
    data.AddRawLevel(3, "{ not json");
    data.AddLevel(4, 11);
    TestWorld world(WithData(data.Root(), 3));
    world.Frame();
    world.LevelManager()->SetGAME_STATE(GAME_STATE::START);
    ASSERT_NE(world.LevelManager()->CurrentLevelData, nullptr);
    EXPECT_EQ(world.LevelManager()->CurrentLevelData->Width, 11);
    EXPECT_GE(world.Log().CountContaining(LogLevel::ERROR, "3.json"), 1);
}

TEST(LevelFlowTest, NoLoadableLevelAtAllIsAnErrorAndKeepsThePreviousLevel) {
    DataFolder data("empty");
    // An empty array is valid JSON but not a level object, so this file fails on its shape, while
    // the malformed case fails on its syntax.
    data.AddRawLevel(1, "[]");
    TestWorld world(WithData(data.Root(), 1));
    world.Frame();
    world.LevelManager()->SetGAME_STATE(GAME_STATE::START);
    EXPECT_EQ(world.LevelManager()->CurrentLevelData, nullptr);
    EXPECT_EQ(world.Log().CountContaining(LogLevel::ERROR, "No level can be loaded"), 1);
    // The state change stands even though no level could be loaded.
    EXPECT_EQ(world.LevelManager()->GetGAME_STATE(), GAME_STATE::START);
}

TEST(GameManagerTest, GridDistanceIsTheSquaredDistanceEitherWay) {
    struct Case {
        GridPosition a, b;
        float expected;
    } cases[] = {
        {{1, 1}, {2, 2}, 2.0f},
        {{2, 3}, {2, 4}, 1.0f},
        {{3, 4}, {3, 4}, 0.0f},
        {{1, 1}, {4, 5}, 25.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a.PosX()) + "," + std::to_string(c.a.PosZ()));
        // The result stays squared: (1, 1) to (4, 5) gives 9 + 16 = 25, not 5. Whole numbers this
        // small are exact in a float, so an exact comparison works.
        EXPECT_EQ(GameManager::CalculateDistanceGrid(c.a, c.b), c.expected);
        EXPECT_EQ(GameManager::CalculateDistanceGrid(c.b, c.a), c.expected);
    }
}

TEST(GameManagerTest, RandomMonsterTypeIsNeverTheSpecialSlimeAndEvenlySpread) {
    TestWorld world;
    std::map<MONSTER_TYPE, int> counts;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[world.LevelManager()->GetRandomMonsterType()];
    }
    EXPECT_EQ(counts.count(MONSTER_TYPE::SLIME_TYPE5), 0u);
    EXPECT_EQ(counts.size(), 4u);
    for (const auto& [type, count] : counts) {
        // Four types share 4000 draws, about 1000 each, and the tolerance is 200, so 800 to 1200
        // passes. An even draw has a standard deviation of about 27, which makes a chance failure
        // very unlikely.
        EXPECT_NEAR(count, kDraws / 4, kDraws / 20) << static_cast<int>(type);
    }
}

TEST(GameManagerTest, BlockRaycasterFollowsTheSwitch) {
    TestWorld world;
    GameManager& manager = *world.LevelManager();
    ASSERT_NE(manager.BlockRaycaster, nullptr);
    // Switching on and then off makes the result independent of the state the object starts in.
    manager.SetBlockRaycaster3D(true);
    EXPECT_TRUE(manager.BlockRaycaster->ActiveSelf());
    manager.SetBlockRaycaster3D(false);
    EXPECT_FALSE(manager.BlockRaycaster->ActiveSelf());
}

}  // namespace
