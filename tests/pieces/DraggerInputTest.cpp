#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Camera.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "flow/GameManager.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "meta/pfb_Home.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/SpawnerManager.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

// "do_effect" and "start_turn" in the order they were published.
class TurnTrace {
public:
    TurnTrace() {
        EventHandler::RegisterEvent<>(EventID::m_do_effect, DoEffectHandler());
        EventHandler::RegisterEvent<>(EventID::m_start_turn, StartTurnHandler());
    }
    ~TurnTrace() {
        EventHandler::UnregisterEvent<>(EventID::m_do_effect, DoEffectHandler());
        EventHandler::UnregisterEvent<>(EventID::m_start_turn, StartTurnHandler());
    }
    TurnTrace(const TurnTrace&) = delete;
    TurnTrace& operator=(const TurnTrace&) = delete;

    std::vector<std::string> Names;

private:
    engine::Delegate<void()> DoEffectHandler() {
        return engine::Delegate<void()>::Bind<&TurnTrace::OnDoEffect>(this);
    }
    engine::Delegate<void()> StartTurnHandler() {
        return engine::Delegate<void()>::Bind<&TurnTrace::OnStartTurn>(this);
    }
    void OnDoEffect() { Names.emplace_back("do_effect"); }
    void OnStartTurn() { Names.emplace_back("start_turn"); }
};

// The shipped first world playing level 1, touched only through the pointer queue, the way the
// player's finger reaches the game.
class DraggerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_World.Frame();
        m_World.StartLevel();
        m_World.Frame();
        ASSERT_NE(Manager().CurrentLevelData, nullptr);
        ASSERT_EQ(Manager().CurrentLevelData->Level, 1);
    }

    [[nodiscard]] GameManager& Manager() { return *m_World.LevelManager(); }
    [[nodiscard]] MapManager& Map() { return *Manager().MapManager; }
    [[nodiscard]] engine::World& World() { return m_World.World(); }

    [[nodiscard]] GridController& Cell(int x, int z) { return *m_World.Cell(x, z); }

    [[nodiscard]] static BaseMonsterController* MonsterOn(const GridController& cell) {
        return TestWorld::MonsterOn(cell);
    }

    [[nodiscard]] glm::vec2 ScreenOf(const glm::vec3& worldPoint) {
        return m_World.ScreenOf(worldPoint);
    }
    [[nodiscard]] glm::vec2 ScreenOf(GridController& cell) {
        return ScreenOf(cell.GetGameObject().transform.GetPosition());
    }

    void Push(engine::PointerPhase phase, glm::vec2 at) { World().GetInput().Push({phase, at, 0}); }

    TestWorld m_World;
};

TEST_F(DraggerInputTest, DraggingASlimeFromANeighbouringCellOntoItsTwinMergesThem) {
    // Two free, plain cells of level 1.
    ASSERT_TRUE(Cell(3, 1).isEmpty);
    ASSERT_TRUE(Cell(5, 1).isEmpty);
    ASSERT_TRUE(Manager().TryCreateANewMonster(::MONSTER_TYPE::SLIME, GridPosition(3, 1), 1));
    ASSERT_TRUE(Manager().TryCreateANewMonster(::MONSTER_TYPE::SLIME, GridPosition(5, 1), 1));
    BaseMonsterController* dragged = MonsterOn(Cell(3, 1));
    BaseMonsterController* partner = MonsterOn(Cell(5, 1));
    ASSERT_NE(dragged, nullptr);
    ASSERT_NE(partner, nullptr);
    m_World.Advance(1.0f);  // both entrance flights land
    TurnTrace trace;

    // Down on the cell above the first slime: the picking hands the touch to that slime.
    const glm::vec2 from = ScreenOf(Cell(3, 2));
    const glm::vec2 to = ScreenOf(Cell(5, 1));
    Push(engine::PointerPhase::DOWN, from);
    m_World.Frame();
    EXPECT_NE(dragged->GetGameObject().transform.GetPosition(),
              Cell(3, 1).GetGameObject().transform.GetPosition())
        << "the slime is lifted towards the finger";
    constexpr int Moves = 6;
    for (int step = 1; step <= Moves; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(Moves);
        Push(engine::PointerPhase::MOVE, from + (to - from) * t);
        m_World.Frame();
        m_World.Frame();
    }
    const glm::vec3 held = dragged->GetGameObject().transform.GetPosition();
    const glm::vec3 target = Cell(5, 1).GetGameObject().transform.GetPosition();
    EXPECT_NEAR(held.x, target.x, 0.01f) << "the slime follows the finger";
    EXPECT_TRUE(Cell(5, 1).canMergeObj->ActiveSelf()) << "the twin's cell shows the merge";
    EXPECT_TRUE(trace.Names.empty()) << "nothing happens before the finger lifts";

    Push(engine::PointerPhase::UP, to);
    m_World.Frame();
    m_World.Advance(0.5f);

    BaseMonsterController* merged = MonsterOn(Cell(5, 1));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->CurrentStat.MONSTER_TYPE, ::MONSTER_TYPE::SLIME);
    EXPECT_EQ(merged->CurrentStat.Level, 2);
    EXPECT_TRUE(merged->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(Cell(3, 1).isEmpty);
    EXPECT_EQ(MonsterOn(Cell(3, 1)), nullptr);
    EXPECT_NE(merged, dragged);
    EXPECT_NE(merged, partner);
    EXPECT_FALSE(dragged->GetGameObject().ActiveSelf()) << "back in its pool";
    EXPECT_FALSE(partner->GetGameObject().ActiveSelf()) << "back in its pool";
    EXPECT_FALSE(Cell(5, 1).canMergeObj->ActiveSelf());
    ASSERT_GE(trace.Names.size(), 2u);
    EXPECT_EQ(trace.Names[0], "do_effect");
    EXPECT_EQ(trace.Names[1], "start_turn");
}

}  // namespace
