/*
 * Checks a monster's behaviour on a 6 x 6 test board: its one effect per turn, the chains droplets
 * set off, its live stats, its entrance flight and its time as a giant. The board records the
 * droplets fired in Shots and m_Events counts the events raised, so effects are judged by what
 * they send out. CanDoEffect ties the effect tests together: acting clears it and the next turn
 * sets it again. Timed behaviour moves only when a test advances the world, and several tests send
 * a monster back to its pool to see what the next use inherits.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "flow/Constant.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BaseTargetController.h"
#include "pieces/CreatorWellController.h"
#include "pieces/MonsterAnimator.h"
#include "pieces/MonsterTestBoard.h"
#include "pieces/Slime05.h"
#include "pieces/StarMonster.h"
#include "support/TestWorld.h"
#include "ui/UIComboZone.h"

namespace {

using monstertest::MonsterTestBoard;
using monstertest::TurnEvents;

// A target that fires droplets too, to check that only monsters set a monster off.
class ShootingTarget final : public BaseTargetController {
public:
    // Left empty because the target only ever appears as the shooter passed to a slime; nothing is
    // fired at it.
    void OnProcessBullet(BaseMainController* /*Obj*/) override {}
};

class MonsterEffectTest : public testing::Test {
protected:
    // The world must be declared before the board: members are built in declaration order, and the
    // board is constructed from it.
    TestWorld m_World;
    MonsterTestBoard m_Board{m_World, 6, 6};
    TurnEvents m_Events;
};

// An effect fires four droplets, so the record stands at 4 after the first turn, stays at 4 after
// the refused repeat, and reaches 8 only once the next turn has begun.
TEST_F(MonsterEffectTest, ActsOncePerTurnAndAgainAfterNextTurn) {
    BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME, 1, 3, 3);
    ASSERT_NE(slime, nullptr);

    slime->DoEffect();
    EXPECT_EQ(m_Board.Shots.size(), 4u);
    EXPECT_EQ(m_Events.Count("do_effect"), 1);
    EXPECT_FALSE(slime->CanDoEffect);

    // A second request in the same turn does nothing at all.
    slime->DoEffect();
    EXPECT_EQ(m_Board.Shots.size(), 4u);
    EXPECT_EQ(m_Events.Count("do_effect"), 1);

    EventHandler::ExecuteEvent<>(EventID::m_next_turn);
    EXPECT_TRUE(slime->CanDoEffect);
    slime->DoEffect();
    EXPECT_EQ(m_Board.Shots.size(), 8u);
    EXPECT_EQ(m_Events.Count("do_effect"), 2);
}

TEST_F(MonsterEffectTest, EffectPlaysBounceAndStartTurnDoesNothing) {
    BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME_TYPE3, 2, 3, 3);
    ASSERT_NE(slime, nullptr);
    ASSERT_NE(slime->animator, nullptr);
    // The event alone neither uses up the slime's effect nor changes its animation; a slime acts
    // when DoEffect is called on it.
    EventHandler::ExecuteEvent<>(EventID::m_start_turn);
    EXPECT_TRUE(slime->CanDoEffect);
    EXPECT_EQ(slime->animator->CurrentState(), Constant::AnimationMonsterHashIdleState);
    slime->DoEffect();
    EXPECT_EQ(slime->animator->CurrentState(), Constant::AnimationMonsterHashBounceState);
    // The bounce settles back into breathing.
    m_World.Advance(MonsterAnimator::BounceSeconds + 0.1f);
    EXPECT_EQ(slime->animator->CurrentState(), Constant::AnimationMonsterHashIdleState);
}

TEST_F(MonsterEffectTest, ADropletChainSetsOffEachMonsterOnceAndStops) {
    // Droplets hit their cells as soon as they are fired, so the whole chain runs inside the one
    // DoEffect call below and no time has to be advanced.
    m_Board.LandAtOnce = true;
    // Each lies in the other's pattern: the +Z slime at (3, 3) hits (3, 4), the -Z one at (3, 4)
    // hits (3, 3).
    BaseMonsterController* first = m_Board.Place(MONSTER_TYPE::SLIME, 1, 3, 3);
    BaseMonsterController* second = m_Board.Place(MONSTER_TYPE::SLIME_TYPE2, 1, 3, 4);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    first->DoEffect();
    // The second slime's droplet comes back to the first, which has already acted and ignores it.
    // That is what ends the chain: two effects of four droplets each, 8 in all.
    EXPECT_EQ(m_Events.Count("do_effect"), 2);
    EXPECT_FALSE(first->CanDoEffect);
    EXPECT_FALSE(second->CanDoEffect);
    EXPECT_EQ(m_Board.Shots.size(), 8u);
}

