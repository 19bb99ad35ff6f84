/*
 * These tests cover the game manager's summoning calls and what happens when a level starts. A
 * summon needs a free cell, picks the cell and type where the caller gave none, and leaves the
 * placing to the spawner; the tests then read the result from the spawner's monster list, the map
 * and the log. Random choices are checked by running a copy of the world's generator ahead of the
 * real one. The last tests start levels through SetGAME_STATE, including with no board, no spawner
 * or no level data.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "flow/level/LevelConfig.h"
#include "pieces/SpawnerTestSupport.h"

namespace {

class SpawnerGameManagerTest : public SpawnerBoardTest {
protected:
    // Fills every cell of the board with a level-2 slime (no entrance flight).
    void FillBoard() {
        for (int x = 1; x <= m_Level.Width; ++x) {
            for (int z = 1; z <= m_Level.Height; ++z) {
                ASSERT_NE(Spawner().CreateANewMonster(::MONSTER_TYPE::SLIME, 2, {x, z}), nullptr);
            }
        }
        // Confirms the precondition of the caller, which expects each summon to be refused.
        ASSERT_TRUE(Map().IsFullGrid());
    }

    // The next draw of the world's generator, without disturbing it.
    [[nodiscard]] uint64_t PeekDraw() {
        // Held by value: with a reference, the draw below would move the world's own generator
        // forward.
        engine::Random copy = World().GetRandom();
        return copy.NextU64();
    }
};

// A full board must be noticed before anything is drawn. This holds for the call with a given cell
// too, which reports "Full Grid" like the others.
TEST_F(SpawnerGameManagerTest, EveryOperationFailsWithFullGridOnAFullBoardAndDrawsNothing) {
    StartLevel(3, 2, 0);
    FillBoard();
    const std::size_t placed = Spawner().ListMonster.size();

    struct Case {
        const char* Name;
        std::function<bool()> Call;
    };
    const Case cases[] = {
        {"random type", [&] { return Manager().TryCreateANewRandomMonster(1); }},
        {"given type", [&] { return Manager().TryCreateANewMonster(::MONSTER_TYPE::SLIME, 1); }},
        {"given cell",
         [&] {
             return Manager().TryCreateANewMonster(::MONSTER_TYPE::SLIME, {3, 1}, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The log keeps growing over the cases, so each one is measured against the count just
        // before it.
        const int before = Log().Count(engine::LogLevel::ERROR, "Full Grid");
        const uint64_t nextDraw = PeekDraw();
        EXPECT_FALSE(c.Call());
        EXPECT_EQ(Log().Count(engine::LogLevel::ERROR, "Full Grid"), before + 1);
        // Equal next draws before and after the call show that the generator did not move.
        EXPECT_EQ(PeekDraw(), nextDraw) << "neither a cell nor a type was drawn";
        EXPECT_EQ(Spawner().ListMonster.size(), placed);
    }
}

// Repeats the manager's draws in advance, so the test fails if the number or order of draws
// changes, even when the summon itself still works. The board has four cells and is filled by four
// summons, each choosing among fewer empty cells.
TEST_F(SpawnerGameManagerTest, RandomSummonDrawsTheCellBeforeTheType) {
    StartLevel(4, 1, 0);
    for (int summon = 0; summon < 4; ++summon) {
        SCOPED_TRACE("summon " + std::to_string(summon));
        // Predict from a copy of the generator: first the index among the empty cells, then the
        // type (the value with the smallest fresh 128-bit id), drawn again while it is the
        // special slime.
        engine::Random prediction = World().GetRandom();
        std::vector<GridController*> empty;
        // The drawn number is an index into this list, so the empty cells must be collected in the
        // order of the map's own list.
        for (GridController* cell : Map().ListGridController) {
            if (cell->isEmpty) {
                empty.push_back(cell);
            }
        }
        GridController* expectedCell =
            empty[static_cast<std::size_t>(prediction.Range(0, static_cast<int>(empty.size())))];
        const auto types = EnumUtil::FromEnumToArray<::MONSTER_TYPE>();
        ::MONSTER_TYPE expectedType = ::MONSTER_TYPE::SLIME_TYPE5;
        // Starts from the special slime so that the loop runs at least once. Each round draws a
        // fresh id for each type, so a rejected round uses up a full set of draws.
        while (expectedType == ::MONSTER_TYPE::SLIME_TYPE5) {
            std::array<uint64_t, 2> smallest = prediction.Next128();
            expectedType = types[0];
            for (std::size_t i = 1; i < types.size(); ++i) {
                const std::array<uint64_t, 2> id = prediction.Next128();
                // Arrays compare by their first element and then by the second. The strict
                // comparison keeps the earlier type if two ids are equal.
                if (id < smallest) {
                    smallest = id;
                    expectedType = types[i];
                }
            }
        }

        ASSERT_TRUE(Manager().TryCreateANewRandomMonster(1));
        // A new monster is added at the end of the spawner's list, so the last entry is the one
        // just summoned.
        BaseMonsterController* monster = Spawner().ListMonster.back();
        EXPECT_EQ(monster->CurrentGridController, expectedCell);
        EXPECT_EQ(monster->CurrentStat.MONSTER_TYPE, expectedType);
        EXPECT_EQ(monster->CurrentStat.Level, 1);
    }
    EXPECT_TRUE(Map().IsFullGrid());
}

// With (1, 1) taken on a 2 by 1 board, the random choice can only be (2, 1), so no prediction is
// needed. It also shows that the special slime, left out of random summons, can be asked for by
// type.
TEST_F(SpawnerGameManagerTest, GivenTypeGoesOnARandomEmptyCell) {
    StartLevel(2, 1, 0);
    ASSERT_NE(Spawner().CreateANewMonster(::MONSTER_TYPE::SLIME, 2, {1, 1}), nullptr);
    ASSERT_TRUE(Manager().TryCreateANewMonster(::MONSTER_TYPE::SLIME_TYPE5, 1));
    BaseMonsterController* monster = Spawner().ListMonster.back();
    EXPECT_EQ(monster->CurrentStat.MONSTER_TYPE, ::MONSTER_TYPE::SLIME_TYPE5);
    EXPECT_EQ(monster->CurrentGridController, &Cell(2, 1)) << "the only empty cell";
}

TEST_F(SpawnerGameManagerTest, GivenCellIsUsedWhenAnyCellIsFree) {
    StartLevel(3, 1, 0);
    ASSERT_TRUE(Manager().TryCreateANewMonster(::MONSTER_TYPE::SLIME_TYPE3, {2, 1}, 2));
    BaseMonsterController* monster = Spawner().ListMonster.back();
    EXPECT_EQ(monster->CurrentGridController, &Cell(2, 1));
    EXPECT_EQ(monster->CurrentStat.MONSTER_TYPE, ::MONSTER_TYPE::SLIME_TYPE3);
    EXPECT_EQ(monster->CurrentStat.Level, 2);
}

// The return value says that a free cell was found, not that a monster appeared. Level 9 has no
// template, so the call returns true, logs one error and leaves the board empty.
TEST_F(SpawnerGameManagerTest, SummonReportsSuccessEvenWithoutATemplate) {
    StartLevel(3, 1, 0);
    EXPECT_TRUE(Manager().TryCreateANewMonster(::MONSTER_TYPE::SLIME, 9));
    EXPECT_EQ(Log().Count(engine::LogLevel::ERROR, "Khong load dc: SLIME_9"), 1);
    EXPECT_FALSE(Map().IsFullGrid());
    EXPECT_EQ(MonstersOnBoard(), 0);
}

TEST_F(SpawnerGameManagerTest, StartingALevelLaysOutTheBoardAndPlacesItsTargets) {
    EventTrace trace({EventID::m_create_new_target});
    Manager().SetGAME_STATE(::GAME_STATE::START);
    const LevelData* level = Manager().CurrentLevelData;
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Map().ListGridController.size(),
              static_cast<std::size_t>(level->Width * level->Height));
    // Records of type NONE put nothing on the board and are not counted.
    int targets = 0;
    for (const MapTargetData& record : level->ListMapTargetData) {
        targets += record.TARGET_TYPE != ::TARGET_TYPE::NONE ? 1 : 0;
    }
    // Targets whose template is missing are reported; all others are on the board.
    const int missing = Log().CountContaining(engine::LogLevel::ERROR, "Khong load dc: ");
    // For example, five records with one missing template must give four listed targets and one
    // logged error.
    EXPECT_EQ(static_cast<int>(Spawner().ListTarget.size()) + missing, targets);
    for (BaseTargetController* target : Spawner().ListTarget) {
        ASSERT_NE(target->CurrentGridController, nullptr);
        // Target and cell must refer to each other, since the special slime looks for its targets
        // through this link.
        EXPECT_EQ(target->CurrentGridController->BaseObj, target);
    }
}

// Both links are cleared before the state changes. The level is still chosen and m_start_game
// still published once, and a later summon returns false because there is no board to place on.
TEST_F(SpawnerGameManagerTest, StartingALevelWithoutBoardOrSpawnerStillStartsIt) {
    Manager().MapManager = nullptr;
    Manager().SpawnerManager = nullptr;
    EventTrace trace({EventID::m_start_game});
    Manager().SetGAME_STATE(::GAME_STATE::START);
    EXPECT_EQ(trace.Count(EventID::m_start_game), 1);
    EXPECT_NE(Manager().CurrentLevelData, nullptr);
    EXPECT_FALSE(Manager().TryCreateANewRandomMonster(1));
}

// Uses a world of its own instead of the fixture, because the data folder must be set before the
// world is built. The folder is empty, so there is no level to load.
TEST(SpawnerLevelFlowTest, StartingWithoutAnyLevelPreparesNothingAndLogsIt) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "slimewell-spawner-no-levels";
    std::filesystem::create_directories(root);
    TestWorld::Options options;
    options.DataRoot = root;
    TestWorld world(options);
    world.Frame();
    // Has to listen before the state changes, or the single start event would be missed.
    EventTrace trace({EventID::m_start_game});
    world.LevelManager()->SetGAME_STATE(::GAME_STATE::START);
    EXPECT_EQ(world.LevelManager()->CurrentLevelData, nullptr);
    EXPECT_EQ(world.Log().Count(engine::LogLevel::ERROR,
                                "No level to prepare: the board is left as it was"),
              1);
    EXPECT_TRUE(world.LevelManager()->MapManager->ListGridController.empty());
    EXPECT_EQ(trace.Count(EventID::m_start_game), 1);
    // The checks above are all EXPECT, which do not leave the test, so the folder is removed even
    // when one of them fails.
    std::filesystem::remove_all(root);
}

}  // namespace
