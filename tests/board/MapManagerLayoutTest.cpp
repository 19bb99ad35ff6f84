/*
 * These tests cover laying out a board, finding cells on it, drawing a random empty cell and
 * handing the cells back to the pool. LayOut takes a width, a height and records for the special
 * cells, and fills ListGridController column by column; lookups and draws are then checked against
 * that list. Placing a piece is what makes a cell count as taken, so the draw tests fill cells
 * first and ask for a random one afterwards. Cells are pooled copies, so their addresses stay
 * usable after a despawn.
 */
#include <glm/vec3.hpp>
#include <set>

#include "BoardFixture.h"
#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Random.h"
#include "flow/Constant.h"

namespace {
using LayoutTest = BoardTest;

TEST_F(LayoutTest, LaysOutColumnByColumnAtTheCellPositions) {
    LayOut(6, 6);

    ASSERT_EQ(Map->ListGridController.size(), 36u);
    for (std::size_t i = 0; i < Map->ListGridController.size(); ++i) {
        SCOPED_TRACE(i);
        const GridController& cell = *Map->ListGridController[i];
        // Six rows make a column, so index 7 is 7 / 6 + 1 = 2 for x and 7 % 6 + 1 = 2 for z.
        const int x = static_cast<int>(i / 6) + 1;
        const int z = static_cast<int>(i % 6) + 1;
        EXPECT_TRUE(cell.GridData.GridPosition.Equal(x, z));
        const glm::vec3 expected = Constant::GridWorldPosition(x, z);
        const glm::vec3 actual = cell.GetGameObject().transform.GetPosition();
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, 0.0f, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
        EXPECT_TRUE(cell.GetGameObject().ActiveInHierarchy());
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with the prefix.
        EXPECT_EQ(cell.GetGameObject().GetName().rfind("Grid_", 0), 0u);
    }
    // Index 6 is the first cell of the second column, (2, 1). The written-out numbers pin down the
    // position helper itself, which the loop above takes as given.
    const glm::vec3 second = Map->ListGridController[6]->GetGameObject().transform.GetPosition();
    EXPECT_NEAR(second.x, -1.45f, 1e-4f);
    EXPECT_NEAR(second.z, -7.7f, 1e-4f);
}

TEST_F(LayoutTest, CopiesAreTheNumberedPoolCells) {
    LayOut(2, 2);

    // A set drops repeated names, so four entries mean four different copies.
    std::set<std::string> names;
    for (const GridController* cell : Map->ListGridController) {
        names.insert(cell->GetGameObject().GetName());
    }
    EXPECT_EQ(names.size(), 4u);
    // The first hundred copies are made when the pools preload; a board takes from those.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The prefix has five characters, leaving exactly two for the number; this must hold
        // before the digits after it are read.
        ASSERT_EQ(name.size(), 7u);
        EXPECT_LT(std::stoi(name.substr(5)), 100);
    }
}

TEST_F(LayoutTest, RecordsGiveTheirCellsTheSharedTableEntry) {
    // Listening starts before the layout, because the special cells are announced while it runs.
    Events.Listen();
    // The records are given in the reverse of layout order, so the order of the events below
    // cannot come from this list.
    LayOut(6, 6, {Record(5, 6, ::GRID_TYPE::POISONED), Record(3, 2, ::GRID_TYPE::WET)});

    const GridController* wet = Map->GetGridById(3, 2);
    const GridController* poisoned = Map->GetGridById(5, 6);
    ASSERT_NE(wet, nullptr);
    ASSERT_NE(poisoned, nullptr);
    // Compared by address: every cell with a record points at the one entry of the table for its
    // type.
    EXPECT_EQ(wet->GridData.GridProperties, Table().GetGridProperty(::GRID_TYPE::WET));
    EXPECT_EQ(poisoned->GridData.GridProperties, Table().GetGridProperty(::GRID_TYPE::POISONED));

    const GridController* plain = Map->GetGridById(1, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::NORMAL);
    EXPECT_EQ(plain->GridData.GridProperties->Hp, 0);
    // A cell without a record keeps a private default, never the table's entry.
    EXPECT_NE(plain->GridData.GridProperties, Table().GetGridProperty(::GRID_TYPE::NORMAL));

    // One announcement per special cell, in layout order (column 3 before column 5).
    ASSERT_EQ(Events.Entries.size(), 2u);
    EXPECT_EQ(Events.Entries[0].Event, "create_new_grid");
    EXPECT_EQ(Events.Entries[0].Cell, wet);
    EXPECT_EQ(Events.Entries[1].Event, "create_new_grid");
    EXPECT_EQ(Events.Entries[1].Cell, poisoned);
}

