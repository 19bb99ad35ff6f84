#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Delegate.h"
#include "flow/GameManager.h"
#include "flow/level/LevelData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/SpawnerManager.h"
#include "support/TestWorld.h"

namespace {

// Counts "do_effect" and where every droplet landed ("collect_grid" of its cell).
class ChainLog {
public:
    ChainLog() {
        EventHandler::RegisterEvent<>(EventID::m_do_effect, EffectHandler());
        EventHandler::RegisterEvent<GridController*>(EventID::m_collect_grid, LandingHandler());
    }
    ~ChainLog() {
        EventHandler::UnregisterEvent<>(EventID::m_do_effect, EffectHandler());
        EventHandler::UnregisterEvent<GridController*>(EventID::m_collect_grid, LandingHandler());
    }
    ChainLog(const ChainLog&) = delete;
    ChainLog& operator=(const ChainLog&) = delete;

    int Effects = 0;
    // Landings per cell, keyed by (PosX, PosZ).
    std::map<std::pair<int, int>, int> Landings;

    [[nodiscard]] int TotalLandings() const {
        int total = 0;
        for (const auto& [cell, count] : Landings) {
            total += count;
        }
        return total;
    }

private:
    engine::Delegate<void()> EffectHandler() {
        return engine::Delegate<void()>::Bind<&ChainLog::OnEffect>(this);
    }
    engine::Delegate<void(GridController*)> LandingHandler() {
        return engine::Delegate<void(GridController*)>::Bind<&ChainLog::OnLanding>(this);
    }
    void OnEffect() { ++Effects; }
    void OnLanding(GridController* cell) {
        ++Landings[{cell->GridData.GridPosition.PosX(), cell->GridData.GridPosition.PosZ()}];
    }
};

// The first world's own board and slimes, playing a 6 x 6 level of poisoned cells: every droplet
// that lands lowers its cell and so reports where it landed.
class MonsterChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_World.Frame();
        GameManager& manager = *m_World.LevelManager();
        manager.SetGAME_STATE(::GAME_STATE::START);
        EventHandler::ExecuteEvent(EventID::m_despawn);
        m_Level.Width = 6;
        m_Level.Height = 6;
        for (int x = 1; x <= 6; ++x) {
            for (int z = 1; z <= 6; ++z) {
                MapTargetData record;
                record.GridPosition = GridPosition(x, z);
                record.GRID_TYPE = ::GRID_TYPE::POISONED;
                m_Level.ListMapTargetData.push_back(record);
            }
        }
        manager.CurrentLevelData = &m_Level;
        manager.MapManager->LoadLevel(m_Level);
    }

    BaseMonsterController* Place(::MONSTER_TYPE type, int x, int z) {
        BaseMonsterController* monster =
            m_World.LevelManager()->SpawnerManager->CreateANewMonster(type, 1, GridPosition(x, z));
        EXPECT_NE(monster, nullptr);
        return monster;
    }

    TestWorld m_World;
    LevelData m_Level;
};

TEST_F(MonsterChainTest, EverySlimeOfAChainActsOncePerTurn) {
    // The +Z slime hits both others; the -Z one hits the first back; the side one hits the -Z
    // one back. Every slime is in the pattern of another.
    BaseMonsterController* first = Place(::MONSTER_TYPE::SLIME, 3, 3);
    BaseMonsterController* minusZ = Place(::MONSTER_TYPE::SLIME_TYPE2, 3, 4);
    BaseMonsterController* sides = Place(::MONSTER_TYPE::SLIME_TYPE3, 4, 4);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(minusZ, nullptr);
    ASSERT_NE(sides, nullptr);
    m_World.Advance(1.0f);  // the entrance flights land
    ChainLog log;

    first->DoEffect();
    m_World.Advance(3.0f);  // every droplet of the chain lands

    EXPECT_EQ(log.Effects, 3);
    for (const BaseMonsterController* slime : {first, minusZ, sides}) {
        EXPECT_FALSE(slime->CanDoEffect);
        EXPECT_TRUE(slime->GetGameObject().ActiveInHierarchy());
    }
    // Four droplets from each slime, no more: the ones that hit a slime that already acted did
    // nothing but lower the cell.
    const std::map<std::pair<int, int>, int> expected{
        {{3, 4}, 2}, {{3, 5}, 1}, {{2, 4}, 1}, {{4, 4}, 1},  // +Z slime at (3, 3)
        {{3, 3}, 1}, {{3, 2}, 1}, {{2, 3}, 1}, {{4, 3}, 2},  // -Z slime at (3, 4)
        {{4, 5}, 1}, {{5, 4}, 1},                            // side slime at (4, 4)
    };
    EXPECT_EQ(log.Landings, expected);
    EXPECT_EQ(log.TotalLandings(), 12);

    // Nothing more happens in this turn.
    first->DoEffect();
    sides->DoEffect();
    m_World.Advance(1.0f);
    EXPECT_EQ(log.Effects, 3);
    EXPECT_EQ(log.TotalLandings(), 12);

    // The next turn, the same chain runs once again.
    EventHandler::ExecuteEvent(EventID::m_next_turn);
    first->DoEffect();
    m_World.Advance(3.0f);
    EXPECT_EQ(log.Effects, 6);
    // One more landing on a cell of each slime's own (a cell hit four times in all is plain by
    // its fourth droplet and reports nothing more).
    EXPECT_EQ(log.Landings.at({3, 5}), 2);
    EXPECT_EQ(log.Landings.at({3, 2}), 2);
    EXPECT_EQ(log.Landings.at({4, 5}), 2);
}

}  // namespace
