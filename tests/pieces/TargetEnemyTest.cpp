/*
 * Checks how rocks and small flames lose levels to a monster's droplets. Each hit retires the
 * current copy and publishes its collection; if a level remains, a new copy one level lower takes
 * the cell, otherwise the cell becomes empty. A small flame also dries its cell on every hit. The
 * tests follow the cell's BaseObj from copy to copy, since the previous pointer refers to an
 * inactive object after each hit, and clear the log between hits to count the events of one step.
 */
#include <gtest/gtest.h>

#include "pieces/Rock.h"
#include "pieces/SmallFlame.h"
#include "pieces/TargetTestFixture.h"

namespace {

class TargetEnemyTest : public TargetBoardTest {
protected:
    void SetUp() override {
        TargetBoardTest::SetUp();
        LayOut(4, 4);
    }
};

TEST_F(TargetEnemyTest, RockLosesOneLevelPerHitAndIsCollectedAtZero) {
    BaseTargetController* rock3 = Place(::TARGET_TYPE::ROCK, 3, 2, 2);
    ASSERT_NE(rock3, nullptr);
    GridController* cell = Cell(2, 2);
    ASSERT_EQ(rock3->CurrentGridController, cell);
    BaseMainController& monster = Monster();
    TargetEventLog log;

    // Level 3 -> 2: the old copy is collected and a level-2 copy takes the cell.
    rock3->OnProcessBullet(&monster);
    EXPECT_FALSE(IsActive(rock3));
    ASSERT_EQ(log.Events.size(), 1u);
    EXPECT_EQ(log.Events[0].Event, EventID::m_collect_target);
    EXPECT_EQ(log.Events[0].Target, rock3);
    auto* rock2 = dynamic_cast<BaseTargetController*>(cell->BaseObj);
    ASSERT_NE(rock2, nullptr);
    ASSERT_NE(rock2, rock3);
    // The replacement must again be a Rock, not just some target with rock data, or the next hit
    // would follow other rules.
    EXPECT_NE(dynamic_cast<Rock*>(rock2), nullptr);
    EXPECT_EQ(rock2->CurrentStat, (::TargetData{::TARGET_TYPE::ROCK, 2, false}));
    EXPECT_FALSE(cell->isEmpty);
    EXPECT_TRUE(IsActive(rock2));

    // Level 2 -> 1: collected again, and the new level-1 copy is announced as a new target.
    log.Clear();
    rock2->OnProcessBullet(&monster);
    auto* rock1 = dynamic_cast<BaseTargetController*>(cell->BaseObj);
    ASSERT_NE(rock1, nullptr);
    // The order matters: the old copy's collection is published before the new copy is announced.
    // The step from 3 to 2 gave one event because only level-1 copies are announced.
    ASSERT_EQ(log.Events.size(), 2u);
    EXPECT_EQ(log.Events[0].Event, EventID::m_collect_target);
    EXPECT_EQ(log.Events[0].Target, rock2);
    EXPECT_EQ(log.Events[1].Event, EventID::m_create_new_target);
    EXPECT_EQ(log.Events[1].Target, rock1);
    EXPECT_EQ(rock1->CurrentStat.Level, 1);

    // Level 1 -> 0: one last collection, and the cell is left empty.
    log.Clear();
    rock1->OnProcessBullet(&monster);
    ASSERT_EQ(log.Events.size(), 1u);
    EXPECT_EQ(log.Events[0].Event, EventID::m_collect_target);
    EXPECT_EQ(log.Events[0].Target, rock1);
    EXPECT_FALSE(IsActive(rock1));
    EXPECT_TRUE(cell->isEmpty);
}

TEST_F(TargetEnemyTest, SmallFlameDriesItsCellEveryTimeItLosesALevel) {
    BaseTargetController* flame2 = Place(::TARGET_TYPE::SMALL_FLAME, 2, 3, 1);
    ASSERT_NE(flame2, nullptr);
    GridController* cell = Cell(3, 1);
    // The cell has to start as NORMAL, otherwise finding it DRY after the hit would prove nothing.
    ASSERT_EQ(TypeOf(cell), ::GRID_TYPE::NORMAL);
    BaseMainController& monster = Monster();
    TargetEventLog log;

    flame2->OnProcessBullet(&monster);
    EXPECT_EQ(TypeOf(cell), ::GRID_TYPE::DRY);
    EXPECT_TRUE(cell->isTransformed);
    // NewGrids is checked apart from Events, so drying the cell does not add to the two target
    // events expected below.
    ASSERT_EQ(log.NewGrids.size(), 1u);
    EXPECT_EQ(log.NewGrids[0], cell);
    auto* flame1 = dynamic_cast<BaseTargetController*>(cell->BaseObj);
    ASSERT_NE(flame1, nullptr);
    EXPECT_NE(dynamic_cast<SmallFlame*>(flame1), nullptr);
    ASSERT_EQ(log.Events.size(), 2u);
    EXPECT_EQ(log.Events[0].Event, EventID::m_collect_target);
    EXPECT_EQ(log.Events[0].Template, (::TargetData{::TARGET_TYPE::SMALL_FLAME, 2, false}));
    EXPECT_EQ(log.Events[1].Event, EventID::m_create_new_target);
    EXPECT_EQ(log.Events[1].Target, flame1);

    // The last level dries the (already dry) cell once more.
    log.Clear();
    flame1->OnProcessBullet(&monster);
    EXPECT_EQ(TypeOf(cell), ::GRID_TYPE::DRY);
    // The notice is sent again although the type stays DRY, so listeners cannot take it as proof
    // that the type changed.
    EXPECT_EQ(log.NewGrids.size(), 1u);
    ASSERT_EQ(log.Events.size(), 1u);
    EXPECT_EQ(log.Events[0].Target, flame1);
    EXPECT_TRUE(cell->isEmpty);
}

TEST_F(TargetEnemyTest, DropletFromANonMonsterLeavesTheTargetAlone) {
    BaseTargetController* rock = Place(::TARGET_TYPE::ROCK, 2, 1, 1);
    ASSERT_NE(rock, nullptr);
    TargetEventLog log;
    rock->OnProcessBullet(&TargetShooter());
    // A null shooter is accepted and treated like one that is not a monster: no level is lost and
    // nothing is published.
    rock->OnProcessBullet(nullptr);
    EXPECT_TRUE(IsActive(rock));
    EXPECT_EQ(rock->CurrentStat.Level, 2);
    EXPECT_EQ(Cell(1, 1)->BaseObj, rock);
    EXPECT_TRUE(log.Events.empty());
}

TEST_F(TargetEnemyTest, CollectionIsAnnouncedOnlyWhileTheLevelIsPlayed) {
    struct Case {
        const char* Name;
        ::GAME_STATE State;
        size_t Collections;
    };
    // START is the only one of these states in which a collection is published; RUNNING, whatever
    // its name suggests, stays silent. The four cases use columns 1 to 4 of row 3, which fills the
    // board's width.
    const Case cases[] = {
        {"START", ::GAME_STATE::START, 1u},
        {"END", ::GAME_STATE::END, 0u},
        {"RUNNING", ::GAME_STATE::RUNNING, 0u},
        {"PAUSE", ::GAME_STATE::PAUSE, 0u},
    };
    BaseMainController& monster = Monster();
    int x = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BaseTargetController* rock = Place(::TARGET_TYPE::ROCK, 1, x, 3);
        ASSERT_NE(rock, nullptr);
        GameManager* gameManager = m_World.LevelManager();
        // Setting START begins a level and prepares its board, so the state is left alone when it
        // already holds.
        if (gameManager->GetGAME_STATE() != c.State) {
            gameManager->SetGAME_STATE(c.State);
        }
        // Opened after the placement and the state change, so it holds only what the hit
        // publishes. A level-1 rock leaves no replacement, so the number of events equals the
        // number of collections.
        TargetEventLog log;
        rock->OnProcessBullet(&monster);
        EXPECT_EQ(log.Events.size(), c.Collections);
        // Whatever the state, the rock is gone and its cell is free.
        EXPECT_FALSE(IsActive(rock));
        EXPECT_TRUE(Cell(x, 3)->isEmpty);
        ++x;
    }
}

}  // namespace
