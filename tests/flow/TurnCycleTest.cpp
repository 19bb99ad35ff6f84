/*
 * Follows a turn from a merge to the next_turn event on a real played level, by advancing world
 * time and counting recorded events. A merge publishes an effect and the start of the turn; the
 * turn ends once no effect has come for a while, and each new effect begins that quiet again. The
 * last test covers giving up, where the loss must be published before the state changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/ResultManager.h"
#include "flow/TurnCounterController.h"
#include "pieces/Morv_Dragger.h"
#include "support/PlayedLevel.h"

namespace {

using playedlevel::Board;
using playedlevel::PlayedLevel;

// A 2 x 1 board: whatever a merge on it makes aims entirely off the board.
class TurnCycleTest : public testing::Test {
protected:
    TurnCycleTest() : m_Level({Board{2, 1, {}}}) {}

    TurnCounterController& Counter() { return *m_Level.Manager().TurnCounterController; }
    int NextTurns() { return m_Level.Events().Count("next_turn"); }

    // Drags the slime on (2, 1) onto the equal one on (1, 1).
    void MergeTwoSlimes() {
        BaseMonsterController* stationary = m_Level.Place(MONSTER_TYPE::SLIME, 1, 1, 1);
        BaseMonsterController* dragged = m_Level.Place(MONSTER_TYPE::SLIME, 1, 2, 1);
        ASSERT_NE(stationary, nullptr);
        ASSERT_NE(dragged, nullptr);
        // Placing the slimes may publish events too; clearing here leaves only those of the merge.
        m_Level.Events().Entries.clear();
        Morv_Dragger& dragger = *dragged->Morv_Dragger;
        dragger.OnTouchDown();
        // The target is set by hand between touch down and touch up, so the merge does not depend
        // on the pointer moving over it.
        dragger.canMerge = true;
        dragger.CanMergeObj = stationary;
        dragger.OnTouchUp();
    }

    PlayedLevel m_Level;
};

TEST_F(TurnCycleTest, MergeThatHitsNothingEndsItsTurnSixteenWaitsLater) {
    ASSERT_EQ(Counter().CurrentTurn, 1);
    MergeTwoSlimes();
    ASSERT_EQ(m_Level.Events().Entries, (std::vector<std::string>{"do_effect", "start_turn"}));

    m_Level.World().Advance(1.55f);
    EXPECT_EQ(NextTurns(), 0) << "fifteen waits are not enough";
    m_Level.World().Advance(0.2f);
    EXPECT_EQ(NextTurns(), 1);
    EXPECT_EQ(Counter().CurrentTurn, 2);
    EXPECT_FLOAT_EQ(Counter().TimeTurning, TurnCounterController::TurnSeconds);

    // Well past another quiet, so a count still running after the turn ended would show up as a
    // second event.
    m_Level.World().Advance(3.0f);
    EXPECT_EQ(NextTurns(), 1) << "one turn, one end";
}

TEST_F(TurnCycleTest, EffectsASecondApartKeepTheTurnOpenUntilTheQuietAfterTheLast) {
    MergeTwoSlimes();
    // The effects come 1 s and 2 s after the merge. At 3.5 s the last is only 1.5 s old and the
    // turn is still open; at 3.75 s it has ended.
    for (int effect = 0; effect < 2; ++effect) {
        m_Level.World().Advance(1.0f);
        EventHandler::ExecuteEvent(EventID::m_do_effect);
    }
    m_Level.World().Advance(1.5f);
    EXPECT_EQ(NextTurns(), 0);
    m_Level.World().Advance(0.25f);
    EXPECT_EQ(NextTurns(), 1);
}

TEST_F(TurnCycleTest, SecondMoveDuringATurnRestartsTheCountWithWhatIsLeft) {
    MergeTwoSlimes();
    m_Level.World().Advance(1.0f);
    EventHandler::ExecuteEvent(EventID::m_start_turn);
    // This is 1.75 s after the merge but only 0.75 s after the second start, too short for a whole
    // new quiet.
    m_Level.World().Advance(0.75f);
    EXPECT_EQ(NextTurns(), 1) << "the quiet still counts from the merge's effect";
}

TEST_F(TurnCycleTest, EffectOutsideATurnStartsNone) {
    EventHandler::ExecuteEvent(EventID::m_do_effect);
    m_Level.World().Advance(3.0f);
    EXPECT_EQ(NextTurns(), 0);
    EXPECT_EQ(Counter().CurrentTurn, 1);
}

TEST_F(TurnCycleTest, PreparingALevelStartsTheCountAtOne) {
    MergeTwoSlimes();
    // Long enough for the merge's turn to end, so the count has really left 1 before the level is
    // started again.
    m_Level.World().Advance(2.0f);
    ASSERT_EQ(Counter().CurrentTurn, 2);
    m_Level.Start(1);
    EXPECT_EQ(Counter().CurrentTurn, 1);
}

TEST_F(TurnCycleTest, GivingUpPublishesTheLossBeforeTheLevelEnds) {
    m_Level.Manager().ResultManager->SetEndGame(END_STATE::LOSE);
    EXPECT_EQ(m_Level.Events().Count("end_game LOSE"), 1);
    // The state noted when the event arrived is still START, while the manager already reports END
    // once SetEndGame returns.
    EXPECT_EQ(m_Level.Events().StateAtEndGame, std::vector<GAME_STATE>{GAME_STATE::START});
    EXPECT_EQ(m_Level.Manager().GetGAME_STATE(), GAME_STATE::END);
    EXPECT_EQ(m_Level.World().Log().Count(engine::LogLevel::ERROR, "Win"), 0);
}

}  // namespace
