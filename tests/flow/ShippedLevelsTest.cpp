#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "flow/GridConfig.h"
#include "flow/GridConfigJson.h"
#include "flow/GridPosition.h"
#include "flow/LevelConfig.h"
#include "flow/LevelConfigJson.h"

namespace {

const std::filesystem::path kDataDir = SLIMEWELL_DATA_DIR;

// Goals as the level editor derives them from the records, in record order: one per special cell
// type and one per target kind, each with its count.
std::vector<CollectItem> GoalsOf(const LevelData& level) {
    std::vector<CollectItem> goals;
    for (const MapTargetData& record : level.ListMapTargetData) {
        if (record.GRID_TYPE != GRID_TYPE::NORMAL) {
            auto goal = std::find_if(goals.begin(), goals.end(), [&](const CollectItem& g) {
                return g.GRID_TYPE == record.GRID_TYPE;
            });
            if (goal == goals.end()) {
                goals.emplace_back(record.GRID_TYPE);
                goal = goals.end() - 1;
            }
            ++goal->Number;
        }
        if (record.TARGET_TYPE != TARGET_TYPE::NONE) {
            auto goal = std::find_if(goals.begin(), goals.end(), [&](const CollectItem& g) {
                return g.TARGET_TYPE == record.TARGET_TYPE;
            });
            if (goal == goals.end()) {
                goals.emplace_back(record.TARGET_TYPE);
                goal = goals.end() - 1;
            }
            ++goal->Number;
        }
    }
    return goals;
}

std::vector<int> ShippedLevelNumbers() {
    std::vector<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator(kDataDir / "Levels")) {
        const std::string stem = entry.path().stem().string();
        EXPECT_EQ(entry.path().extension(), ".json") << entry.path();
        EXPECT_FALSE(
            stem.empty() || stem[0] == '0' ||
            !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
            << "level files are named by their number: " << entry.path();
        numbers.push_back(std::stoi(stem));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

TEST(ShippedLevelsTest, LevelsAreNumberedFromOneWithoutGaps) {
    const std::vector<int> numbers = ShippedLevelNumbers();
    ASSERT_GE(numbers.size(), 6u);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(numbers[i], static_cast<int>(i) + 1);
    }
}

TEST(ShippedLevelsTest, CellTypeTableServesEveryLookupTheBoardMakes) {
    engine::LogCapture capture;
    const auto config = GridConfigJson::LoadFile(kDataDir / "GridConfig.json");
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(capture.Entries().empty());

    for (const GRID_TYPE type : EnumUtil::FromEnumToArray<GRID_TYPE>()) {
        SCOPED_TRACE(std::string(EnumUtil::ToName(type)));
        ASSERT_NE(config->GetGridProperty(type), nullptr);
    }
    // A cell without a record is NORMAL with Hp 0; the table agrees, so lowering ends there.
    EXPECT_EQ(config->GetGridProperty(0), config->GetGridProperty(GRID_TYPE::NORMAL));
    // Every droplet lowers a special cell one step: POISONED -> WET -> DRY -> NORMAL.
    std::vector<GRID_TYPE> chain;
    for (auto cell = config->GetGridProperty(GRID_TYPE::POISONED); cell != nullptr && cell->Hp > 0;
         cell = config->GetGridProperty(cell->Hp - 1)) {
        chain.push_back(config->GetGridProperty(cell->Hp - 1)->GRID_TYPE);
    }
    EXPECT_EQ(chain, (std::vector<GRID_TYPE>{GRID_TYPE::WET, GRID_TYPE::DRY, GRID_TYPE::NORMAL}));
}

TEST(ShippedLevelsTest, EveryLevelLoadsAndItsGoalsMatchItsMap) {
    const auto gridConfig = GridConfigJson::LoadFile(kDataDir / "GridConfig.json");
    ASSERT_NE(gridConfig, nullptr);
    for (const int number : ShippedLevelNumbers()) {
        const auto path = kDataDir / "Levels" / (std::to_string(number) + ".json");
        SCOPED_TRACE(path.generic_string());
        engine::LogCapture capture;
        const auto config = LevelConfigJson::LoadFile(path);
        ASSERT_NE(config, nullptr);
        EXPECT_TRUE(capture.Entries().empty());
        const LevelData& level = config->LevelData;

        EXPECT_EQ(level.Level, number);
        EXPECT_GE(level.Width, 6);
        EXPECT_LE(level.Width, 9);
        EXPECT_GE(level.Height, 6);
        EXPECT_LE(level.Height, 9);
        EXPECT_GT(level.CreateNumber, 0);

        for (const MapTargetData& record : level.ListMapTargetData) {
            SCOPED_TRACE(testing::Message() << "record at (" << record.GridPosition->PosX() << ", "
                                            << record.GridPosition->PosZ() << ")");
            EXPECT_NE(gridConfig->GetGridProperty(record.GRID_TYPE), nullptr);
            // A hole would add a goal that can never be collected.
            EXPECT_NE(record.GRID_TYPE, GRID_TYPE::NONE);
            // No target class plays a TREE.
            EXPECT_NE(record.TARGET_TYPE, TARGET_TYPE::TREE);
            // The goal tracker counts targets placed at level 1; a target placed higher would
            // be missing from the goals shown at the start.
            if (record.TARGET_TYPE != TARGET_TYPE::NONE) {
                EXPECT_EQ(record.LevelTarget, 1);
            }
            EXPECT_FALSE(record.GRID_TYPE == GRID_TYPE::NORMAL &&
                         record.TARGET_TYPE == TARGET_TYPE::NONE)
                << "plain cells are not stored";
        }

        ASSERT_TRUE(level.WinTargetData.has_value());
        const std::vector<CollectItem>& goals = level.WinTargetData->ListCollectItem;
        EXPECT_EQ(goals, GoalsOf(level));
        EXPECT_FALSE(goals.empty()) << "a level without goals can never be won";
        EXPECT_LE(goals.size(), 4u) << "the goal row shows at most four goals";
    }
}

TEST(ShippedLevelsTest, FirstLevelLeavesTheTutorialCellsFree) {
    const auto config = LevelConfigJson::LoadFile(kDataDir / "Levels" / "1.json");
    ASSERT_NE(config, nullptr);
    const LevelData& level = config->LevelData;
    EXPECT_GE(level.Width, 8);
    EXPECT_GE(level.Height, 8);
    // The two slimes of the merge lesson, then the eight the tutorial places when it ends: each
    // needs a plain NORMAL cell without a target.
    const GridPosition tutorialCells[] = {{3, 1}, {7, 6}, {5, 1}, {2, 4}, {7, 3},
                                          {8, 3}, {5, 4}, {6, 4}, {2, 6}, {5, 8}};
    for (const GridPosition& cell : tutorialCells) {
        SCOPED_TRACE(testing::Message() << "(" << cell.PosX() << ", " << cell.PosZ() << ")");
        EXPECT_LE(cell.PosX(), level.Width);
        EXPECT_LE(cell.PosZ(), level.Height);
        const bool hasRecord = std::any_of(
            level.ListMapTargetData.begin(), level.ListMapTargetData.end(),
            [&](const MapTargetData& record) { return record.GridPosition->Equal(cell); });
        EXPECT_FALSE(hasRecord);
    }
}

}  // namespace