// A board without cells counts as full and offers no random cell, so callers meet the same answers
// as on a board with no room left.
TEST_F(LayoutTest, NonPositiveSizesLayOutNothing) {
    const struct Case {
        const char* Name;
        int Width;
        int Height;
    } cases[] = {{"no columns", 0, 6}, {"no rows", 6, 0}, {"negative", -2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LayOut(c.Width, c.Height);
        EXPECT_TRUE(Map->ListGridController.empty());
        EXPECT_TRUE(Map->IsFullGrid());
        EXPECT_EQ(Map->GetRandomEmptyGrid(), nullptr);
    }
}

// 2 x 4 gives 8 cells; if the first board were kept there would be 9 + 8 = 17.
TEST_F(LayoutTest, LoadLevelForgetsThePreviousBoard) {
    LayOut(3, 3);
    LayOut(2, 4);
    EXPECT_EQ(Map->ListGridController.size(), 8u);
}

TEST_F(LayoutTest, LookupsFindCellsByPositionAndNothingOffTheBoard) {
    // Width and height differ on purpose for the lookups: (6, 1) is on this board and (1, 6) is
    // not, so swapped axes would show.
    LayOut(6, 5);

    for (const GridController* cell : Map->ListGridController) {
        const GridPosition& position = cell->GridData.GridPosition;
        EXPECT_EQ(Map->GetGridById(position), cell);
        EXPECT_EQ(Map->GetGridById(cell->GridData), cell);
        EXPECT_EQ(Map->GetGridById(position.PosX(), position.PosZ()), cell);
    }
    const struct Case {
        int X;
        int Z;
    } outside[] = {{0, 1}, {1, 0}, {7, 1}, {1, 6}, {-1, -1}, {7, 6}};
    for (const Case& c : outside) {
        SCOPED_TRACE(testing::Message() << "(" << c.X << ", " << c.Z << ")");
        EXPECT_EQ(Map->GetGridById(c.X, c.Z), nullptr);
    }
}

// Two records share the position and the earlier one wins. A failed search resets the result to
// null, even though it still held the record found before.
TEST_F(LayoutTest, TryGetTargetFindsTheFirstRecordAtThePosition) {
    Level.ListMapTargetData = {Record(2, 2, ::GRID_TYPE::DRY), Record(2, 2, ::GRID_TYPE::WET)};
    const MapTargetData* found = nullptr;
    EXPECT_TRUE(MapManager::TryGetTarget(GridPosition(2, 2), Level, found));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GRID_TYPE, ::GRID_TYPE::DRY);
    EXPECT_FALSE(MapManager::TryGetTarget(GridPosition(1, 2), Level, found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(LayoutTest, RandomEmptyCellIsNeverAnOccupiedOne) {
    LayOut(4, 4);
    std::set<GridController*> empty;
    for (std::size_t i = 0; i < Map->ListGridController.size(); ++i) {
        GridController* cell = Map->ListGridController[i];
        // Of the 16 cells, indices 0, 3, 6, 9, 12 and 15 stay empty, which makes 6.
        if (i % 3 == 0) {
            empty.insert(cell);
        } else {
            PlacePiece(*cell, ::MAIN_TYPE::MONSTER);
        }
    }
    EXPECT_FALSE(Map->IsFullGrid());
    std::set<GridController*> drawn;
    // With even draws, the chance of missing one given cell is (5/6) to the power of 300, far too
    // small to upset the test.
    for (int draw = 0; draw < 300; ++draw) {
        GridController* cell = Map->GetRandomEmptyGrid();
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->isEmpty);
        drawn.insert(cell);
    }
    // Every empty cell comes up (6 cells, 300 draws).
    EXPECT_EQ(drawn, empty);
}

// With one cell left there is nothing to choose, so a draw that could miss and give up would be
// caught within these rounds.
TEST_F(LayoutTest, SingleEmptyCellIsAlwaysTheOneDrawn) {
    LayOut(3, 3);
    GridController* last = Map->GetGridById(2, 3);
    for (GridController* cell : Map->ListGridController) {
        if (cell != last) {
            PlacePiece(*cell, ::MAIN_TYPE::TARGET);
        }
    }
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_EQ(Map->GetRandomEmptyGrid(), last);
    }
}

TEST_F(LayoutTest, FullBoardHasNoRandomEmptyCellAndDrawsNoNumber) {
    LayOut(3, 2);
    for (GridController* cell : Map->ListGridController) {
        PlacePiece(*cell, ::MAIN_TYPE::MONSTER);
    }
    EXPECT_TRUE(Map->IsFullGrid());
    // A copy of the generator keeps its state from before the call. If both give the same next
    // number, the call on the full board used none, and later random results do not shift.
    engine::Random before = engine::Rng();
    EXPECT_EQ(Map->GetRandomEmptyGrid(), nullptr);
    EXPECT_EQ(engine::Rng().NextU64(), before.NextU64());
}

// A hole is a NONE cell: the well and every other summons pass it by, and a board whose other
// cells are taken is full.
TEST_F(LayoutTest, HolesAreNeverDrawnAndLeaveTheBoardFullAroundThem) {
    // Three of the nine cells are holes, so six can be drawn; the WET cell is one of them, as a
    // special type does not stop a summons.
    LayOut(3, 3,
           {Record(1, 1, ::GRID_TYPE::NONE), Record(3, 3, ::GRID_TYPE::NONE),
            Record(2, 2, ::GRID_TYPE::NONE), Record(2, 1, ::GRID_TYPE::WET)});
    const std::set<GridController*> holes{Map->GetGridById(1, 1), Map->GetGridById(3, 3),
                                          Map->GetGridById(2, 2)};
    for (GridController* hole : holes) {
        EXPECT_TRUE(hole->IsHole());
        // A hole holds no piece and is still not free, so emptiness alone must not decide where a
        // piece may go.
        EXPECT_FALSE(hole->IsFree());
    }
    EXPECT_FALSE(Map->GetGridById(2, 1)->IsHole());

    std::set<GridController*> drawn;
    for (int draw = 0; draw < 200; ++draw) {
        drawn.insert(Map->GetRandomEmptyGrid());
    }
    EXPECT_EQ(drawn.size(), 6u);
    for (GridController* hole : holes) {
        EXPECT_EQ(drawn.count(hole), 0u);
    }

    for (GridController* cell : Map->ListGridController) {
        if (holes.count(cell) == 0) {
            PlacePiece(*cell, ::MAIN_TYPE::MONSTER);
        }
    }
    EXPECT_TRUE(Map->IsFullGrid());
    EXPECT_EQ(Map->GetRandomEmptyGrid(), nullptr);
}

TEST_F(LayoutTest, DespawnReturnsEveryCellToThePoolEmptied) {
    LayOut(6, 6);
    for (GridController* cell : Map->ListGridController) {
        PlacePiece(*cell, ::MAIN_TYPE::TARGET);
    }
    const int activeBefore = ActiveCopies("Grid");
    EXPECT_GE(activeBefore, 36);

    EventHandler::ExecuteEvent(EventID::m_despawn);

    EXPECT_EQ(ActiveCopies("Grid"), 0);
    // The list still names the cells after the despawn; they are inactive and emptied but not
    // destroyed, so they can be inspected.
    for (const GridController* cell : Map->ListGridController) {
        EXPECT_FALSE(cell->GetGameObject().ActiveSelf());
        EXPECT_TRUE(cell->isEmpty);
        EXPECT_EQ(cell->BaseObj, nullptr);
    }
    // The next board takes the same copies back out of the pool.
    LayOut(6, 6);
    EXPECT_EQ(ActiveCopies("Grid"), 36);
}
}  // namespace
