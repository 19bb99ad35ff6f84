#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "flow/GridConfig.h"
#include "flow/GridConfigJson.h"
#include "flow/LevelConfigJson.h"
#include "flow/level/GridPosition.h"
#include "flow/level/LevelConfig.h"
#include "flow/level/WinTargetData.h"

namespace {

const std::filesystem::path kDataDir = SLIMEWELL_DATA_DIR;

// Levels 1 to this one ship with the game; the last ones grow towards the largest board.
constexpr int kShippedLevelCount = 100;
// Ally targets are harvested when they reach this level.
constexpr int kAllyTopLevel = 3;
// The most summons a level may start with; more would take the puzzle out of it.
constexpr int kMaxCreateNumber = 150;

std::filesystem::path LevelPath(int number) {
    return kDataDir / "Levels" / (std::to_string(number) + ".json");
}

bool IsAlly(TARGET_TYPE type) {
    return type == TARGET_TYPE::CARROT || type == TARGET_TYPE::WATERMELON ||
           type == TARGET_TYPE::WHEAT;
}

// Droplet hits the goals of a level take at the least: every special cell is lowered one step per
// hit down to NORMAL (its Hp in the cell table), an enemy target loses one level per hit down to
// 0 and an ally grows one level per hit up to its top level.
int NeededHits(const LevelData& level, const GridConfig& gridConfig) {
    int hits = 0;
    for (const MapTargetData& record : level.ListMapTargetData) {
        const auto cell = gridConfig.GetGridProperty(record.GRID_TYPE);
        hits += cell != nullptr ? cell->Hp : 0;
        if (record.TARGET_TYPE == TARGET_TYPE::NONE) {
            continue;
        }
        hits += IsAlly(record.TARGET_TYPE) ? std::max(0, kAllyTopLevel - record.LevelTarget)
                                           : record.LevelTarget;
    }
    return hits;
}

// The well is generous enough when it offers half as many summons again as the goals take hits,
// plus one for every cell a record takes, as a margin for merges that miss. Compared doubled so
// the half needs no rounding.
bool HasGenerousSummons(const LevelData& level, const GridConfig& gridConfig) {
    const int hits = NeededHits(level, gridConfig);
    const int cells = static_cast<int>(level.ListMapTargetData.size());
    return 2 * level.CreateNumber >= 3 * hits + 2 * cells;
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
    ASSERT_GE(numbers.size(), static_cast<std::size_t>(kShippedLevelCount));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(numbers[i], static_cast<int>(i) + 1);
    }
    for (int number = 1; number <= kShippedLevelCount; ++number) {
        SCOPED_TRACE(LevelPath(number).generic_string());
        EXPECT_TRUE(std::filesystem::is_regular_file(LevelPath(number)));
        EXPECT_NE(LevelConfigJson::LoadFile(LevelPath(number)), nullptr);
    }
}

