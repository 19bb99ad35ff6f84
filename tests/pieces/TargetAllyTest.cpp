/*
 * Checks how carrots, watermelons and wheat react to droplets. A monster's droplet on a NORMAL
 * cell replaces the target with a copy one level higher, and the level-3 copy is harvested as soon
 * as it is placed, which publishes one collection and frees the cell. Other cell types, shooters
 * that are not monsters and a target already at its top level leave everything as it was. The
 * tests call OnProcessBullet directly, then compare the old copy, the cell and the events in a
 * TargetEventLog.
 */
#include <gtest/gtest.h>

#include "foundation/CreateController.h"
#include "pieces/BaseAllyTargetController.h"
#include "pieces/TargetTestFixture.h"

namespace {

class TargetAllyTest : public TargetBoardTest {
protected:
    void SetUp() override {
        TargetBoardTest::SetUp();
        // Only the last column gets special cells, (4, 4) WET and (4, 3) DRY. A record with target
        // type NONE sets the cell's type and places nothing.
        LayOut(4, 4,
               {MapTargetData{GridPosition(4, 4), ::GRID_TYPE::WET, ::TARGET_TYPE::NONE, 1},
                MapTargetData{GridPosition(4, 3), ::GRID_TYPE::DRY, ::TARGET_TYPE::NONE, 1}});
    }
};

struct AllyCase {
    const char* Name;
    ::TARGET_TYPE Type;
};
// The growth test gives each entry its own column in row 1, so on this board of width 4 the table
// can hold at most four entries.
constexpr AllyCase kAllies[] = {
    {"CARROT", ::TARGET_TYPE::CARROT},
    {"WATERMELON", ::TARGET_TYPE::WATERMELON},
    {"WHEAT", ::TARGET_TYPE::WHEAT},
};

TEST_F(TargetAllyTest, GrowsOnANormalCellAndIsHarvestedAtItsTopLevel) {
    BaseMainController& monster = Monster();
    int x = 1;
    for (const AllyCase& c : kAllies) {
        SCOPED_TRACE(c.Name);
        GridController* cell = Cell(x, 1);
        BaseTargetController* level1 = Place(c.Type, 1, x, 1);
        ASSERT_NE(level1, nullptr);
        // The log is opened after Place so that events from placing the level-1 copy are not
        // counted.
        TargetEventLog log;

        level1->OnProcessBullet(&monster);
        // Growth swaps objects instead of raising the level in place, so the new copy has to be
        // fetched from the cell; level1 now points to an inactive object.
        auto* level2 = dynamic_cast<BaseTargetController*>(cell->BaseObj);
        ASSERT_NE(level2, nullptr);
        ASSERT_NE(level2, level1);
        EXPECT_FALSE(IsActive(level1));
        EXPECT_TRUE(IsActive(level2));
        EXPECT_EQ(level2->CurrentStat, (::TargetData{c.Type, 2, false}));
        EXPECT_FALSE(cell->isEmpty);
        // Growing is no collection, and only level-1 copies are announced as new.
        EXPECT_TRUE(log.Events.empty());

        // The top-level copy harvests itself as soon as it is placed.
        level2->OnProcessBullet(&monster);
        // A harvested copy can still be reached through BaseObj although isEmpty is already true.
        // isEmpty therefore decides whether a cell is free, not the pointer.
        auto* level3 = dynamic_cast<BaseTargetController*>(cell->BaseObj);
        ASSERT_NE(level3, nullptr);
        EXPECT_EQ(level3->TargetData, (::TargetData{c.Type, 3, true}));
        ASSERT_EQ(log.Events.size(), 1u);
        EXPECT_EQ(log.Events[0].Event, EventID::m_collect_target);
        EXPECT_EQ(log.Events[0].Target, level3);
        EXPECT_FALSE(IsActive(level3));
        EXPECT_TRUE(cell->isEmpty);
        ++x;
    }
}

TEST_F(TargetAllyTest, DoesNotGrowOnACellThatIsNotNormal) {
    BaseMainController& monster = Monster();
    struct Case {
        const char* Name;
        int X;
        int Z;
    };
    const Case cells[] = {{"WET", 4, 4}, {"DRY", 4, 3}};
    for (const Case& c : cells) {
        SCOPED_TRACE(c.Name);
        BaseTargetController* carrot = Place(::TARGET_TYPE::CARROT, 1, c.X, c.Z);
        ASSERT_NE(carrot, nullptr);
        TargetEventLog log;
        carrot->OnProcessBullet(&monster);
        EXPECT_TRUE(IsActive(carrot));
        EXPECT_EQ(carrot->CurrentStat.Level, 1);
        EXPECT_EQ(Cell(c.X, c.Z)->BaseObj, carrot);
        EXPECT_TRUE(log.Events.empty());
    }
}

TEST_F(TargetAllyTest, DropletFromANonMonsterDoesNotGrowIt) {
    // Cell (2, 2) is not one of the specially typed cells, so the shooter is the only thing that
    // can stop the growth.
    BaseTargetController* wheat = Place(::TARGET_TYPE::WHEAT, 1, 2, 2);
    ASSERT_NE(wheat, nullptr);
    wheat->OnProcessBullet(&TargetShooter());
    EXPECT_TRUE(IsActive(wheat));
    EXPECT_EQ(Cell(2, 2)->BaseObj, wheat);
    EXPECT_EQ(wheat->CurrentStat.Level, 1);
}

TEST_F(TargetAllyTest, TopLevelCopyWithoutACellIsNotHarvestedAndDoesNotGrow) {
    // As a pool hands it out before any placement: enabled, but with no cell to be harvested on.
    engine::GameObject* copy = CreateController::Instance()->GetPoolObject("WATERMELON_3", true);
    ASSERT_NE(copy, nullptr);
    auto* melon = copy->GetComponent<BaseAllyTargetController>();
    ASSERT_NE(melon, nullptr);
    // This is the precondition of the test: with a cell already set, enabling the copy could have
    // harvested it.
    ASSERT_EQ(melon->CurrentGridController, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_TRUE(melon->CurrentStat.isLevelMax);

    // Standing on an occupied NORMAL cell afterwards, a hit does nothing at its top level.
    GridController* cell = Cell(3, 3);
    // Cell and target are linked by hand, because placing a level-3 copy in the normal way would
    // harvest it before the droplet arrives.
    melon->CurrentGridController = cell;
    cell->isEmpty = false;
    cell->BaseObj = melon;
    TargetEventLog log;
    melon->OnProcessBullet(&Monster());
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(melon->CurrentStat.Level, 3);
    EXPECT_EQ(cell->BaseObj, melon);
    EXPECT_FALSE(cell->isEmpty);
    EXPECT_TRUE(log.Events.empty());
}

// Unlike the collection of rocks, which is published only in the START state, a harvest is
// published even after END. One hit takes the level-2 carrot to 3, and that copy harvests itself,
// hence exactly one event.
TEST_F(TargetAllyTest, HarvestIsAnnouncedWhateverTheGameState) {
    m_World.LevelManager()->SetGAME_STATE(::GAME_STATE::END);
    BaseTargetController* carrot = Place(::TARGET_TYPE::CARROT, 2, 1, 2);
    ASSERT_NE(carrot, nullptr);
    TargetEventLog log;
    carrot->OnProcessBullet(&Monster());
    ASSERT_EQ(log.Events.size(), 1u);
    EXPECT_EQ(log.Events[0].Event, EventID::m_collect_target);
    EXPECT_EQ(log.Events[0].Template, (::TargetData{::TARGET_TYPE::CARROT, 3, true}));
    EXPECT_TRUE(Cell(1, 2)->isEmpty);
}

}  // namespace
