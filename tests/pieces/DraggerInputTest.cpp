/*
 * Plays level 1 through queued pointer events and checks that dragging one slime onto an equal one
 * merges them into a level 2 slime. Pushed input takes effect when a frame runs, so the tests
 * alternate pushes with frames and then let time pass before reading the board. Results are read
 * from the cells, the monsters and a recorder of turn events. The parameterised suite keeps one
 * finger on a slime while a second plays a scripted gesture, then completes the first drag to
 * prove that it survived.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <ostream>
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
#include "pieces/Morv_Dragger.h"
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
    // The registered delegates point at this object, so they have to be removed before it goes; a
    // later event would otherwise call into a destroyed recorder.
    ~TurnTrace() {
        EventHandler::UnregisterEvent<>(EventID::m_do_effect, DoEffectHandler());
        EventHandler::UnregisterEvent<>(EventID::m_start_turn, StartTurnHandler());
    }
    // A copy would share none of the registrations, which are bound to the original's address, yet
    // its destructor would still try to unregister.
    TurnTrace(const TurnTrace&) = delete;
    TurnTrace& operator=(const TurnTrace&) = delete;

    std::vector<std::string> Names;

private:
    // Registering and unregistering both build their delegate here, so the two calls name the same
    // method and object.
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
    // A frame runs on each side of the level start, so the tests begin on a world that has already
    // ticked with the level loaded. A fatal failure here keeps the test body from running, which
    // lets the tests rely on level 1 being current.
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

    // The second coordinate is the board's z, not a height. The result is dereferenced unchecked,
    // so the coordinates must name an existing cell.
    [[nodiscard]] GridController& Cell(int x, int z) { return *m_World.Cell(x, z); }

    [[nodiscard]] static BaseMonsterController* MonsterOn(const GridController& cell) {
        return TestWorld::MonsterOn(cell);
    }

    [[nodiscard]] glm::vec2 ScreenOf(const glm::vec3& worldPoint) {
        return m_World.ScreenOf(worldPoint);
    }
    // Projects the cell's own position, so a gesture can be written in board coordinates and still
    // arrive as screen points.
    [[nodiscard]] glm::vec2 ScreenOf(GridController& cell) {
        return ScreenOf(cell.GetGameObject().transform.GetPosition());
    }

    // Only queues the event; nothing reacts until the next frame. Tests with one finger use id 0,
    // while tests with two pass their own ids to keep the gestures apart.
    void Push(engine::PointerPhase phase, glm::vec2 at, int finger = 0) {
        World().GetInput().Push({phase, at, finger});
    }

    // Two level-1 SLIMEs on plain cells (3, 1) and (5, 1), landed.
    void PlaceTwins() {
        // A fatal assertion in a helper returns from the helper alone, not from the calling test.
        // Callers therefore check again that both monsters exist before they use them.
        ASSERT_TRUE(Cell(3, 1).isEmpty);
        ASSERT_TRUE(Cell(5, 1).isEmpty);
        ASSERT_TRUE(Manager().TryCreateANewMonster(::MONSTER_TYPE::SLIME, GridPosition(3, 1), 1));
        ASSERT_TRUE(Manager().TryCreateANewMonster(::MONSTER_TYPE::SLIME, GridPosition(5, 1), 1));
        m_World.Advance(1.0f);  // both entrance flights land
    }

    TestWorld m_World;
};

TEST_F(DraggerInputTest, DraggingASlimeFromANeighbouringCellOntoItsTwinMergesThem) {
    // Two free, plain cells of level 1.
    ASSERT_TRUE(Cell(3, 1).isEmpty);
    ASSERT_TRUE(Cell(5, 1).isEmpty);
    ASSERT_TRUE(Manager().TryCreateANewMonster(::MONSTER_TYPE::SLIME, GridPosition(3, 1), 1));
    ASSERT_TRUE(Manager().TryCreateANewMonster(::MONSTER_TYPE::SLIME, GridPosition(5, 1), 1));
    // Both pointers are kept to the end, where the merged slime is compared with them to show that
    // it is a third object.
    BaseMonsterController* dragged = MonsterOn(Cell(3, 1));
    BaseMonsterController* partner = MonsterOn(Cell(5, 1));
    ASSERT_NE(dragged, nullptr);
    ASSERT_NE(partner, nullptr);
    m_World.Advance(1.0f);  // both entrance flights land
    // Starts recording after the slimes are placed and landed, so events from the setup cannot be
    // taken for results of the drag.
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
    // Counts from 1 so that t runs from 1/6 to 1: step 3 is halfway, and step 6 lies on the target
    // point, where the finger later lifts.
    for (int step = 1; step <= Moves; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(Moves);
        Push(engine::PointerPhase::MOVE, from + (to - from) * t);
        m_World.Frame();
        // This second frame brings no new pointer event, giving the drag a further update at the
        // same finger position before the next move.
        m_World.Frame();
    }
    // Only x is compared below, because a slime lifted towards the finger need not share the
    // cell's other coordinates.
    const glm::vec3 held = dragged->GetGameObject().transform.GetPosition();
    const glm::vec3 target = Cell(5, 1).GetGameObject().transform.GetPosition();
    EXPECT_NEAR(held.x, target.x, 0.01f) << "the slime follows the finger";
    EXPECT_TRUE(Cell(5, 1).canMergeObj->ActiveSelf()) << "the twin's cell shows the merge";
    EXPECT_TRUE(trace.Names.empty()) << "nothing happens before the finger lifts";

    Push(engine::PointerPhase::UP, to);
    m_World.Frame();
    // The merge is judged only after this half second, which leaves time for what follows the
    // release to finish.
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
    // Stops the test before the indexing below could run past the end. Later events are allowed;
    // only the first two and their order matter.
    ASSERT_GE(trace.Names.size(), 2u);
    EXPECT_EQ(trace.Names[0], "do_effect");
    EXPECT_EQ(trace.Names[1], "start_turn");
}

// What a second finger does while the first holds a slime.
struct FingerStep {
    engine::PointerPhase Phase;
    // Holds board x and z, so the vector's y component is passed as the cell's z.
    glm::ivec2 Cell;  // where the second finger is
};
struct SecondFinger {
    const char* Name;
    std::vector<FingerStep> Steps;
    // Cases that leave this out get a frame after each step. With false, the whole gesture waits
    // in the queue and is handled in a single frame.
    bool FrameBetween = true;  // a frame after each step, or all of them in one frame
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// type. Failures then show the case name instead of raw bytes.
void PrintTo(const SecondFinger& secondFinger, std::ostream* out) {
    *out << secondFinger.Name;
}

class SecondFingerTest : public DraggerInputTest,
                         public testing::WithParamInterface<SecondFinger> {};

TEST_P(SecondFingerTest, NeitherMovesNorDropsNorMergesTheSlimeTheFirstHolds) {
    constexpr int First = 1;
    constexpr int Second = 2;
    using engine::PointerPhase;
    PlaceTwins();
    BaseMonsterController* held = MonsterOn(Cell(3, 1));
    BaseMonsterController* twin = MonsterOn(Cell(5, 1));
    ASSERT_NE(held, nullptr);
    ASSERT_NE(twin, nullptr);
    TurnTrace trace;

    // The first finger picks the slime up from the cell above it and holds it between the cells.
    Push(PointerPhase::DOWN, ScreenOf(Cell(3, 2)), First);
    m_World.Frame();
    Push(PointerPhase::MOVE, ScreenOf(Cell(4, 2)), First);
    m_World.Frame();
    ASSERT_TRUE(held->Morv_Dragger->dragging);
    // Both positions are taken once the first finger has come to rest, so any later difference
    // comes from the second finger.
    const glm::vec3 heldAt = held->GetGameObject().transform.GetPosition();
    const glm::vec3 twinAt = twin->GetGameObject().transform.GetPosition();

    for (const FingerStep& step : GetParam().Steps) {
        Push(step.Phase, ScreenOf(Cell(step.Cell.x, step.Cell.y)), Second);
        // Without a frame in between, the queued steps have not been handled yet and a position
        // check here would prove nothing; that case is covered by the checks after the loop.
        if (GetParam().FrameBetween) {
            m_World.Frame();
            EXPECT_EQ(held->GetGameObject().transform.GetPosition(), heldAt)
                << "the held slime stays with the first finger";
        }
    }
    m_World.Frame();
    // Waits as long as the real merge below is given, so a merge wrongly set off by the second
    // finger would have shown itself by now.
    m_World.Advance(0.5f);
    EXPECT_TRUE(trace.Names.empty()) << "nothing merged";
    EXPECT_EQ(MonsterOn(Cell(3, 1)), held);
    EXPECT_EQ(MonsterOn(Cell(5, 1)), twin);
    EXPECT_EQ(held->CurrentStat.Level, 1);
    EXPECT_EQ(twin->CurrentStat.Level, 1);
    EXPECT_TRUE(held->Morv_Dragger->dragging) << "the first finger still holds it";
    // Compared exactly, without a tolerance: the first finger has not moved, so even a small shift
    // counts as interference.
    EXPECT_EQ(held->GetGameObject().transform.GetPosition(), heldAt);
    EXPECT_FALSE(twin->Morv_Dragger->dragging) << "no second drag";
    EXPECT_EQ(twin->GetGameObject().transform.GetPosition(), twinAt);

    // The first finger carries the slime onto its twin and lifts: they merge.
    Push(PointerPhase::MOVE, ScreenOf(Cell(5, 1)), First);
    // The first finger has moved onto the twin's cell, and two frames pass before it lifts, as for
    // each move in the single-finger test.
    m_World.Frame();
    m_World.Frame();
    Push(PointerPhase::UP, ScreenOf(Cell(5, 1)), First);
    m_World.Frame();
    m_World.Advance(0.5f);
    BaseMonsterController* merged = MonsterOn(Cell(5, 1));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->CurrentStat.Level, 2);
    EXPECT_TRUE(Cell(3, 1).isEmpty);
    // The trace was still empty before this last move, so its first two entries belong to the
    // first finger's drop.
    ASSERT_GE(trace.Names.size(), 2u);
    EXPECT_EQ(trace.Names[0], "do_effect");
    EXPECT_EQ(trace.Names[1], "start_turn");
}

using engine::PointerPhase;
// Every gesture ends with UP, so the second finger is gone before the first completes its drag.
// The third case runs the merge drag backwards, from the twin on (5, 1) over (4, 1) to (3, 1), the
// cell the held slime still occupies on the board.
INSTANTIATE_TEST_SUITE_P(
    DraggerInput, SecondFingerTest,
    testing::Values(SecondFinger{"DownAndUpOnTheTwin",
                                 {{PointerPhase::DOWN, {5, 1}}, {PointerPhase::UP, {5, 1}}}},
                    SecondFinger{"DownAndUpOnTheTwinWithinOneFrame",
                                 {{PointerPhase::DOWN, {5, 1}}, {PointerPhase::UP, {5, 1}}},
                                 false},
                    SecondFinger{"FromTheTwinOntoTheHeldSlimesCell",
                                 {{PointerPhase::DOWN, {5, 1}},
                                  {PointerPhase::MOVE, {4, 1}},
                                  {PointerPhase::MOVE, {3, 1}},
                                  {PointerPhase::UP, {3, 1}}}},
                    SecondFinger{"OnTheCellTheFirstFingerTouched",
                                 {{PointerPhase::DOWN, {3, 2}},
                                  {PointerPhase::MOVE, {1, 3}},
                                  {PointerPhase::UP, {1, 3}}}},
                    SecondFinger{"OnTheHeldSlimesOwnCell",
                                 {{PointerPhase::DOWN, {3, 1}}, {PointerPhase::UP, {3, 1}}}},
                    SecondFinger{"BesideTheTwinAndAcrossTheBoard",
                                 {{PointerPhase::DOWN, {6, 2}},
                                  {PointerPhase::MOVE, {2, 4}},
                                  {PointerPhase::UP, {2, 4}}}}),
    [](const testing::TestParamInfo<SecondFinger>& param) {
        // The name becomes part of the test's name, so each must be unique and use only letters,
        // digits or underscores.
        return std::string(param.param.Name);
    });

}  // namespace
