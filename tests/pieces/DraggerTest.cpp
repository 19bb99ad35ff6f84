/*
 * Tests what a held monster does from touch down to touch up: it follows the pointer, collects
 * marks from trigger reports, and on release is deleted, merged, exploded or sent back to its
 * cell. Some tests use DragOver, where a frame moves the monster and the trigger pass delivers the
 * reports; others call OnTriggerEnter and OnTriggerExit themselves to fix which reports arrive and
 * in what order. The event trace is shared by the steps of a test, so it is cleared before a step
 * whose events are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/RecordingAudio.h"
#include "flow/Constant.h"
#include "pieces/BinController.h"
#include "pieces/SpawnerTestSupport.h"

namespace {

class DraggerTest : public SpawnerBoardTest {
protected:
    DraggerTest() {
        // The wet cell at (4, 2) makes a merge there visible on the ground: lowered one step it
        // becomes DRY, while a drop that does not merge must leave it WET.
        StartLevel(6, 6, 0, {{GridPosition(4, 2), ::GRID_TYPE::WET, ::TARGET_TYPE::NONE, 1}});
    }

    [[nodiscard]] engine::GameObject& BinObject() { return Map().BinController->GetGameObject(); }

    [[nodiscard]] static glm::vec3 Position(const BaseMonsterController& monster) {
        return monster.GetGameObject().transform.GetPosition();
    }

    // Grabs the monster and moves the pointer over `point`; the frame moves the monster and runs
    // the trigger pass.
    void DragOver(BaseMonsterController& monster, const glm::vec3& point) {
        // The grab has to come before the frame: enter reports that arrive while nothing is
        // dragged are ignored, so the trigger pass would otherwise set no marks.
        DraggerOf(monster).OnTouchDown();
        PointAt(point);
        m_World.Frame();
    }

    // Only these ids are recorded. The strings compared in the tests follow their spelling,
    // including the three n's of "show_cannnot_merge", so renaming an id means changing the
    // expectations too.
    EventTrace m_Trace{{EventID::m_showCanMerge, EventID::m_show_cannnot_merge,
                        EventID::m_disable_show_canmerge, EventID::m_do_effect,
                        EventID::m_start_turn, EventID::m_delete_monster, EventID::m_collect_grid}};
};

TEST_F(DraggerTest, GrabPlaysPickAndTheMonsterFollowsThePointerOnTheGround) {
    TestSlime& slime = Place(::MONSTER_TYPE::SLIME, 1, 2, 2);
    Morv_Dragger& dragger = DraggerOf(slime);
    // The offset is in z only, so x shows the bare pointer position and z shows the offset added
    // to it: -2.0 + 0.5 = -1.5.
    dragger.offsetPos = {0.0f, 0.0f, 0.5f};
    const auto& effects = dynamic_cast<engine::RecordingAudio&>(World().GetAudio()).Effects();
    // Counted before the grab because placing the slime may already have played something; only
    // growth after this point belongs to touch down.
    const std::size_t played = effects.size();

    dragger.OnTouchDown();
    // Fatal on failure, since back() on the next line must not be called on an empty list.
    ASSERT_GT(effects.size(), played);
    EXPECT_EQ(effects.back().Clip, "PICK");
    EXPECT_TRUE(dragger.dragging);
    // The grab stores the position of the slime's cell; this is where a drop that leads to nothing
    // puts it back.
    EXPECT_EQ(dragger.oldPosition, Constant::GridWorldPosition(2, 2));

    const glm::vec3 point{1.0f, 0.0f, -2.0f};
    PointAt(point);
    m_World.Frame();
    const glm::vec3 at = Position(slime);
    EXPECT_NEAR(at.x, point.x, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    EXPECT_NEAR(at.z, point.z + 0.5f, 1e-3f);

    dragger.OnTouchUp();
    // The pointer moves on after the release. A slime that still followed it would end up at (5,
    // 0, 3.5) instead of on its cell.
    PointAt({5.0f, 0.0f, 3.0f});
    m_World.Frame();
    EXPECT_EQ(Position(slime), Constant::GridWorldPosition(2, 2)) << "released: it stays put";
}

// A full merge from preview to result. The events are compared in two parts, hover and release,
// with the trace cleared between them, so an event raised in the wrong phase fails the test.
TEST_F(DraggerTest, DropOnAnEqualMonsterMergesIntoTheNextLevelOnThePartnersCell) {
    TestSlime& dragged = Place(::MONSTER_TYPE::SLIME, 1, 2, 2);
    TestSlime& partner = Place(::MONSTER_TYPE::SLIME, 1, 4, 2);
    m_Trace.Clear();

    DragOver(dragged, Constant::GridWorldPosition(4, 2));
    Morv_Dragger& dragger = DraggerOf(dragged);
    EXPECT_TRUE(dragger.canMerge);
    // The dragger keeps a pointer to the partner, not just a flag; the release needs to know which
    // monster to merge with.
    EXPECT_EQ(dragger.CanMergeObj, &partner);
    EXPECT_EQ(m_Trace.Names(), std::vector<std::string>{"showCanMerge"});
    EXPECT_TRUE(Cell(4, 2).canMergeObj->ActiveSelf()) << "the board marks the partner's cell";
    m_Trace.Clear();

    dragger.OnTouchUp();
    // The new monster acts, the turn starts, the partner's cell is lowered, the marks go.
    EXPECT_EQ(m_Trace.Names(), (std::vector<std::string>{"do_effect", "start_turn", "collect_grid",
                                                         "disable_show_canmerge"}));
    // Exactly one cell is reported, the partner's. The cell the dragged slime came from is freed
    // but not lowered.
    EXPECT_EQ(m_Trace.Cells(), std::vector<GridController*>{&Cell(4, 2)});
    ASSERT_NE(Cell(4, 2).BaseObj, nullptr);
    // A cell holds its occupant through a base-class pointer, so the cast also proves that a
    // monster stands there and not some other piece.
    auto* merged = dynamic_cast<BaseMonsterController*>(Cell(4, 2).BaseObj);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->CurrentStat.MONSTER_TYPE, ::MONSTER_TYPE::SLIME);
    EXPECT_EQ(merged->CurrentStat.Level, 2);
    EXPECT_TRUE(merged->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Cell(4, 2).isEmpty);
    EXPECT_EQ(Cell(4, 2).GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::DRY)
        << "the cell of the merge is lowered one step";
    EXPECT_TRUE(Cell(2, 2).isEmpty);
    EXPECT_FALSE(dragged.GetGameObject().ActiveSelf()) << "the dragged monster went to its pool";
    EXPECT_FALSE(dragger.dragging);
    // The dragged copy can be handed out again by its pool, so it must not keep a pointer to a
    // partner that is no longer on the board.
    EXPECT_EQ(dragger.CanMergeObj, nullptr);
    EXPECT_FALSE(Cell(4, 2).canMergeObj->ActiveSelf());
    // Two slimes went in and one came out: both level 1 copies left the board and the level 2 one
    // took the partner's cell.
    EXPECT_EQ(MonstersOnBoard(), 1);
}

TEST_F(DraggerTest, DropOnADifferentMonsterGoesBackToItsCell) {
    TestSlime& dragged = Place(::MONSTER_TYPE::SLIME, 1, 2, 2);
    // Same type, but level 2 against level 1: a difference in level alone is enough to refuse the
    // merge.
    TestSlime& other = Place(::MONSTER_TYPE::SLIME, 2, 4, 2);
    m_Trace.Clear();

    DragOver(dragged, Constant::GridWorldPosition(4, 2));
    Morv_Dragger& dragger = DraggerOf(dragged);
    EXPECT_EQ(m_Trace.Names(), std::vector<std::string>{"show_cannnot_merge"});
    EXPECT_FALSE(dragger.canMerge);
    EXPECT_TRUE(Cell(4, 2).cannotMergeGrid->ActiveSelf());
    m_Trace.Clear();

    dragger.OnTouchUp();
    // Only the marks are taken down. Without "start_turn" in the list, a refused drop costs the
    // player no turn.
    EXPECT_EQ(m_Trace.Names(), std::vector<std::string>{"disable_show_canmerge"});
    EXPECT_EQ(Position(dragged), Constant::GridWorldPosition(2, 2));
    EXPECT_EQ(Cell(2, 2).BaseObj, &dragged);
    EXPECT_FALSE(Cell(2, 2).isEmpty);
    EXPECT_EQ(Cell(4, 2).BaseObj, &other);
    EXPECT_TRUE(other.GetGameObject().ActiveSelf());
    EXPECT_FALSE(dragger.dragging);
    EXPECT_EQ(MonstersOnBoard(), 2);
}

TEST_F(DraggerTest, DropOnEmptyGroundGoesBackToItsCell) {
    TestSlime& dragged = Place(::MONSTER_TYPE::SLIME_TYPE3, 1, 5, 5);
    m_Trace.Clear();
    DragOver(dragged, Constant::GridWorldPosition(2, 4));
    // Makes sure the drag really moved the slime; otherwise the check for its return would pass
    // even if the release did nothing.
    ASSERT_NE(Position(dragged), Constant::GridWorldPosition(5, 5));
    DraggerOf(dragged).OnTouchUp();
    EXPECT_EQ(Position(dragged), Constant::GridWorldPosition(5, 5));
    EXPECT_EQ(m_Trace.Names(), std::vector<std::string>{"disable_show_canmerge"});
    EXPECT_FALSE(Cell(5, 5).isEmpty);
}

// Deletes three slimes one after another. The count towards the returned summon has to live
// outside the individual draggers, because each deletion is made by a different slime.
TEST_F(DraggerTest, DropInTheBinDeletesAndEveryThirdGivesASummonBack) {
    std::vector<TestSlime*> slimes;
    // Slime i of the list stands on cell (i + 1, 6); the check for the freed cell below relies on
    // this.
    for (int x = 1; x <= 3; ++x) {
        slimes.push_back(&Place(::MONSTER_TYPE::SLIME, 1, x, 6));
    }
    const glm::vec3 bin = BinObject().transform.GetPosition();
    for (std::size_t i = 0; i < slimes.size(); ++i) {
        SCOPED_TRACE("deletion " + std::to_string(i + 1));
        TestSlime& slime = *slimes[i];
        m_Trace.Clear();
        DragOver(slime, bin);
        EXPECT_TRUE(DraggerOf(slime).isRemove);
        DraggerOf(slime).OnTouchUp();
        EXPECT_EQ(m_Trace.Names(),
                  (std::vector<std::string>{"delete_monster", "disable_show_canmerge"}));
        EXPECT_FALSE(slime.GetGameObject().ActiveSelf());
        EXPECT_TRUE(Cell(static_cast<int>(i) + 1, 6).isEmpty);
        EXPECT_FALSE(DraggerOf(slime).dragging);
        EXPECT_FALSE(DraggerOf(slime).isRemove) << "a pooled copy forgets the bin";
        // The number stays 0 after the first and second deletion and becomes 1 after the third (i
        // == 2).
        EXPECT_EQ(Well().GetCurrentCreateNumber(), i == 2 ? 1 : 0);
        m_World.Frame();
    }
}

// Both marks are set at once, which leaves the choice to the release: the bin is looked at before
// the merge, so the partner keeps its cell and its level.
TEST_F(DraggerTest, BinWinsOverAMerge) {
    TestSlime& dragged = Place(::MONSTER_TYPE::SLIME, 1, 2, 2);
    TestSlime& partner = Place(::MONSTER_TYPE::SLIME, 1, 3, 2);
    Morv_Dragger& dragger = DraggerOf(dragged);
    dragger.OnTouchDown();
    // The reports are made by hand because the partner and the bin lie apart, and one pointer
    // position would not reliably touch both. The assertion below checks that the bin report did
    // not clear the merge mark.
    dragger.OnTriggerEnter(partner.GetGameObject());
    dragger.OnTriggerEnter(BinObject());
    ASSERT_TRUE(dragger.canMerge);
    m_Trace.Clear();

    dragger.OnTouchUp();
    EXPECT_EQ(m_Trace.Count("delete_monster"), 1);
    // A deletion starts no turn, unlike a merge.
    EXPECT_EQ(m_Trace.Count("start_turn"), 0);
    EXPECT_EQ(Cell(3, 2).BaseObj, &partner);
    EXPECT_EQ(partner.CurrentStat.Level, 1);
    EXPECT_TRUE(partner.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Cell(2, 2).isEmpty);
}

// There is no level above TopLevel to merge into, so the drop removes only the dragged slime and
// makes the partner grow. It still counts as a move and starts a turn.
TEST_F(DraggerTest, TopLevelMonstersExplodeInsteadOfMerging) {
    TestSlime& dragged = Place(::MONSTER_TYPE::SLIME_TYPE2, TopLevel, 2, 2);
    TestSlime& partner = Place(::MONSTER_TYPE::SLIME_TYPE2, TopLevel, 5, 3);
    // Taken after both placements, so a longer list later on can only come from the drop.
    const std::size_t created = Spawner().ListMonster.size();
    Morv_Dragger& dragger = DraggerOf(dragged);
    dragger.OnTouchDown();
    dragger.OnTriggerEnter(partner.GetGameObject());
    m_Trace.Clear();

    dragger.OnTouchUp();
    EXPECT_EQ(m_Trace.Count("start_turn"), 1);
    EXPECT_EQ(Spawner().ListMonster.size(), created) << "no monster of a higher level";
    EXPECT_FALSE(dragged.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Cell(2, 2).isEmpty);
    EXPECT_EQ(Cell(5, 3).BaseObj, &partner);
    // The growth takes time, so the scale is read only after it has had 0.7 s to finish.
    m_World.Advance(0.7f);
    EXPECT_EQ(partner.GetGameObject().transform.LocalScale, glm::vec3(4.0f))
        << "the partner is giantized";
}

// Covers the three kinds of leave report. Leaving the merge partner clears the flag, the pointer
// and the board's mark; leaving an unequal monster raises no event, so its mark stays; leaving the
// bin only resets isRemove.
TEST_F(DraggerTest, LeavingThePartnerClearsTheMergeButLeavingAnotherMonsterKeepsItsMark) {
    TestSlime& dragged = Place(::MONSTER_TYPE::SLIME, 1, 2, 2);
    TestSlime& partner = Place(::MONSTER_TYPE::SLIME, 1, 4, 4);
    TestSlime& other = Place(::MONSTER_TYPE::SLIME_TYPE4, 1, 5, 5);
    Morv_Dragger& dragger = DraggerOf(dragged);
    dragger.OnTouchDown();
    dragger.OnTriggerEnter(partner.GetGameObject());
    ASSERT_TRUE(Cell(4, 4).canMergeObj->ActiveSelf());
    m_Trace.Clear();

    dragger.OnTriggerExit(partner.GetGameObject());
    EXPECT_FALSE(dragger.canMerge);
    EXPECT_EQ(dragger.CanMergeObj, nullptr);
    EXPECT_EQ(m_Trace.Names(), std::vector<std::string>{"disable_show_canmerge"});
    EXPECT_FALSE(Cell(4, 4).canMergeObj->ActiveSelf());

    dragger.OnTriggerEnter(other.GetGameObject());
    ASSERT_TRUE(Cell(5, 5).cannotMergeGrid->ActiveSelf());
    m_Trace.Clear();
    dragger.OnTriggerExit(other.GetGameObject());
    EXPECT_TRUE(m_Trace.Names().empty());
    EXPECT_TRUE(Cell(5, 5).cannotMergeGrid->ActiveSelf()) << "kept until the next highlight";

    dragger.OnTriggerEnter(BinObject());
    EXPECT_TRUE(dragger.isRemove);
    dragger.OnTriggerExit(BinObject());
    EXPECT_FALSE(dragger.isRemove);
}

// The slime is never touched here, so dragging is false and the enter reports must change neither
// the marks nor the board.
TEST_F(DraggerTest, TriggerReportsOutsideADragAreIgnored) {
    TestSlime& slime = Place(::MONSTER_TYPE::SLIME, 1, 2, 2);
    TestSlime& partner = Place(::MONSTER_TYPE::SLIME, 1, 3, 3);
    Morv_Dragger& dragger = DraggerOf(slime);
    m_Trace.Clear();
    dragger.OnTriggerEnter(partner.GetGameObject());
    dragger.OnTriggerEnter(BinObject());
    EXPECT_FALSE(dragger.canMerge);
    EXPECT_FALSE(dragger.isRemove);
    EXPECT_TRUE(m_Trace.Names().empty());
    // EnableDrag returns the state it was asked for, so a caller can use the result directly: true
    // switches dragging on, false gives false.
    EXPECT_TRUE(dragger.EnableDrag(true));
    EXPECT_TRUE(dragger.dragging);
    EXPECT_FALSE(dragger.EnableDrag(false));
}

TEST_F(DraggerTest, TouchUpWithoutADragMovesNothing) {
    TestSlime& slime = Place(::MONSTER_TYPE::SLIME, 2, 3, 3);
    Morv_Dragger& dragger = DraggerOf(slime);
    // Left from an earlier drag elsewhere: a stray touch up must not send the slime there.
    dragger.oldPosition = Constant::GridWorldPosition(5, 5);
    // Together with the stored position of (5, 5) this gives the release two wrong things to act
    // on. Since no drag is running, it must use neither.
    dragger.isRemove = true;
    m_Trace.Clear();
    dragger.OnTouchUp();
    EXPECT_EQ(Position(slime), Constant::GridWorldPosition(3, 3));
    EXPECT_TRUE(slime.GetGameObject().ActiveSelf()) << "not thrown into the bin either";
    EXPECT_TRUE(m_Trace.Names().empty());
}

// Plants stale marks on a dragger and then makes a harmless drag. If a mark survived the grab, the
// drop would delete the slime or merge it with a twin it is nowhere near.
TEST_F(DraggerTest, MarksLeftFromAnEarlierDragDoNotDecideTheNextDrop) {
    // OverBin and OverTwin choose which stale marks are planted before the grab.
    struct Case {
        const char* Name;
        bool OverBin;
        bool OverTwin;
    };
    const Case cases[] = {
        {"left over the bin", true, false},
        {"left over a twin", false, true},
        {"left over both", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs a fresh board: cells (2, 2) and (4, 2) are used again, and exactly two
        // monsters are expected at the end.
        StartLevel(6, 6, 0, {{GridPosition(4, 2), ::GRID_TYPE::WET, ::TARGET_TYPE::NONE, 1}});
        TestSlime& slime = Place(::MONSTER_TYPE::SLIME, 1, 2, 2);
        TestSlime& twin = Place(::MONSTER_TYPE::SLIME, 1, 4, 2);
        // A reused copy whose leaves were never reported.
        Morv_Dragger& dragger = DraggerOf(slime);
        dragger.isRemove = c.OverBin;
        dragger.canMerge = c.OverTwin;
        dragger.CanMergeObj = c.OverTwin ? &twin : nullptr;
        m_Trace.Clear();

        // Picked up and dropped over an empty cell, far from the bin and the twin.
        DragOver(slime, Constant::GridWorldPosition(2, 5));
        // Checked while the slime is still held, which shows that the marks are gone before the
        // release has to decide.
        EXPECT_FALSE(dragger.isRemove);
        EXPECT_FALSE(dragger.canMerge);
        EXPECT_EQ(dragger.CanMergeObj, nullptr);
        dragger.OnTouchUp();

        EXPECT_EQ(m_Trace.Names(), std::vector<std::string>{"disable_show_canmerge"});
        EXPECT_EQ(Position(slime), Constant::GridWorldPosition(2, 2));
        EXPECT_TRUE(slime.GetGameObject().ActiveSelf());
        EXPECT_FALSE(Cell(2, 2).isEmpty);
        EXPECT_EQ(Cell(2, 2).BaseObj, &slime);
        EXPECT_EQ(Cell(4, 2).BaseObj, &twin);
        EXPECT_EQ(twin.CurrentStat.Level, 1);
        EXPECT_TRUE(twin.GetGameObject().ActiveSelf());
        // The twin's cell was not lowered, so no part of a merge ran.
        EXPECT_EQ(Cell(4, 2).GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::WET);
        EXPECT_EQ(MonstersOnBoard(), 2);
        EXPECT_EQ(Well().GetCurrentCreateNumber(), 0) << "no deletion was counted";
    }
}

// The merge goes through the usual steps but can't create its result. Both slimes must still leave
// the board and give up their cells, or the level would lose room for good.
TEST_F(DraggerTest, MergeWithoutANextLevelTemplateLeavesBothCellsFree) {
    // Two cells only, so a cell wrongly left occupied shows as a full board.
    StartLevel(2, 1, 0, {{GridPosition(2, 1), ::GRID_TYPE::WET, ::TARGET_TYPE::NONE, 1}});
    TestSlime& dragged = Place(::MONSTER_TYPE::SLIME_TYPE3, 1, 1, 1);
    TestSlime& partner = Place(::MONSTER_TYPE::SLIME_TYPE3, 1, 2, 1);
    // An authoring error: the level-2 template is not in the pool list.
    std::vector<ObjectPoolItem>& records = CreateController::Instance()->ListItemPool;
    // Edits the live pool list through the reference. Only the record of this one template goes,
    // so the creations at the end of the test still have others to draw on.
    std::erase_if(records, [](const ObjectPoolItem& record) {
        return record._name ==
               SpawnerManager::GetMonsterTemplateName(::MONSTER_TYPE::SLIME_TYPE3, 2);
    });
    m_Trace.Clear();

    DragOver(dragged, Constant::GridWorldPosition(2, 1));
    ASSERT_TRUE(DraggerOf(dragged).canMerge);
    m_Trace.Clear();
    DraggerOf(dragged).OnTouchUp();

    EXPECT_EQ(Log().Count(engine::LogLevel::ERROR, "Khong load dc: SLIME_TYPE3_2"), 1);
    // The usual merge sequence without "do_effect": there is no new monster to act, but the turn
    // starts and the cell is lowered all the same.
    EXPECT_EQ(m_Trace.Names(),
              (std::vector<std::string>{"start_turn", "collect_grid", "disable_show_canmerge"}));
    EXPECT_EQ(Cell(2, 1).GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::DRY)
        << "the drop still lowers the cell of the merge";
    EXPECT_FALSE(dragged.GetGameObject().ActiveSelf());
    EXPECT_FALSE(partner.GetGameObject().ActiveSelf());
    // The first element names std::pair so that the list's type can be deduced; the second is
    // converted to that type.
    for (const auto& [x, name] : {std::pair{1, "dragged monster's cell"}, {2, "partner's cell"}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Cell(x, 1).isEmpty);
        EXPECT_EQ(Cell(x, 1).BaseObj, nullptr);
    }
    EXPECT_EQ(MonstersOnBoard(), 0);
    EXPECT_FALSE(Map().IsFullGrid());

    // Both cells take new monsters again.
    EXPECT_TRUE(Manager().TryCreateANewRandomMonster(1));
    EXPECT_TRUE(Manager().TryCreateANewRandomMonster(1));
    // The second creation needs the last free cell of this two-cell board, so a cell still marked
    // as occupied would show up here as an error.
    EXPECT_EQ(Log().Count(engine::LogLevel::ERROR, "Full Grid"), 0);
    EXPECT_EQ(MonstersOnBoard(), 2);
}

}  // namespace
