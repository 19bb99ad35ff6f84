/*
 * Checks the plain level records: the values they start with, what a copy shares with its source,
 * how they compare, and when a set of goals counts as met. No game world is needed, so each case
 * builds its records on the spot. Where one rule has many inputs, the rows sit in a table with a
 * name each, and SCOPED_TRACE puts that name into the failure message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flow/level/CollectItem.h"
#include "flow/level/GridData.h"
#include "flow/level/GridPosition.h"
#include "flow/level/LevelConfig.h"
#include "flow/level/LevelData.h"
#include "flow/level/MapTargetData.h"
#include "flow/level/MonsterData.h"
#include "flow/level/TargetData.h"
#include "flow/level/WinTargetData.h"

namespace {

TEST(LevelDataTest, NewLevelIsSixBySixWithTenSummonsAndNothingOnIt) {
    const LevelData level;
    EXPECT_EQ(level.Level, 1);
    EXPECT_EQ(level.Width, 6);
    EXPECT_EQ(level.Height, 6);
    EXPECT_EQ(level.CreateNumber, 10);
    EXPECT_TRUE(level.ListMapTargetData.empty());
    EXPECT_FALSE(level.WinTargetData.has_value());
    EXPECT_EQ(LevelConfig{}.LevelData, level);
}

TEST(LevelDataTest, NewRecordHasNoPositionAndIsAPlainCellWithoutTarget) {
    const MapTargetData record;
    // The position is optional, which keeps an unplaced record distinct from one placed at (0, 0).
    EXPECT_FALSE(record.GridPosition.has_value());
    EXPECT_EQ(record.GRID_TYPE, GRID_TYPE::NORMAL);
    EXPECT_EQ(record.TARGET_TYPE, TARGET_TYPE::NONE);
    EXPECT_EQ(record.LevelTarget, 1);
}

TEST(LevelDataTest, CopiedRecordHasItsOwnPositionWithTheSameCoordinates) {
    MapTargetData original;
    original.GridPosition = GridPosition(4, 2);
    original.GRID_TYPE = GRID_TYPE::WET;
    original.TARGET_TYPE = TARGET_TYPE::CARROT;
    original.LevelTarget = 3;

    MapTargetData copy(original);
    EXPECT_EQ(copy, original);
    ASSERT_TRUE(copy.GridPosition.has_value());
    EXPECT_TRUE(copy.GridPosition->Equal(4, 2));

    // Moving the copy to (6, 5) must leave the original at (4, 2); a position shared by the two
    // records would move in both.
    copy.GridPosition->SetPosX(6);
    copy.GridPosition->SetPosZ(5);
    EXPECT_TRUE(original.GridPosition->Equal(4, 2));

    // A record that was never placed copies as one without a position.
    const MapTargetData unplaced;
    const MapTargetData unplacedCopy(unplaced);
    EXPECT_FALSE(unplacedCopy.GridPosition.has_value());
}

TEST(LevelDataTest, PositionsCompareByBothCoordinates) {
    struct Case {
        const char* Name;
        GridPosition A;
        GridPosition B;
        bool Equal;
    };
    // The swapped pair catches a comparison that ignores which coordinate is which: 3 + 4 and 4 +
    // 3 give the same sum, yet the cells differ.
    const Case cases[] = {
        {"same cell", {3, 4}, {3, 4}, true},     {"other row", {3, 4}, {3, 5}, false},
        {"other column", {3, 4}, {4, 4}, false}, {"swapped", {3, 4}, {4, 3}, false},
        {"default is (0, 0)", {}, {0, 0}, true}, {"default is not a board cell", {}, {1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.A.Equal(c.B), c.Equal);
        EXPECT_EQ(c.A.Equal(c.B.PosX(), c.B.PosZ()), c.Equal);
        EXPECT_EQ(c.A == c.B, c.Equal);
    }
}

TEST(LevelDataTest, NewCellHasAPrivateNormalEntryAndAGivenOneIsKeptItself) {
    const GridData first;
    const GridData second;
    EXPECT_TRUE(first.GridPosition.Equal(0, 0));
    ASSERT_NE(first.GridProperties, nullptr);
    EXPECT_EQ(*first.GridProperties, (GridProperties{GRID_TYPE::NORMAL, 0, 0}));
    // Compares addresses, not contents: both entries hold the same values, but a change to one
    // cell's entry must not reach the other.
    EXPECT_NE(first.GridProperties, second.GridProperties);

    const auto shared = std::make_shared<GridProperties>(GridProperties{GRID_TYPE::WET, 2, 0});
    const GridData cell(GridPosition(2, 5), shared);
    EXPECT_TRUE(cell.GridPosition.Equal(2, 5));
    // The pointer is kept as given, so cells built from one entry share it.
    EXPECT_EQ(cell.GridProperties, shared);
}

TEST(LevelDataTest, GoalConstructorsSetTheKindTheyCount) {
    struct Case {
        const char* Name;
        CollectItem Item;
        CollectItem Expected;
    };
    // With one argument, its type picks the goal's kind: a TARGET_TYPE gives TARGET and a
    // GRID_TYPE gives GRID. The other type stays NONE and the number starts at 0.
    const Case cases[] = {
        {"default", CollectItem(),
         CollectItem(WIN_TARGET_TYPE::NONE, TARGET_TYPE::NONE, GRID_TYPE::NONE, 0)},
        {"target", CollectItem(TARGET_TYPE::WHEAT),
         CollectItem(WIN_TARGET_TYPE::TARGET, TARGET_TYPE::WHEAT, GRID_TYPE::NONE, 0)},
        {"cell", CollectItem(GRID_TYPE::DRY),
         CollectItem(WIN_TARGET_TYPE::GRID, TARGET_TYPE::NONE, GRID_TYPE::DRY, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Item.WIN_TARGET_TYPE, c.Expected.WIN_TARGET_TYPE);
        EXPECT_EQ(c.Item.TARGET_TYPE, c.Expected.TARGET_TYPE);
        EXPECT_EQ(c.Item.GRID_TYPE, c.Expected.GRID_TYPE);
        EXPECT_EQ(c.Item.Number, c.Expected.Number);
    }
    const CollectItem raw(WIN_TARGET_TYPE::GRID, TARGET_TYPE::NONE, GRID_TYPE::WET, 7);
    const CollectItem copy(raw);
    EXPECT_EQ(copy, raw);
}

TEST(LevelDataTest, SameKindIgnoresTheNumber) {
    const CollectItem wetSeven(WIN_TARGET_TYPE::GRID, TARGET_TYPE::NONE, GRID_TYPE::WET, 7);
    // The numbers here are 0 and 7, and the question is asked from both sides, so the match has to
    // be symmetric as well.
    EXPECT_TRUE(CollectItem(GRID_TYPE::WET).SameCollectItem(wetSeven));
    EXPECT_TRUE(wetSeven.SameCollectItem(CollectItem(GRID_TYPE::WET)));
    EXPECT_FALSE(CollectItem(TARGET_TYPE::ROCK).SameCollectItem(CollectItem(GRID_TYPE::WET)));
    EXPECT_FALSE(CollectItem(GRID_TYPE::DRY).SameCollectItem(CollectItem(GRID_TYPE::WET)));
    // Same cell type but counted as a different kind of goal.
    EXPECT_FALSE(CollectItem(WIN_TARGET_TYPE::TARGET, TARGET_TYPE::NONE, GRID_TYPE::WET, 0)
                     .SameCollectItem(CollectItem(GRID_TYPE::WET)));
}

CollectItem Rock(int number) {
    return {WIN_TARGET_TYPE::TARGET, TARGET_TYPE::ROCK, GRID_TYPE::NONE, number};
}
CollectItem Wet(int number) {
    return {WIN_TARGET_TYPE::GRID, TARGET_TYPE::NONE, GRID_TYPE::WET, number};
}

TEST(LevelDataTest, GoalsAreCompleteWhenTheFirstMatchingCountReachesEachGoal) {
    const WinTargetData goals{{Rock(3), Wet(2)}};
    struct Case {
        const char* Name;
        WinTargetData Goals;
        std::vector<CollectItem> Collected;
        bool Complete;
    };
    // Each goal looks at the first collected entry of its kind and needs that count to be at least
    // its own. In the row with Rock(1) and Rock(3), the goal of 3 sees only the 1 and fails; the
    // counts are not added up to 4. Without a matching entry even a goal of 0 fails, while an
    // empty goal list has nothing left to fail.
    const Case cases[] = {
        {"every goal met", goals, {Rock(3), Wet(5)}, true},
        {"order of collected does not matter", goals, {Wet(2), Rock(4)}, true},
        {"one goal short", goals, {Rock(2), Wet(5)}, false},
        {"one goal missing", goals, {Wet(5)}, false},
        {"nothing collected", goals, {}, false},
        {"only the first match counts", goals, {Rock(1), Wet(2), Rock(3)}, false},
        {"no goals", WinTargetData{}, {}, true},
        {"a goal of zero still needs an entry", WinTargetData{{Wet(0)}}, {}, false},
        {"a goal of zero met by a zero count", WinTargetData{{Wet(0)}}, {Wet(0)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Goals.IsComplete(c.Collected), c.Complete);
    }
}

TEST(LevelDataTest, NewPieceStatsStartAtLevelOne) {
    const MonsterData monster;
    EXPECT_EQ(monster.MONSTER_TYPE, MONSTER_TYPE::SLIME);
    EXPECT_EQ(monster.Level, 1);
    EXPECT_FALSE(monster.isLevelMax);
    // Both records start with a real kind, SLIME above and TREE here, so the kind alone does not
    // show whether a record has been filled in.
    const TargetData target;
    EXPECT_EQ(target.TARGET_TYPE, TARGET_TYPE::TREE);
    EXPECT_EQ(target.Level, 1);
    EXPECT_FALSE(target.isLevelMax);
}

}  // namespace
