/*
 * Follows a board piece from its creation to its return to the pool or its destruction. The tests
 * run on a 4 x 4 board in a started level and drive pieces directly, by activation and Dead, or by
 * events such as m_end_game and m_despawn. Real targets come from the pools, mostly by way of the
 * spawner, while a recording piece built on the shared base class notes which hooks reach it.
 * Results are read back from the piece's activity, its cell's isEmpty flag and the recorder's
 * lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/CreateController.h"
#include "pieces/TargetTestFixture.h"

namespace {

// A piece of our own that records the base hooks it goes through.
class RecordingPiece final : public BaseMainController {
public:
    std::vector<const char*> Calls;
    std::vector<::END_STATE> EndStates;

    void Init() override { Calls.push_back("Init"); }
    void OnReset() override { Calls.push_back("OnReset"); }
    void EndState(::END_STATE state) override { EndStates.push_back(state); }
    void OnProcessBullet(BaseMainController* /*Obj*/) override {}
};

class TargetLifecycleTest : public TargetBoardTest {
protected:
    void SetUp() override {
        TargetBoardTest::SetUp();
        // The base has to run first: it checks the managers used here, and its despawn must fall
        // on the shipped board, not on this one.
        LayOut(4, 4);
    }
};

TEST_F(TargetLifecycleTest, CreationRunsInitOnceAndEveryActivationResets) {
    engine::GameObject& object = m_World.World().CreateObject("Piece");
    auto& piece = object.AddComponent<RecordingPiece>();
    // Adding the component to an active object has already given Init and the first OnReset, so
    // switching off and on may add only one more OnReset.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(piece.Calls, (std::vector<const char*>{"Init", "OnReset", "OnReset"}));
}

TEST_F(TargetLifecycleTest, EndOfTheLevelReachesEveryPieceActiveOrNot) {
    engine::GameObject& object = m_World.World().CreateObject("Piece");
    auto& piece = object.AddComponent<RecordingPiece>();
    // Switched off before the event goes out, so the call arrives only if the piece's subscription
    // outlives its deactivation.
    object.SetActive(false);
    EventHandler::ExecuteEvent<::END_STATE>(EventID::m_end_game, ::END_STATE::LOSE);
    EXPECT_EQ(piece.EndStates, (std::vector<::END_STATE>{::END_STATE::LOSE}));
}

TEST_F(TargetLifecycleTest, DeadReturnsThePieceToItsPoolAndFreesItsCell) {
    BaseTargetController* rock = Place(::TARGET_TYPE::ROCK, 2, 1, 1);
    ASSERT_NE(rock, nullptr);
    GridController* cell = Cell(1, 1);
    rock->Dead();
    EXPECT_FALSE(IsActive(rock));
    EXPECT_TRUE(cell->isEmpty);
    // The cell keeps pointing at its last piece, and the piece at its last cell.
    EXPECT_EQ(cell->BaseObj, rock);
    EXPECT_EQ(rock->CurrentGridController, cell);
    // Back in the pool: the next request for that template hands the same copy out.
    engine::GameObject* again = CreateController::Instance()->GetPoolObject("ROCK_2", false);
    // Addresses are compared, so a fresh copy of ROCK_2 would not pass for the returned one.
    EXPECT_EQ(again, &rock->GetGameObject());
}

TEST_F(TargetLifecycleTest, PieceWithoutACellOnlyLeavesWhenItDies) {
    // Taken straight from the pool and not through the spawner, so no cell is assigned to it.
    engine::GameObject* copy = CreateController::Instance()->GetPoolObject("ROCK_1", true);
    ASSERT_NE(copy, nullptr);
    auto* rock = copy->GetComponent<BaseTargetController>();
    ASSERT_NE(rock, nullptr);
    ASSERT_EQ(rock->CurrentGridController, nullptr);
    rock->Dead();
    EXPECT_FALSE(copy->ActiveInHierarchy());
    for (int x = 1; x <= 4; ++x) {
        for (int z = 1; z <= 4; ++z) {
            EXPECT_TRUE(Cell(x, z)->isEmpty);
        }
    }
}

TEST_F(TargetLifecycleTest, DespawnReturnsEveryPieceWithoutAnnouncingCollections) {
    std::vector<BaseTargetController*> placed = {
        Place(::TARGET_TYPE::ROCK, 3, 1, 1),
        Place(::TARGET_TYPE::SMALL_FLAME, 1, 2, 2),
        Place(::TARGET_TYPE::CARROT, 1, 3, 3),
        Place(::TARGET_TYPE::WHEAT, 2, 4, 4),
    };
    for (BaseTargetController* target : placed) {
        ASSERT_NE(target, nullptr);
    }
    // Leaving a level: the state is END when the board is cleared.
    m_World.LevelManager()->SetGAME_STATE(::GAME_STATE::END);
    // Subscribed after the pieces are placed, so anything announced by the placing stays out of
    // the log.
    TargetEventLog log;
    EventHandler::ExecuteEvent(EventID::m_despawn);
    for (BaseTargetController* target : placed) {
        EXPECT_FALSE(IsActive(target));
        EXPECT_TRUE(target->CurrentGridController->isEmpty);
    }
    // Events holds collections and newly created targets alike, so an empty list rules out both.
    EXPECT_TRUE(log.Events.empty());
    // The small flame still dries the cell it last stood on.
    EXPECT_EQ(TypeOf(placed[1]->CurrentGridController), ::GRID_TYPE::DRY);
}

TEST_F(TargetLifecycleTest, DestroyedPieceIsNotCalledByALaterDespawn) {
    engine::GameObject& doomed = m_World.World().CreateObject("Doomed");
    doomed.AddComponent<RecordingPiece>();
    engine::GameObject& survivor = m_World.World().CreateObject("Survivor");
    auto& kept = survivor.AddComponent<RecordingPiece>();
    m_World.World().Destroy(doomed);
    // The events go out a frame after Destroy; a subscription the doomed piece left behind would
    // now call an object that is gone.
    m_World.Frame();
    EventHandler::ExecuteEvent<::END_STATE>(EventID::m_end_game, ::END_STATE::WIN);
    EventHandler::ExecuteEvent(EventID::m_despawn);
    EXPECT_EQ(kept.EndStates, (std::vector<::END_STATE>{::END_STATE::WIN}));
    // The survivor never came from a pool, yet the despawn switches it off too.
    EXPECT_FALSE(survivor.ActiveInHierarchy());
}

}  // namespace
