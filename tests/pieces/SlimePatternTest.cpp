#include <gtest/gtest.h>

#include <vector>

#include "flow/GameEnums.h"
#include "flow/level/GridPosition.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BaseTargetController.h"
#include "pieces/MonsterTestBoard.h"
#include "pieces/Slime05.h"
#include "pieces/SlimePattern.h"
#include "support/TestWorld.h"

namespace {

using monstertest::MonsterTestBoard;
using P = GridPosition;

// Pins the two functions that turn a level into an amount. Levels of 0 or below give nothing, and
// both values stop growing at level 4: level 3 gives 2 repetitions and 3 targets, while levels 4,
// 5 and 9 all give 3 and 4.
TEST(SlimePatternRepetitionTest, RepetitionsAndTargetsFollowTheLevelTable) {
    struct Case {
        int Level;
        int Repetitions;
        int Targets;
    };
    const Case cases[] = {{-1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 1, 2},
                          {3, 2, 3},  {4, 3, 4}, {5, 3, 4}, {9, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.Level);
        EXPECT_EQ(PatternRepetitions(c.Level), c.Repetitions);
        EXPECT_EQ(SpecialSlimeTargets(c.Level), c.Targets);
    }
}

class SlimePatternTest : public testing::Test {
protected:
    TestWorld m_World;
    MonsterTestBoard m_Board{m_World, 6, 6};
};

// Each case places a slime, compares the listed cells, fires the skill and compares the shots with
// the same expectation. DoSkill builds the list anew, so the earlier call to LoadObjToDoEffect
// must not double the shots.
TEST_F(SlimePatternTest, EachClassListsItsPatternRepeatedByLevelWithoutCellsOffTheBoard) {
    struct Case {
        const char* Name;
        MONSTER_TYPE Type;
        int Level;
        P At;
        std::vector<P> Expected;
    };
    const std::vector<P> slimeAt33{P(3, 4), P(3, 5), P(2, 4), P(4, 4)};
    const std::vector<P> corners33{P(2, 4), P(4, 4), P(2, 2), P(4, 2)};
    // A higher level repeats the whole pattern end to end, giving 12 entries in the order of the
    // pattern, not each cell three times in a row.
    std::vector<P> slimeAt33Thrice;
    for (int i = 0; i < 3; ++i) {
        slimeAt33Thrice.insert(slimeAt33Thrice.end(), slimeAt33.begin(), slimeAt33.end());
    }
    // Cells run from 1 to 6 on both axes, and those outside are dropped. Slime at (1, 5) aims at
    // (1, 6), (1, 7), (0, 6) and (2, 6), which leaves (1, 6) and (2, 6). Slime04 at (6, 6) keeps
    // only (5, 5) of its four corners, and level 4 lists it three times.
    const Case cases[] = {
        {"Slime points towards +Z", MONSTER_TYPE::SLIME, 1, P(3, 3), slimeAt33},
        {"Slime on the last row acts on nothing", MONSTER_TYPE::SLIME, 1, P(3, 6), {}},
        {"Slime in a corner keeps the cells on the board",
         MONSTER_TYPE::SLIME,
         1,
         P(1, 5),
         {P(1, 6), P(2, 6)}},
        {"Slime level 2 repeats once", MONSTER_TYPE::SLIME, 2, P(3, 3), slimeAt33},
        {"Slime level 5 repeats three times", MONSTER_TYPE::SLIME, 5, P(3, 3), slimeAt33Thrice},
        {"Slime02 points towards -Z",
         MONSTER_TYPE::SLIME_TYPE2,
         1,
         P(3, 3),
         {P(3, 2), P(3, 1), P(2, 2), P(4, 2)}},
        {"Slime02 on the first row acts on nothing", MONSTER_TYPE::SLIME_TYPE2, 1, P(4, 1), {}},
        {"Slime03 hits the side neighbours",
         MONSTER_TYPE::SLIME_TYPE3,
         1,
         P(3, 3),
         {P(3, 4), P(3, 2), P(2, 3), P(4, 3)}},
        {"Slime03 level 3 in a corner hits two cells twice",
         MONSTER_TYPE::SLIME_TYPE3,
         3,
         P(1, 1),
         {P(1, 2), P(2, 1), P(1, 2), P(2, 1)}},
        {"Slime04 hits the corners", MONSTER_TYPE::SLIME_TYPE4, 1, P(3, 3), corners33},
        {"Slime04 level 2 acts like level 1", MONSTER_TYPE::SLIME_TYPE4, 2, P(3, 3), corners33},
        {"Slime04 level 4 in a corner hits one cell three times",
         MONSTER_TYPE::SLIME_TYPE4,
         4,
         P(6, 6),
         {P(5, 5), P(5, 5), P(5, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BaseMonsterController* slime = m_Board.Place(c.Type, c.Level, c.At.PosX(), c.At.PosZ());
        ASSERT_NE(slime, nullptr);
        slime->LoadObjToDoEffect();
        EXPECT_EQ(MonsterTestBoard::Positions(slime->ToDoEffect), c.Expected);
        // The skill fires one droplet per listed cell, in list order, from the slime.
        m_Board.Shots.clear();
        slime->DoSkill();
        EXPECT_EQ(m_Board.ShotPositions(), c.Expected);
        for (const monstertest::Shot& shot : m_Board.Shots) {
            EXPECT_EQ(shot.Shooter, slime);
        }
        // Frees the cell, which most of the cases share at (3, 3).
        slime->Dead();
    }
}

// Passes the level in directly, since the slime itself stands at level 1. With zero repetitions
// the list must end up empty and a negative level must not cause trouble.
TEST_F(SlimePatternTest, LevelZeroOrBelowListsNothing) {
    BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME_TYPE3, 1, 3, 3);
    ASSERT_NE(slime, nullptr);
    slime->LoadObjToDoEffectByLevel(0);
    EXPECT_TRUE(slime->ToDoEffect.empty());
    slime->LoadObjToDoEffectByLevel(-2);
    EXPECT_TRUE(slime->ToDoEffect.empty());
}

// The preview is the slime's own list filled for one level higher, not a copy. At level 2 it shows
// level 3, two repetitions and so 8 cells; DoSkill then refills the same list with the 4 cells of
// level 2, and whoever holds the reference sees the change.
TEST_F(SlimePatternTest, MergePreviewListsTheNextLevelInTheSlimesOwnList) {
    BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME, 2, 3, 3);
    ASSERT_NE(slime, nullptr);
    std::vector<GridController*>& preview = slime->GetListToDoEffectForNextLevel();
    EXPECT_EQ(&preview, &slime->ToDoEffect) << "the board holds the slime's own list";
    EXPECT_EQ(
        MonsterTestBoard::Positions(preview),
        (std::vector<P>{P(3, 4), P(3, 5), P(2, 4), P(4, 4), P(3, 4), P(3, 5), P(2, 4), P(4, 4)}));
    // The skill rebuilds the list for the slime's own level, which the board then sees too.
    slime->DoSkill();
    EXPECT_EQ(MonsterTestBoard::Positions(preview),
              (std::vector<P>{P(3, 4), P(3, 5), P(2, 4), P(4, 4)}));
    EXPECT_EQ(m_Board.Shots.size(), 4u);
}

// A target standing on a cell, for the special slime to seek.
class SeekTarget final : public BaseTargetController {
public:
    // Left empty, so a droplet that reaches this target changes nothing.
    void OnProcessBullet(BaseMainController* /*Obj*/) override {}
};

class SpecialSlimeTest : public SlimePatternTest {
protected:
    // Does by hand what makes a target findable: target and cell refer to each other, the cell
    // counts as occupied, and the spawner lists the target. The order of the calls becomes the
    // order in ListTarget, which decides between equal distances.
    SeekTarget& AddTarget(int x, int z) {
        engine::GameObject& object = m_World.World().CreateObject("SeekTarget");
        auto& target = object.AddComponent<SeekTarget>();
        GridController* cell = m_Board.Cell(x, z);
        target.CurrentGridController = cell;
        cell->isEmpty = false;
        cell->BaseObj = &target;
        m_Board.Spawner->ListTarget.push_back(&target);
        return target;
    }

    Slime05& PlaceSpecial(int level, int x, int z) {
        BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME_TYPE5, level, x, z);
        auto* special = dynamic_cast<Slime05*>(slime);
        EXPECT_NE(special, nullptr);
        return *special;
    }
};

// The numbers beside the targets are squared distances from the slime at (3, 3): (2, 1) is 1 + 4 =
// 5. The targets are added out of order so that the result has to come from sorting by distance.
TEST_F(SpecialSlimeTest, SeeksTheNearestTargetsNearestFirstEachOnce) {
    AddTarget(6, 6);  // 18
    AddTarget(3, 5);  // 4
    AddTarget(4, 3);  // 1
    AddTarget(1, 1);  // 8
    AddTarget(2, 1);  // 5
    struct Case {
        int Level;
        std::vector<P> Expected;
    };
    // Level 3 takes distances 1, 4 and 5. Levels 4 and 5 both stop at four targets, so (6, 6) at
    // 18 is left out, and no target is repeated as the fixed patterns would do.
    const Case cases[] = {
        {1, {P(4, 3)}},
        {2, {P(4, 3), P(3, 5)}},
        {3, {P(4, 3), P(3, 5), P(2, 1)}},
        {4, {P(4, 3), P(3, 5), P(2, 1), P(1, 1)}},
        {5, {P(4, 3), P(3, 5), P(2, 1), P(1, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.Level);
        Slime05& special = PlaceSpecial(c.Level, 3, 3);
        special.LoadObjToDoEffect();
        EXPECT_EQ(MonsterTestBoard::Positions(special.ToDoEffect), c.Expected);
        m_Board.Shots.clear();
        special.DoSkill();
        EXPECT_EQ(m_Board.ShotPositions(), c.Expected);
        special.Dead();
    }
}

// Level 3 seeks three targets but only two exist. The list holds just those, (1, 2) at 5 before
// (5, 5) at 8, with no repeat to fill the gap.
TEST_F(SpecialSlimeTest, FewerTargetsThanSoughtGiveAShorterList) {
    AddTarget(5, 5);
    AddTarget(1, 2);
    Slime05& special = PlaceSpecial(3, 3, 3);
    special.LoadObjToDoEffect();
    EXPECT_EQ(MonsterTestBoard::Positions(special.ToDoEffect), (std::vector<P>{P(1, 2), P(5, 5)}));
}

// Both targets next to the slime are ruled out, one by its inactive object and one by its cell's
// flag, although the spawner still lists them. Only (6, 1) at distance 13 remains, even though
// level 4 seeks four.
TEST_F(SpecialSlimeTest, IgnoresInactiveTargetsAndTargetsOnEmptyCells) {
    SeekTarget& inactive = AddTarget(3, 4);
    inactive.GetGameObject().SetActive(false);
    AddTarget(4, 3);
    m_Board.Cell(4, 3)->isEmpty = true;
    AddTarget(6, 1);
    Slime05& special = PlaceSpecial(4, 3, 3);
    special.LoadObjToDoEffect();
    EXPECT_EQ(MonsterTestBoard::Positions(special.ToDoEffect), (std::vector<P>{P(6, 1)}));
}

// Both targets are at squared distance 4. The board lists the cells of x = 1 first, so a search by
// cell order would pick (1, 3); the expected (3, 1) shows that the order of ListTarget decides.
TEST_F(SpecialSlimeTest, EqualDistancesGoToTheTargetCreatedFirst) {
    AddTarget(3, 1);
    AddTarget(1, 3);
    Slime05& special = PlaceSpecial(1, 3, 3);
    special.LoadObjToDoEffect();
    EXPECT_EQ(MonsterTestBoard::Positions(special.ToDoEffect), (std::vector<P>{P(3, 1)}));
}

TEST_F(SpecialSlimeTest, WithoutASpawnerTheListStaysEmpty) {
    AddTarget(3, 4);
    Slime05& special = PlaceSpecial(2, 3, 3);
    // Removed only after the slime is placed, since placing goes through the spawner. The target
    // at (3, 4) stays on its cell, so the empty list comes from the missing spawner and not from a
    // lack of targets.
    m_World.LevelManager()->SpawnerManager = nullptr;
    special.LoadObjToDoEffect();
    EXPECT_TRUE(special.ToDoEffect.empty());
    special.DoEffect();
    EXPECT_TRUE(m_Board.Shots.empty());
}

}  // namespace