TEST_F(MonsterEffectTest, OnlyADropletFromAMonsterSetsAMonsterOff) {
    BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME, 1, 3, 3);
    BaseMonsterController* other = m_Board.Place(MONSTER_TYPE::SLIME_TYPE4, 1, 1, 1);
    ASSERT_NE(slime, nullptr);
    ASSERT_NE(other, nullptr);
    auto& target = m_World.World().CreateObject("Target").AddComponent<ShootingTarget>();

    // The argument is the shooter, not the droplet. A shooter that is no monster, or a null one,
    // must leave the slime's effect for this turn unused.
    slime->OnProcessBullet(&target);
    slime->OnProcessBullet(nullptr);
    EXPECT_EQ(m_Events.Count("do_effect"), 0);
    EXPECT_TRUE(slime->CanDoEffect);

    slime->OnProcessBullet(other);
    EXPECT_EQ(m_Events.Count("do_effect"), 1);
}

// Each case is compared with a level 2 SLIME_TYPE2. Only type and level count; the flag in the
// third field is ignored.
TEST_F(MonsterEffectTest, IsSameMonsterNeedsTheSameTypeAndLevel) {
    BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME_TYPE2, 2, 3, 3);
    ASSERT_NE(slime, nullptr);
    struct Case {
        const char* Name;
        ::MonsterData Other;
        bool Same;
    };
    const Case cases[] = {
        {"same type and level", {MONSTER_TYPE::SLIME_TYPE2, 2, false}, true},
        {"top-level flag does not matter", {MONSTER_TYPE::SLIME_TYPE2, 2, true}, true},
        {"same type, lower level", {MONSTER_TYPE::SLIME_TYPE2, 1, false}, false},
        {"same type, higher level", {MONSTER_TYPE::SLIME_TYPE2, 3, false}, false},
        {"other type, same level", {MONSTER_TYPE::SLIME, 2, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(slime->IsSameMonster(c.Other), c.Same);
    }
}

// Switching the object off and on reloads its stats. A pooled copy depends on this, since it may
// come back with a level changed by damage.
TEST_F(MonsterEffectTest, EnablingResetsTheLiveStatsFromTheTemplate) {
    BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME_TYPE3, 3, 2, 2);
    ASSERT_NE(slime, nullptr);
    EXPECT_EQ(slime->CurrentStat, (::MonsterData{MONSTER_TYPE::SLIME_TYPE3, 3, false}));
    EXPECT_EQ(slime->GetGameObject().transform.LocalScale, glm::vec3(2.0f));
    // Any level other than 3 would do; it only has to differ from the template so that the reset
    // can be seen.
    slime->CurrentStat.Level = 9;
    slime->GetGameObject().SetActive(false);
    slime->GetGameObject().SetActive(true);
    EXPECT_EQ(slime->CurrentStat.Level, 3);
}

// Level 2 takes two hits: the first leaves it at 1 and active, the second brings it to 0, which
// switches the object off and frees its cell.
TEST_F(MonsterEffectTest, DamageLowersTheLevelAndKillsAtZero) {
    BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME, 2, 2, 2);
    ASSERT_NE(slime, nullptr);
    slime->Damage();
    EXPECT_EQ(slime->CurrentStat.Level, 1);
    EXPECT_TRUE(slime->GetGameObject().ActiveSelf());
    slime->Damage();
    EXPECT_FALSE(slime->GetGameObject().ActiveSelf());
    EXPECT_TRUE(m_Board.Cell(2, 2)->isEmpty);
}

TEST_F(MonsterEffectTest, WinPlaysOnActiveMonstersOnlyAndLoseNothing) {
    BaseMonsterController* playing = m_Board.Place(MONSTER_TYPE::SLIME, 1, 2, 2);
    BaseMonsterController* pooled = m_Board.Place(MONSTER_TYPE::SLIME_TYPE4, 1, 4, 4);
    ASSERT_NE(playing, nullptr);
    ASSERT_NE(pooled, nullptr);
    // Dead switches the object off, but the pointer stays usable because the copy is pooled and
    // not destroyed.
    pooled->Dead();
    // Counted after Dead, so anything played on the way out is not mistaken for a reaction to the
    // end of the game. A count also catches a replay that leaves the state the same.
    const int pooledPlays = pooled->animator->PlayCount();
    const int playingPlays = playing->animator->PlayCount();

    EventHandler::ExecuteEvent<::END_STATE>(EventID::m_end_game, ::END_STATE::LOSE);
    EXPECT_EQ(playing->animator->PlayCount(), playingPlays);

    EventHandler::ExecuteEvent<::END_STATE>(EventID::m_end_game, ::END_STATE::WIN);
    EXPECT_EQ(playing->animator->CurrentState(), Constant::AnimationMonsterHashWinState);
    EXPECT_EQ(pooled->animator->PlayCount(), pooledPlays);
}

