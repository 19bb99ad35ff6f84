/*
 * The marks that preview a merge and the confetti of a win are checked here, mostly by sending the
 * events the board listens to and then looking at its cells. A preview marks the monster's own
 * cell and the cells it would affect; ShowCanMergeObj and ListShowDamageObj remember them so that
 * the marks can be taken away later. A new preview therefore has to follow the removal of the old
 * one.
 */
#include "BoardFixture.h"

namespace {
class PreviewTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        LayOut(4, 4);
    }
    static bool Shows(const engine::GameObject* mark) { return mark->ActiveInHierarchy(); }
};

TEST_F(PreviewTest, CanMergeMarksTheMonsterAndItsNextLevelCells) {
    auto& monster = PlacePiece<ScriptedMonster>(*Map->GetGridById(2, 2), ::MAIN_TYPE::MONSTER);
    // The scripted answer names the cells to mark. (4, 2) is left out, so it must stay unmarked.
    monster.NextLevelCells = {Map->GetGridById(1, 2), Map->GetGridById(3, 2)};

    EventHandler::ExecuteEvent<BaseMonsterController*>(EventID::m_showCanMerge, &monster);

    EXPECT_EQ(Map->ShowCanMergeObj, Map->GetGridById(2, 2));
    EXPECT_TRUE(Shows(Map->GetGridById(2, 2)->canMergeObj));
    EXPECT_TRUE(Shows(Map->GetGridById(1, 2)->canDamageObj));
    EXPECT_TRUE(Shows(Map->GetGridById(3, 2)->canDamageObj));
    EXPECT_FALSE(Shows(Map->GetGridById(4, 2)->canDamageObj));
    // The board holds the monster's own list.
    EXPECT_EQ(Map->ListShowDamageObj, &monster.ToDoEffect);
}

// The two previews belong to different monsters on different cells, so marks of the first that
// were not removed would stay visible beside the second.
TEST_F(PreviewTest, CannotMergeFirstRemovesThePreviousPreview) {
    auto& a = PlacePiece<ScriptedMonster>(*Map->GetGridById(2, 2), ::MAIN_TYPE::MONSTER);
    auto& b = PlacePiece<ScriptedMonster>(*Map->GetGridById(4, 4), ::MAIN_TYPE::MONSTER);
    a.NextLevelCells = {Map->GetGridById(2, 3)};
    Map->ShowCanMerge(&a);

    EventHandler::ExecuteEvent<BaseMonsterController*>(EventID::m_show_cannnot_merge, &b);

    EXPECT_FALSE(Shows(Map->GetGridById(2, 2)->canMergeObj));
    EXPECT_FALSE(Shows(Map->GetGridById(2, 3)->canDamageObj));
    EXPECT_TRUE(Shows(Map->GetGridById(4, 4)->cannotMergeGrid));
    EXPECT_EQ(Map->ShowCanMergeObj, Map->GetGridById(4, 4));
}

TEST_F(PreviewTest, DisableHidesEveryMarkAndIsHarmlessTwice) {
    auto& a = PlacePiece<ScriptedMonster>(*Map->GetGridById(1, 1), ::MAIN_TYPE::MONSTER);
    a.NextLevelCells = {Map->GetGridById(1, 2), Map->GetGridById(2, 1)};
    Map->ShowCanMerge(&a);

    EventHandler::ExecuteEvent(EventID::m_disable_show_canmerge);
    // The second event finds the marks already hidden and must leave them so.
    EventHandler::ExecuteEvent(EventID::m_disable_show_canmerge);

    for (const GridController* cell : Map->ListGridController) {
        EXPECT_FALSE(Shows(cell->canMergeObj));
        EXPECT_FALSE(Shows(cell->canDamageObj));
        EXPECT_FALSE(Shows(cell->cannotMergeGrid));
    }
}

// Before the first preview the remembered cell is null, but the list is an empty one and not null,
// so it can be walked without a check.
TEST_F(PreviewTest, DisableBeforeAnyPreviewDoesNothing) {
    Map->DisableShowCan();
    EXPECT_EQ(Map->ShowCanMergeObj, nullptr);
    ASSERT_NE(Map->ListShowDamageObj, nullptr);
    EXPECT_TRUE(Map->ListShowDamageObj->empty());
}

TEST_F(PreviewTest, ConfettiShowsOnAWinAndHidesAtTheNextStart) {
    ASSERT_NE(Map->FXConfetti, nullptr);
    EXPECT_FALSE(Map->FXConfetti->ActiveSelf());

    // A lost game comes first, to show that the end of a game alone does not bring the confetti.
    EventHandler::ExecuteEvent<::END_STATE>(EventID::m_end_game, ::END_STATE::LOSE);
    EXPECT_FALSE(Map->FXConfetti->ActiveSelf());

    EventHandler::ExecuteEvent<::END_STATE>(EventID::m_end_game, ::END_STATE::WIN);
    EXPECT_TRUE(Map->FXConfetti->ActiveInHierarchy());

    EventHandler::ExecuteEvent(EventID::m_start_game);
    EXPECT_FALSE(Map->FXConfetti->ActiveSelf());
}
}  // namespace