TEST(ShippedLevelsTest, NeededHitsCountEveryStepOfEveryGoal) {
    const auto gridConfig = GridConfigJson::LoadFile(kDataDir / "GridConfig.json");
    ASSERT_NE(gridConfig, nullptr);
    const auto record = [](GRID_TYPE cell, TARGET_TYPE target, int level) {
        MapTargetData data;
        data.GridPosition = GridPosition(1, 1);
        data.GRID_TYPE = cell;
        data.TARGET_TYPE = target;
        data.LevelTarget = level;
        return data;
    };
    struct Case {
        const char* Name;
        MapTargetData Record;
        int Hits;
    };
    const Case cases[] = {
        {"poisoned cell", record(GRID_TYPE::POISONED, TARGET_TYPE::NONE, 1), 3},
        {"wet cell", record(GRID_TYPE::WET, TARGET_TYPE::NONE, 1), 2},
        {"dry cell", record(GRID_TYPE::DRY, TARGET_TYPE::NONE, 1), 1},
        {"rock", record(GRID_TYPE::NORMAL, TARGET_TYPE::ROCK, 1), 1},
        {"level-3 rock", record(GRID_TYPE::NORMAL, TARGET_TYPE::ROCK, 3), 3},
        {"flame on a wet cell", record(GRID_TYPE::WET, TARGET_TYPE::SMALL_FLAME, 1), 3},
        {"carrot", record(GRID_TYPE::NORMAL, TARGET_TYPE::CARROT, 1), 2},
        {"watermelon", record(GRID_TYPE::NORMAL, TARGET_TYPE::WATERMELON, 1), 2},
        {"wheat one step from harvest", record(GRID_TYPE::NORMAL, TARGET_TYPE::WHEAT, 2), 1},
    };
    LevelData all;
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelData level;
        level.ListMapTargetData = {c.Record};
        EXPECT_EQ(NeededHits(level, *gridConfig), c.Hits);
        all.ListMapTargetData.push_back(c.Record);
        total += c.Hits;
    }
    EXPECT_EQ(NeededHits(all, *gridConfig), total);

    // The summons rule on a level of two wet cells: 3 x 4 / 2 + 2 = 8.
    LevelData pond;
    pond.ListMapTargetData = {record(GRID_TYPE::WET, TARGET_TYPE::NONE, 1),
                              record(GRID_TYPE::WET, TARGET_TYPE::NONE, 1)};
    pond.CreateNumber = 8;
    EXPECT_TRUE(HasGenerousSummons(pond, *gridConfig));
    pond.CreateNumber = 7;
    EXPECT_FALSE(HasGenerousSummons(pond, *gridConfig));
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
        const auto path = LevelPath(number);
        SCOPED_TRACE(path.generic_string());
        engine::LogCapture capture;
        const auto config = LevelConfigJson::LoadFile(path);
        ASSERT_NE(config, nullptr);
        EXPECT_TRUE(capture.Entries().empty());
        const LevelData& level = config->LevelData;

        EXPECT_EQ(level.Level, number);
        EXPECT_GE(level.Width, 6);
        EXPECT_LE(level.Width, 10);
        EXPECT_GE(level.Height, 6);
        EXPECT_LE(level.Height, 10);
        EXPECT_GT(level.CreateNumber, 0);
        EXPECT_LE(level.CreateNumber, kMaxCreateNumber);
        EXPECT_TRUE(HasGenerousSummons(level, *gridConfig))
            << "CreateNumber " << level.CreateNumber << " for " << NeededHits(level, *gridConfig)
            << " hits on " << level.ListMapTargetData.size() << " cells";

        for (const MapTargetData& record : level.ListMapTargetData) {
            SCOPED_TRACE(testing::Message() << "record at (" << record.GridPosition->PosX() << ", "
                                            << record.GridPosition->PosZ() << ")");
            EXPECT_NE(gridConfig->GetGridProperty(record.GRID_TYPE), nullptr);
            // Nothing stands on a hole.
            if (record.GRID_TYPE == GRID_TYPE::NONE) {
                EXPECT_EQ(record.TARGET_TYPE, TARGET_TYPE::NONE);
            }
            // No target class plays a TREE.
            EXPECT_NE(record.TARGET_TYPE, TARGET_TYPE::TREE);
            // The goal tracker counts targets placed at level 1; a target placed higher would
            // be missing from the goals shown at the start.
            if (record.TARGET_TYPE != TARGET_TYPE::NONE) {
                EXPECT_EQ(record.LevelTarget, 1);
            }
            // An ally only grows on a NORMAL cell; on any other it could never be harvested.
            if (IsAlly(record.TARGET_TYPE)) {
                EXPECT_EQ(record.GRID_TYPE, GRID_TYPE::NORMAL);
            }
            EXPECT_FALSE(record.GRID_TYPE == GRID_TYPE::NORMAL &&
                         record.TARGET_TYPE == TARGET_TYPE::NONE)
                << "plain cells are not stored";
        }

        ASSERT_TRUE(level.WinTargetData.has_value());
        const std::vector<CollectItem>& goals = level.WinTargetData->ListCollectItem;
        EXPECT_EQ(goals, WinTargetData::GoalsOf(level.ListMapTargetData));
        EXPECT_FALSE(goals.empty()) << "a level without goals can never be won";
        EXPECT_LE(goals.size(), 4u) << "the goal row shows at most four goals";
    }
}

TEST(ShippedLevelsTest, LevelsTogetherUseEveryCellTypeAndTargetKind) {
    std::set<GRID_TYPE> cellTypes;
    std::set<TARGET_TYPE> targetKinds;
    for (int number = 1; number <= kShippedLevelCount; ++number) {
        const auto config = LevelConfigJson::LoadFile(LevelPath(number));
        ASSERT_NE(config, nullptr) << LevelPath(number);
        for (const MapTargetData& record : config->LevelData.ListMapTargetData) {
            cellTypes.insert(record.GRID_TYPE);
            targetKinds.insert(record.TARGET_TYPE);
        }
    }
    // Every cell type, holes included, but the plain cell (which every level has without a
    // record); every target kind but the TREE, which no target class plays.
    for (const GRID_TYPE type : EnumUtil::FromEnumToArray<GRID_TYPE>()) {
        if (type != GRID_TYPE::NORMAL) {
            EXPECT_EQ(cellTypes.count(type), 1u) << EnumUtil::ToName(type);
        }
    }
    for (const TARGET_TYPE type : EnumUtil::FromEnumToArray<TARGET_TYPE>()) {
        if (type != TARGET_TYPE::NONE && type != TARGET_TYPE::TREE) {
            EXPECT_EQ(targetKinds.count(type), 1u) << EnumUtil::ToName(type);
        }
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
