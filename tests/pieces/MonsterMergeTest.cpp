/*
 * These tests merge equal monsters on a 6 by 6 board and check what is left on the cells, which
 * copies are still active, which droplets were fired and in what order the turn events came. Two
 * tests go through the dragger as a player would; the other two call MergeObjSameLevel directly on
 * the monster that stays. The board records shots instead of flying them, so droplet checks need
 * no waiting unless the monster itself spreads its shots over time. Placing and merging happen
 * within one call, while effects and the explosion need m_World.Advance.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "flow/GameEnums.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/MonsterTestBoard.h"
#include "pieces/Morv_Dragger.h"
#include "support/TestWorld.h"

namespace {

using monstertest::MonsterTestBoard;
using monstertest::TurnEvents;

class MonsterMergeTest : public testing::Test {
protected:
    // Drops `dragged` on `stationary` the way the player does: over an equal monster, then up.
    static void Drop(BaseMonsterController& dragged, BaseMonsterController& stationary) {
        // A failed ASSERT here leaves only Drop, not the calling test, so the checks after the
        // call still run.
        Morv_Dragger* dragger = dragged.Morv_Dragger;
        ASSERT_NE(dragger, nullptr);
        dragger->OnTouchDown();
        // The merge partner is set by hand between the two touches, in place of the overlap a real
        // drag would find. Both fields have to be in place before OnTouchUp, which is where the
        // merge is decided.
        dragger->canMerge = true;
        dragger->CanMergeObj = &stationary;
        dragger->OnTouchUp();
    }

    // Pooled copies are named after their template with a number ("VFXLevelUp_01").
    [[nodiscard]] engine::GameObject* ActiveLevelUp() {
        // Depth-first search with an explicit stack, seeded with a copy of the root list so that
        // popping leaves the world's own list alone.
        std::vector<engine::GameObject*> stack(m_World.World().RootObjects().begin(),
                                               m_World.World().RootObjects().end());
        while (!stack.empty()) {
            engine::GameObject* object = stack.back();
            stack.pop_back();
            // Skipping an inactive object also skips its children, which cannot be active in the
            // hierarchy either.
            if (!object->ActiveInHierarchy()) {
                continue;
            }
            // The "_pool" ending has to be ruled out because such a name would pass the prefix
            // test too.
            if (object->GetName().starts_with("VFXLevelUp_") &&
                !object->GetName().ends_with("_pool")) {
                return object;
            }
            stack.insert(stack.end(), object->GetChildren().begin(), object->GetChildren().end());
        }
        return nullptr;
    }

    // The order of these members matters. The board's constructor runs a frame on the world, so
    // the world must exist first; destruction runs in reverse, so the events unregister and the
    // board restores the level data while the world is still alive.
    TestWorld m_World;
    MonsterTestBoard m_Board{m_World, 6, 6};
    TurnEvents m_Events;
};

TEST_F(MonsterMergeTest, MergeMakesTheNextLevelOnTheStationaryCellWhichActsBeforeStartTurn) {
    BaseMonsterController* stationary = m_Board.Place(MONSTER_TYPE::SLIME, 1, 3, 3);
    BaseMonsterController* dragged = m_Board.Place(MONSTER_TYPE::SLIME, 1, 5, 1);
    ASSERT_NE(stationary, nullptr);
    ASSERT_NE(dragged, nullptr);
    // Only shots fired by the merge itself should count from here on.
    m_Board.Shots.clear();

    Drop(*dragged, *stationary);

    GridController* cell = m_Board.Cell(3, 3);
    ASSERT_FALSE(cell->isEmpty);
    // A cell's BaseObj can be another kind of piece, in which case the cast gives null and the
    // next line stops the test.
    auto* merged = dynamic_cast<BaseMonsterController*>(cell->BaseObj);
    ASSERT_NE(merged, nullptr);
    EXPECT_NE(merged, stationary);
    EXPECT_EQ(merged->CurrentStat, (::MonsterData{MONSTER_TYPE::SLIME, 2, false}));
    EXPECT_EQ(merged->CurrentGridController, cell);
    EXPECT_TRUE(merged->GetGameObject().ActiveInHierarchy());
    // Both old copies are back in their pools; the dragged one's cell is free.
    EXPECT_FALSE(stationary->GetGameObject().ActiveSelf());
    EXPECT_FALSE(dragged->GetGameObject().ActiveSelf());
    EXPECT_TRUE(m_Board.Cell(5, 1)->isEmpty);
    // The new monster acted at once (level 2 is the base pattern once), then the turn started.
    EXPECT_FALSE(merged->CanDoEffect);
    // From (3, 3) the pattern is one and two cells ahead in +Z, then the two cells diagonally
    // ahead. The comparison is by order as well as by content.
    EXPECT_EQ(m_Board.ShotPositions(),
              (std::vector<GridPosition>{GridPosition(3, 4), GridPosition(3, 5), GridPosition(2, 4),
                                         GridPosition(4, 4)}));
    // The full trace is compared, so a second do_effect or a start_turn published before the
    // monster acted would both fail.
    EXPECT_EQ(m_Events.Trace, (std::vector<std::string>{"do_effect", "start_turn"}));

    engine::GameObject* levelUp = ActiveLevelUp();
    ASSERT_NE(levelUp, nullptr);
    const glm::vec3 at = levelUp->transform.GetPosition();
    const glm::vec3 monsterAt = merged->GetGameObject().transform.GetPosition();
    EXPECT_FLOAT_EQ(at.x, monsterAt.x);
    // The effect shares x and z with the merged monster, but its height is checked against a fixed
    // 3.0.
    EXPECT_FLOAT_EQ(at.y, 3.0f);
    EXPECT_FLOAT_EQ(at.z, monsterAt.z);
    // The effect removes itself.
    m_World.Advance(1.0f);
    EXPECT_EQ(ActiveLevelUp(), nullptr);
}

// A pooled copy keeps its "already acted" state when it is returned and taken out again. A level 2
// copy acts and dies first; merging at level 1 then needs a level 2 monster and receives that same
// copy, which must stand on the cell without firing.
TEST_F(MonsterMergeTest, MergedCopyThatAlreadyActedThisTurnIsPlacedButDoesNotAct) {
    BaseMonsterController* early = m_Board.Place(MONSTER_TYPE::SLIME_TYPE3, 2, 6, 6);
    ASSERT_NE(early, nullptr);
    early->DoEffect();
    early->Dead();
    // Cleared after the early copy has acted and died, so that its own event and shots do not hide
    // what the merge does.
    m_Events.Trace.clear();
    m_Board.Shots.clear();

    BaseMonsterController* stationary = m_Board.Place(MONSTER_TYPE::SLIME_TYPE3, 1, 2, 2);
    ASSERT_NE(stationary, nullptr);
    stationary->MergeObjSameLevel();

    auto* merged = dynamic_cast<BaseMonsterController*>(m_Board.Cell(2, 2)->BaseObj);
    // The rest of the test depends on getting this very copy back: a fresh one would still be able
    // to act.
    ASSERT_EQ(merged, early) << "the pool hands the last returned copy out first";
    EXPECT_TRUE(merged->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(m_Board.Shots.empty());
    EXPECT_EQ(m_Events.Trace, (std::vector<std::string>{"start_turn"}));
}

// Level 5 is the top, so merging it directly asks for a level 6 template that does not exist. The
// old monster is put away, the error is logged once, nothing fires, and the turn still starts.
TEST_F(MonsterMergeTest, MissingNextTemplateStillStartsTheTurn) {
    BaseMonsterController* top = m_Board.Place(MONSTER_TYPE::SLIME_TYPE4, 5, 4, 4);
    ASSERT_NE(top, nullptr);
    m_Board.Shots.clear();

    top->MergeObjSameLevel();

    EXPECT_EQ(m_World.Log().Count(engine::LogLevel::ERROR, "Khong load dc: SLIME_TYPE4_6"), 1);
    EXPECT_FALSE(top->GetGameObject().ActiveSelf());
    EXPECT_TRUE(m_Board.Shots.empty());
    EXPECT_EQ(ActiveLevelUp(), nullptr);
    EXPECT_EQ(m_Events.Trace, (std::vector<std::string>{"start_turn"}));
}

TEST_F(MonsterMergeTest, TopLevelMergeExplodesTheBoardFromTheStationaryMonster) {
    BaseMonsterController* stationary = m_Board.Place(MONSTER_TYPE::SLIME_TYPE2, 5, 3, 3);
    BaseMonsterController* dragged = m_Board.Place(MONSTER_TYPE::SLIME_TYPE2, 5, 1, 6);
    ASSERT_NE(stationary, nullptr);
    ASSERT_NE(dragged, nullptr);
    // The explosion path is chosen for monsters at the highest level, so this is a precondition of
    // the test.
    ASSERT_TRUE(dragged->CurrentStat.isLevelMax);
    m_Board.Shots.clear();

    Drop(*dragged, *stationary);

    // No merge: the stationary monster stays, grows, and the turn starts before any droplet.
    EXPECT_EQ(m_Board.Cell(3, 3)->BaseObj, stationary);
    EXPECT_TRUE(stationary->GetGameObject().ActiveSelf());
    EXPECT_FALSE(dragged->GetGameObject().ActiveSelf());
    EXPECT_EQ(m_Events.Trace, (std::vector<std::string>{"start_turn"}));

    // 36 times 0.08 plus 0.2 is 3.08 seconds, by which time a shot for each of the 36 cells has
    // been recorded.
    m_World.Advance(36 * 0.08f + 0.2f);
    EXPECT_EQ(m_Board.Shots.size(), 36u);
    for (const monstertest::Shot& shot : m_Board.Shots) {
        EXPECT_EQ(shot.Shooter, stationary);
    }
    EXPECT_NEAR(stationary->GetGameObject().transform.LocalScale.x, 4.0f, 1e-4f);
    // The shots spread over time must not start the turn again.
    EXPECT_EQ(m_Events.Count("start_turn"), 1);

    // The stationary monster is removed only after the explosion, and its cell must be freed with
    // it.
    m_World.Advance(6.0f);
    EXPECT_FALSE(stationary->GetGameObject().ActiveSelf());
    EXPECT_TRUE(m_Board.Cell(3, 3)->isEmpty);
}

}  // namespace
