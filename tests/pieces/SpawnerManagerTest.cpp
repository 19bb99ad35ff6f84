/*
 * Checks how the spawner turns a type, a level and a cell into a piece on the board. Type and
 * level form a template name, the name picks the template to copy, and a successful placement
 * links piece and cell to each other and appends the piece to ListMonster or ListTarget. The board
 * tests start with StartLevel, which lays out the cells and empties both lists. Refused requests
 * must return null and leave the cell and the list as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "flow/Constant.h"
#include "pieces/SpawnerTestSupport.h"

namespace {

// Both name functions are static, so this runs without a world. The name is the enumerator's
// spelling, an underscore and the unpadded level: SLIME_TYPE5 at level 12 gives SLIME_TYPE5_12.
// The board fixture registers its templates through these same functions, so a successful
// placement alone would not reveal a changed format.
TEST(SpawnerTemplateNameTest, NamesAreTheValueNameAndTheLevel) {
    struct Case {
        ::MONSTER_TYPE Type;
        int Level;
        const char* Expected;
    };
    const Case cases[] = {
        {::MONSTER_TYPE::SLIME, 1, "SLIME_1"},
        {::MONSTER_TYPE::SLIME_TYPE2, 3, "SLIME_TYPE2_3"},
        {::MONSTER_TYPE::SLIME_TYPE5, 12, "SLIME_TYPE5_12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(SpawnerManager::GetMonsterTemplateName(c.Type, c.Level), c.Expected);
    }
    EXPECT_EQ(SpawnerManager::GetTargetTemplateName(::TARGET_TYPE::ROCK, 1), "ROCK_1");
    EXPECT_EQ(SpawnerManager::GetTargetTemplateName(::TARGET_TYPE::WATERMELON, 1), "WATERMELON_1");
    EXPECT_EQ(SpawnerManager::GetTargetTemplateName(::TARGET_TYPE::SMALL_FLAME, 2),
              "SMALL_FLAME_2");
}

// GoogleTest constructs a new fixture for every test, so m_World and m_Level start fresh and the
// test templates are registered again each time.
class SpawnerManagerTest : public SpawnerBoardTest {};

// Level 2 is used because a level-1 monster would still be at the well when its position is
// compared.
TEST_F(SpawnerManagerTest, CreatedMonsterStandsOnItsCellWithTheSummoningCircle) {
    StartLevel(6, 6, 0);
    GridController& cell = Cell(3, 2);

    BaseMonsterController* monster =
        Spawner().CreateANewMonster(::MONSTER_TYPE::SLIME_TYPE2, 2, {3, 2});

    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->CurrentStat.MONSTER_TYPE, ::MONSTER_TYPE::SLIME_TYPE2);
    EXPECT_EQ(monster->CurrentStat.Level, 2);
    EXPECT_TRUE(monster->GetGameObject().ActiveInHierarchy());
    // Placement has to be recorded on both sides: the monster points to its cell, and the cell is
    // marked occupied and points back.
    EXPECT_EQ(monster->CurrentGridController, &cell);
    EXPECT_FALSE(cell.isEmpty);
    EXPECT_EQ(cell.BaseObj, monster);
    ASSERT_EQ(Spawner().ListMonster.size(), 1u);
    EXPECT_EQ(Spawner().ListMonster[0], monster);
    // Above level 1 there is no entrance flight: the monster is on its cell at once.
    const glm::vec3 cellPosition = Constant::GridWorldPosition(3, 2);
    EXPECT_EQ(monster->GetGameObject().transform.GetPosition(), cellPosition);

    const std::vector<SummonCircleEffect*> circles =
        World().FindObjectsOfType<SummonCircleEffect>();
    ASSERT_EQ(circles.size(), 1u);
    const glm::vec3 circlePosition = circles[0]->GetGameObject().transform.GetPosition();
    EXPECT_EQ(circlePosition, cellPosition + glm::vec3(0.0f, 1.0f, 0.0f));
    // The extra 0.1 s carries the clock past the end of the circle's life, so the check does not
    // depend on the exact frame at which it expires.
    m_World.Advance(SummonCircleEffect::LifeSeconds + 0.1f);
    EXPECT_TRUE(World().FindObjectsOfType<SummonCircleEffect>().empty())
        << "the circle returns to its pool by itself";
}

TEST_F(SpawnerManagerTest, LevelOneMonsterFliesInFromTheWellToItsCell) {
    StartLevel(6, 6, 0);
    BaseMonsterController* monster = Spawner().CreateANewMonster(::MONSTER_TYPE::SLIME, 1, {4, 4});
    ASSERT_NE(monster, nullptr);
    const glm::vec3 well = Well().GetGameObject().transform.GetPosition();
    const glm::vec3 start = monster->GetGameObject().transform.GetPosition();
    // Only x and z are compared; the starting height is left open.
    EXPECT_FLOAT_EQ(start.x, well.x);
    EXPECT_FLOAT_EQ(start.z, well.z);

    // One second must cover the whole entrance flight. The fixture's Place waits for the same
    // time, so a longer flight would affect the tests that use it too.
    m_World.Advance(1.0f);
    EXPECT_EQ(monster->GetGameObject().transform.GetPosition(), Constant::GridWorldPosition(4, 4));
}

// The fixture registers slimes up to level 3 and rocks up to level 2, so levels 9 and 7 have no
// test template to fall back on.
TEST_F(SpawnerManagerTest, MissingTemplateIsReportedAndPlacesNothing) {
    StartLevel(6, 6, 0);
    EXPECT_EQ(Spawner().CreateANewMonster(::MONSTER_TYPE::SLIME, 9, {1, 1}), nullptr);
    EXPECT_EQ(Log().Count(engine::LogLevel::ERROR, "Khong load dc: SLIME_9"), 1);
    EXPECT_TRUE(Cell(1, 1).isEmpty);
    EXPECT_TRUE(Spawner().ListMonster.empty());

    // The trace subscribes after StartLevel, so it sees only what the failed target request
    // publishes.
    EventTrace trace({EventID::m_create_new_target});
    EXPECT_EQ(Spawner().CreateANewTarget(::TARGET_TYPE::ROCK, 7, {1, 1}), nullptr);
    EXPECT_EQ(Log().Count(engine::LogLevel::ERROR, "Khong load dc: ROCK_7"), 1);
    EXPECT_TRUE(trace.Names().empty());
    EXPECT_TRUE(Spawner().ListTarget.empty());
}

TEST_F(SpawnerManagerTest, TargetsAnnounceThemselvesOnlyAtLevelOne) {
    StartLevel(6, 6, 0);
    struct Case {
        int Level;
        int X;
        int Announcements;
    };
    // Each case has its own column, so the second rock does not meet the first one's cell. The
    // last number is the expected count of announcements: one at level 1, none at level 2.
    const Case cases[] = {{1, 1, 1}, {2, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.Level));
        EventTrace trace({EventID::m_create_new_target});
        BaseTargetController* target =
            Spawner().CreateANewTarget(::TARGET_TYPE::ROCK, c.Level, {c.X, 1});
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(trace.Count(EventID::m_create_new_target), c.Announcements);
        EXPECT_EQ(Cell(c.X, 1).BaseObj, target);
        EXPECT_FALSE(Cell(c.X, 1).isEmpty);
        EXPECT_EQ(Spawner().ListTarget.back(), target);
    }
    // No time has been advanced since the rocks were placed, so a circle could not have expired
    // unnoticed.
    EXPECT_TRUE(World().FindObjectsOfType<SummonCircleEffect>().empty())
        << "targets get no summoning effect";
}

TEST_F(SpawnerManagerTest, TargetOfTypeNoneDoesNothingAtAll) {
    StartLevel(6, 6, 0);
    EventTrace trace({EventID::m_create_new_target});
    EXPECT_EQ(Spawner().CreateANewTarget(::TARGET_TYPE::NONE, 1, {2, 2}), nullptr);
    EXPECT_TRUE(trace.Names().empty());
    EXPECT_TRUE(Cell(2, 2).isEmpty);
    EXPECT_TRUE(Spawner().ListTarget.empty());
    // The missing error separates this case from a missing template: both return null, but NONE is
    // a valid request for nothing and must not be logged.
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "Khong load dc"), 0);
}

// The order is that of the records, not of the coordinates: (5, 5) comes before (1, 4). The WET
// record between them adds no list entry, so three records give two targets.
TEST_F(SpawnerManagerTest, InitMapPlacesTheLevelsTargetsInRecordOrder) {
    StartLevel(6, 6, 0,
               {
                   {GridPosition(5, 5), ::GRID_TYPE::NORMAL, ::TARGET_TYPE::ROCK, 2},
                   {GridPosition(2, 3), ::GRID_TYPE::WET, ::TARGET_TYPE::NONE, 1},
                   {GridPosition(1, 4), ::GRID_TYPE::NORMAL, ::TARGET_TYPE::ROCK, 1},
               });
    ASSERT_EQ(Spawner().ListTarget.size(), 2u);
    EXPECT_EQ(Spawner().ListTarget[0]->CurrentGridController, &Cell(5, 5));
    EXPECT_EQ(Spawner().ListTarget[0]->CurrentStat.Level, 2);
    EXPECT_EQ(Spawner().ListTarget[1]->CurrentGridController, &Cell(1, 4));
    EXPECT_TRUE(Cell(2, 3).isEmpty) << "a record without a target only types its cell";
}

TEST_F(SpawnerManagerTest, NearestTargetSkipsEmptyInactiveAndExcludedCellsAndKeepsTheFirstOfTies) {
    StartLevel(6, 6, 0);
    BaseTargetController* first = Spawner().CreateANewTarget(::TARGET_TYPE::ROCK, 1, {2, 3});
    BaseTargetController* tie = Spawner().CreateANewTarget(::TARGET_TYPE::ROCK, 1, {4, 3});
    BaseTargetController* far = Spawner().CreateANewTarget(::TARGET_TYPE::ROCK, 1, {6, 6});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(tie, nullptr);
    ASSERT_NE(far, nullptr);
    // Squared distances from (3, 3) are 1 to (2, 3), 1 to (4, 3) and 9 + 9 = 18 to (6, 6), so the
    // far rock can win only when both near ones are ruled out.
    const GridPosition from(3, 3);

    EXPECT_EQ(Spawner().GetNearestTarget(from, {}), &Cell(2, 3)) << "ties keep the earlier target";

    // Exclusion is by the cell's own position object: an equal copy excludes nothing.
    const GridPosition copy = Cell(2, 3).GridData.GridPosition;
    EXPECT_EQ(Spawner().GetNearestTarget(from, {&copy}), &Cell(2, 3));
    // Passing the address of the cell's own position rules out (2, 3), and the other rock at
    // distance 1 takes over.
    EXPECT_EQ(Spawner().GetNearestTarget(from, {&Cell(2, 3).GridData.GridPosition}), &Cell(4, 3));

    tie->GetGameObject().SetActive(false);
    EXPECT_EQ(Spawner().GetNearestTarget(from, {&Cell(2, 3).GridData.GridPosition}), &Cell(6, 6));

    // The rock on (2, 3) is still active and listed; the cell's isEmpty flag alone is enough to
    // skip it. The tie is still inactive, which leaves (6, 6).
    Cell(2, 3).isEmpty = true;
    EXPECT_EQ(Spawner().GetNearestTarget(from, {}), &Cell(6, 6));
}

TEST_F(SpawnerManagerTest, TargetsAThousandAwayOrMoreAreNeverFound) {
    // A single row of 33 cells allows a difference of 32 in x, the first whose square passes 1000.
    StartLevel(33, 1, 0);
    ASSERT_NE(Spawner().CreateANewTarget(::TARGET_TYPE::ROCK, 1, {33, 1}), nullptr);
    EXPECT_EQ(Spawner().GetNearestTarget({2, 1}, {}), &Cell(33, 1));  // 31 * 31 = 961
    EXPECT_EQ(Spawner().GetNearestTarget({1, 1}, {}), nullptr);       // 32 * 32 = 1024
    // A null first argument yields 1000, farther than the 961 that is still found.
    EXPECT_FLOAT_EQ(Spawner().CheckExistAndCalculateDistanceGrid(nullptr, {1, 1}), 1000.0f);
}

TEST_F(SpawnerManagerTest, EndOfLevelEmptiesBothLists) {
    StartLevel(6, 6, 0);
    // The column moves on each round, so the second pair gets unused cells and does not rely on
    // the first pair's cells having been freed.
    int column = 1;
    for (::END_STATE state : {::END_STATE::WIN, ::END_STATE::LOSE}) {
        SCOPED_TRACE(std::string(EnumUtil::ToName(state)));
        ASSERT_NE(Spawner().CreateANewMonster(::MONSTER_TYPE::SLIME, 2, {column, 1}), nullptr);
        ASSERT_NE(Spawner().CreateANewTarget(::TARGET_TYPE::ROCK, 1, {column, 2}), nullptr);
        ++column;
        EventHandler::ExecuteEvent<::END_STATE>(EventID::m_end_game, state);
        EXPECT_TRUE(Spawner().ListMonster.empty());
        EXPECT_TRUE(Spawner().ListTarget.empty());
    }
}

}  // namespace