TEST_F(MonsterEffectTest, LevelOneEntersFromAboveTheWellAndBouncesOnItsCell) {
    engine::GameObject& wellObject = m_World.World().CreateObject("Well");
    wellObject.transform.SetPosition({7.0f, 0.0f, -9.0f});
    // The well has to be set before the slime is placed, because the start of the entrance flight
    // is taken from it during placement.
    m_Board.Map->CreatorWellController = &wellObject.AddComponent<CreatorWellController>();

    BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME_TYPE2, 1, 2, 3);
    ASSERT_NE(slime, nullptr);
    // The flight starts at the well's x and z, at height 1.2.
    EXPECT_EQ(slime->GetGameObject().transform.GetPosition(), glm::vec3(7.0f, 1.2f, -9.0f));

    // Just past the end of the flight, yet early enough that the bounce on landing is still
    // playing when the state is checked.
    m_World.Advance(0.75f);
    const glm::vec3 cell = m_Board.Cell(2, 3)->GetGameObject().transform.GetPosition();
    const glm::vec3 at = slime->GetGameObject().transform.GetPosition();
    EXPECT_NEAR(at.x, cell.x, 1e-4f);
    EXPECT_NEAR(at.y, cell.y, 1e-4f);
    EXPECT_NEAR(at.z, cell.z, 1e-4f);
    EXPECT_EQ(slime->animator->CurrentState(), Constant::AnimationMonsterHashBounceState);
}

TEST_F(MonsterEffectTest, SpecialSlimeEntersFromTheSpawnersEntrancePoint) {
    // The point the combo meter puts on the ground, handed to the spawner.
    engine::GameObject& entrance = m_World.World().CreateObject("SlimeSpecialTransform");
    entrance.transform.SetPosition({-3.0f, 5.0f, 4.0f});
    m_World.LevelManager()->SpawnerManager->SpecialSlimeEntrance = &entrance;
    BaseMonsterController* special = m_Board.Place(MONSTER_TYPE::SLIME_TYPE5, 1, 4, 4);
    ASSERT_NE(special, nullptr);
    // Only x and z come from the entrance point. Its height of 5.0 is replaced by 1.2, the same
    // start height as above the well.
    EXPECT_EQ(special->GetGameObject().transform.GetPosition(), glm::vec3(-3.0f, 1.2f, 4.0f));
    m_World.Advance(0.75f);
    const glm::vec3 cell = m_Board.Cell(4, 4)->GetGameObject().transform.GetPosition();
    EXPECT_NEAR(special->GetGameObject().transform.GetPosition().x, cell.x, 1e-4f);
    EXPECT_NEAR(special->GetGameObject().transform.GetPosition().z, cell.z, 1e-4f);
}

TEST_F(MonsterEffectTest, BadgeShowsTheTemplateLevel) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME_TYPE3, level, 3, 3);
        ASSERT_NE(slime, nullptr);
        ASSERT_NE(slime->StarMonster, nullptr);
        ASSERT_NE(slime->StarMonster->imgStar, nullptr);
        const engine::Sprite* sprite = slime->StarMonster->imgStar->GetSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetName(), "Star" + std::to_string(level));
        // Frees cell (3, 3) so that the next level can be placed on it.
        slime->Dead();
    }
}

// Follows a giant through its whole life and then into its next use, where the size it grew to
// must not carry over.
TEST_F(MonsterEffectTest, GiantGrowsToFourLeavesAfterSixSecondsAndComesBackAtTwo) {
    BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME, 5, 3, 3);
    ASSERT_NE(slime, nullptr);
    slime->Giantize();
    m_World.Advance(0.7f);
    EXPECT_NEAR(slime->GetGameObject().transform.LocalScale.x, 4.0f, 1e-4f);
    EXPECT_TRUE(slime->GetGameObject().ActiveSelf());
    // 0.7 s and 5.4 s make 6.1 s since Giantize, just past the six seconds after which the giant
    // leaves and frees its cell.
    m_World.Advance(5.4f);
    EXPECT_FALSE(slime->GetGameObject().ActiveSelf());
    EXPECT_TRUE(m_Board.Cell(3, 3)->isEmpty);

    BaseMonsterController* again = m_Board.Place(MONSTER_TYPE::SLIME, 5, 2, 2);
    ASSERT_EQ(again, slime) << "the pool hands the last returned copy out first";
    // The same copy left at scale 4, so the normal scale of 2 must have been restored when it was
    // placed again.
    EXPECT_EQ(again->GetGameObject().transform.LocalScale, glm::vec3(2.0f));
}

// The giant timer belongs to one use of a copy. Sending the copy back early has to cancel it, or
// the leftover timer would remove a slime that has just been placed.
TEST_F(MonsterEffectTest, ACopyReusedBeforeItsGiantTimerRanOutIsNotSentAway) {
    BaseMonsterController* slime = m_Board.Place(MONSTER_TYPE::SLIME, 5, 3, 3);
    ASSERT_NE(slime, nullptr);
    slime->Giantize();
    m_World.Advance(1.0f);
    // The level ends meanwhile and the copy comes back for the next board.
    slime->Dead();
    BaseMonsterController* again = m_Board.Place(MONSTER_TYPE::SLIME, 5, 2, 2);
    ASSERT_EQ(again, slime);
    // One second had passed before the copy was reused, so the old timer would run out 5 s from
    // there; 6 s goes safely beyond that point.
    m_World.Advance(6.0f);
    EXPECT_TRUE(again->GetGameObject().ActiveSelf());
    EXPECT_FALSE(m_Board.Cell(2, 2)->isEmpty);
}

}  // namespace
