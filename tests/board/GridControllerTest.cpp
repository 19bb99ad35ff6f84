/*
 * A single cell is followed through its life here: its type is lowered or replaced, its surface
 * and preview marks change, and it goes back to the pool and is laid out again. Most tests use the
 * centre of a 3 x 3 board. Type changes report a collected cell only in the START state, so tests
 * that expect those events call EnterStart first, and they listen only after the layout because
 * special cells announce themselves while being laid out. The isTransformed mark ties the calls
 * together: TransformByType sets it, and the next droplet of a monster is spent on clearing it.
 */
#include <array>
#include <glm/vec2.hpp>

#include "BoardFixture.h"
#include "board/GridController.h"
#include "engine/GroundQuad.h"
#include "engine/Sprite.h"
#include "foundation/EnumUtil.h"

namespace {
class GridControllerTest : public BoardTest {
protected:
    // A 3 x 3 board whose centre cell has `type`.
    GridController& CentreOf(::GRID_TYPE type) {
        // Only the centre gets a record, so the eight cells around it are NORMAL.
        LayOut(3, 3, {Record(2, 2, type)});
        return *Map->GetGridById(2, 2);
    }
};

// Each step goes down one type and reports the type that was left before the type that was
// reached. Properties are compared by address, because a changed cell must point at the table's
// shared entry.
TEST_F(GridControllerTest, DowngradeWalksPoisonedWetDryNormalReportingEachStep) {
    EnterStart();
    GridController& cell = CentreOf(::GRID_TYPE::POISONED);
    Events.Listen();

    const struct Step {
        ::GRID_TYPE Before;
        ::GRID_TYPE After;
    } steps[] = {{::GRID_TYPE::POISONED, ::GRID_TYPE::WET},
                 {::GRID_TYPE::WET, ::GRID_TYPE::DRY},
                 {::GRID_TYPE::DRY, ::GRID_TYPE::NORMAL}};
    for (const Step& step : steps) {
        SCOPED_TRACE(EnumUtil::ToName(step.Before));
        // Cleared for each step, so that index 0 is the first event of this step and not of an
        // earlier one.
        Events.Entries.clear();
        cell.Downgrade();
        EXPECT_EQ(cell.GridData.GridProperties, Table().GetGridProperty(step.After));
        // Stops the test here if nothing was reported, since the next lines read the first entry.
        ASSERT_GE(Events.Entries.size(), 1u);
        EXPECT_EQ(Events.Entries[0].Event, "collect_grid");
        EXPECT_EQ(Events.Entries[0].Type, step.Before);
        EXPECT_EQ(Events.Count("collect_grid"), 1u);
        // A new goal cell only while the cell is still special.
        const bool special = step.After != ::GRID_TYPE::NORMAL;
        EXPECT_EQ(Events.Count("create_new_grid"), special ? 1u : 0u);
        if (special) {
            EXPECT_EQ(Events.Entries[1].Type, step.After);
        }
    }

    Events.Entries.clear();
    // NORMAL is the lowest type: a fourth call changes nothing and reports nothing.
    cell.Downgrade();
    EXPECT_TRUE(Events.Entries.empty());
    EXPECT_EQ(cell.GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::NORMAL);
}

// The type still goes from WET to DRY and then to POISONED; only the collection report depends on
// the state.
TEST_F(GridControllerTest, OutsideStartCellsStillChangeButReportNoCollection) {
    GridController& cell = CentreOf(::GRID_TYPE::WET);
    Events.Listen();
    // Guards the premise, as a fixture that began in START would make the count below mean
    // something else.
    ASSERT_NE(Test().LevelManager()->GetGAME_STATE(), ::GAME_STATE::START);

    cell.Downgrade();
    cell.TransformByType(::GRID_TYPE::POISONED);

    EXPECT_EQ(Events.Count("collect_grid"), 0u);
    EXPECT_EQ(cell.GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::POISONED);
}

// Unlike Downgrade, which is silent on a NORMAL cell, a transform reports even NORMAL as collected
// before it announces the new type.
TEST_F(GridControllerTest, TransformByTypeReportsOldAndNewTypeAndMarksTheCell) {
    EnterStart();
    GridController& cell = CentreOf(::GRID_TYPE::NORMAL);
    Events.Listen();

    cell.TransformByType(::GRID_TYPE::DRY);

    EXPECT_TRUE(cell.isTransformed);
    EXPECT_EQ(cell.GridData.GridProperties, Table().GetGridProperty(::GRID_TYPE::DRY));
    ASSERT_EQ(Events.Entries.size(), 2u);
    EXPECT_EQ(Events.Entries[0].Event, "collect_grid");
    EXPECT_EQ(Events.Entries[0].Type, ::GRID_TYPE::NORMAL);
    EXPECT_EQ(Events.Entries[1].Event, "create_new_grid");
    EXPECT_EQ(Events.Entries[1].Type, ::GRID_TYPE::DRY);
}

// The mark protects a cell from one monster droplet. The WET cell stays WET at the first, which
// clears the mark, and drops to DRY at the second.
TEST_F(GridControllerTest, DropletAfterATransformOnlyClearsTheMark) {
    GridController& cell = CentreOf(::GRID_TYPE::NORMAL);
    auto& monster = PlacePiece(*Map->GetGridById(1, 1), ::MAIN_TYPE::MONSTER);
    auto& target = PlacePiece(*Map->GetGridById(3, 3), ::MAIN_TYPE::TARGET);
    cell.TransformByType(::GRID_TYPE::WET);

    // A target's droplet neither lowers the cell nor uses up the mark.
    cell.CheckDoEffectGrid(&target);
    EXPECT_TRUE(cell.isTransformed);
    EXPECT_EQ(cell.GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::WET);

    cell.CheckDoEffectGrid(&monster);
    EXPECT_FALSE(cell.isTransformed);
    EXPECT_EQ(cell.GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::WET);

    cell.CheckDoEffectGrid(&monster);
    EXPECT_EQ(cell.GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::DRY);

    // The dragger's merge lowers the cell whatever the mark says.
    cell.TransformByType(::GRID_TYPE::WET);
    cell.Downgrade();
    EXPECT_EQ(cell.GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::DRY);
    // Downgrade neither reads nor clears the mark, so it is still there for the next monster
    // droplet to use up.
    EXPECT_TRUE(cell.isTransformed);
}

// Sprites can share a texture page, so the texture alone would not tell two types apart; offset
// and scale choose the part of the page that is shown. The cell starts as WET, so the first round
// also covers a transform to the type it already has.
TEST_F(GridControllerTest, SurfaceShowsExactlyTheSpriteOfTheType) {
    GridController& cell = CentreOf(::GRID_TYPE::WET);
    for (::GRID_TYPE type : {::GRID_TYPE::WET, ::GRID_TYPE::DRY, ::GRID_TYPE::POISONED}) {
        SCOPED_TRACE(EnumUtil::ToName(type));
        cell.TransformByType(type);
        const engine::Sprite* sprite = Test().Root()->GetSpriteGameplay(EnumUtil::ToName(type));
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(cell.MeshRenderer, nullptr);
        EXPECT_EQ(cell.MeshRenderer->GetTexture(), sprite->GetTexture());
        EXPECT_EQ(cell.MeshRenderer->TextureOffset, sprite->UvMin());
        EXPECT_EQ(cell.MeshRenderer->TextureScale, sprite->UvSize());
    }
}

TEST_F(GridControllerTest, UvHelpersTakeTheLowestCornerAndTheSize) {
    const std::array<glm::vec2, 4> uv{glm::vec2(0.25f, 0.75f), glm::vec2(0.5f, 0.75f),
                                      glm::vec2(0.25f, 0.5f), glm::vec2(0.5f, 0.5f)};
    EXPECT_EQ(GridController::UVToOffset(uv), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(GridController::UVToScale(uv), glm::vec2(0.25f, 0.25f));
}

// On an empty cell only NORMAL is clear. Once a piece stands there the type no longer matters: a
// monster makes even a WET cell clear, and a target blocks even a NORMAL one.
TEST_F(GridControllerTest, IsClearDependsOnTypeWhenEmptyAndOnThePieceOtherwise) {
    LayOut(2, 2, {Record(1, 2, ::GRID_TYPE::WET), Record(2, 2, ::GRID_TYPE::WET)});
    GridController& emptyNormal = *Map->GetGridById(1, 1);
    GridController& emptyWet = *Map->GetGridById(1, 2);
    GridController& monsterOnWet = *Map->GetGridById(2, 2);
    GridController& targetOnNormal = *Map->GetGridById(2, 1);
    PlacePiece(monsterOnWet, ::MAIN_TYPE::MONSTER);
    PlacePiece(targetOnNormal, ::MAIN_TYPE::TARGET);

    EXPECT_TRUE(emptyNormal.isClear());
    EXPECT_FALSE(emptyWet.isClear());
    EXPECT_TRUE(monsterOnWet.isClear());
    EXPECT_FALSE(targetOnNormal.isClear());
}

// Shown marks are checked through the hierarchy, since a mark under an inactive parent would not
// be seen, while hidden ones are checked on their own flag. DisableShowCan has to hide whichever
// mark is up, so one call is enough for all three.
TEST_F(GridControllerTest, MarksShowOneAtATimeAndHideTogether) {
    GridController& cell = CentreOf(::GRID_TYPE::NORMAL);
    ASSERT_NE(cell.canMergeObj, nullptr);
    ASSERT_NE(cell.canDamageObj, nullptr);
    ASSERT_NE(cell.cannotMergeGrid, nullptr);
    EXPECT_FALSE(cell.canMergeObj->ActiveSelf());
    EXPECT_FALSE(cell.canDamageObj->ActiveSelf());
    EXPECT_FALSE(cell.cannotMergeGrid->ActiveSelf());

    cell.ShowCanMerge();
    EXPECT_TRUE(cell.canMergeObj->ActiveInHierarchy());
    cell.ShowCanDamage();
    EXPECT_TRUE(cell.canDamageObj->ActiveInHierarchy());
    cell.ShowCannotMergeGrid();
    EXPECT_TRUE(cell.cannotMergeGrid->ActiveInHierarchy());

    cell.DisableShowCan();
    EXPECT_FALSE(cell.canMergeObj->ActiveSelf());
    EXPECT_FALSE(cell.canDamageObj->ActiveSelf());
    EXPECT_FALSE(cell.cannotMergeGrid->ActiveSelf());
}

// The cell is only switched off and not destroyed, which is why the reference can still be read
// after Dead.
TEST_F(GridControllerTest, DeadEmptiesTheCellAndReturnsItToThePool) {
    GridController& cell = CentreOf(::GRID_TYPE::NORMAL);
    PlacePiece(cell, ::MAIN_TYPE::MONSTER);

    cell.Dead();

    EXPECT_TRUE(cell.isEmpty);
    EXPECT_EQ(cell.BaseObj, nullptr);
    EXPECT_FALSE(cell.GetGameObject().ActiveSelf());
}

TEST_F(GridControllerTest, CellLaidOutAgainStartsCleanAndTheFirstDropletLowersIt) {
    // A cell left transformed (a small flame died on it as its level was left), marked by the
    // preview and occupied, back in its pool.
    GridController& cell = CentreOf(::GRID_TYPE::NORMAL);
    auto& monster = PlacePiece(*Map->GetGridById(1, 1), ::MAIN_TYPE::MONSTER);
    PlacePiece(cell, ::MAIN_TYPE::TARGET);
    cell.TransformByType(::GRID_TYPE::DRY);
    cell.ShowCanDamage();
    cell.GetGameObject().SetActive(false);

    GridData wet;
    wet.GridProperties = Table().GetGridProperty(::GRID_TYPE::WET);
    // Init has to wipe whatever the earlier use left behind, because switching the object off
    // cleared none of it by contract of this test.
    cell.Init(wet, {1.0f, 0.0f, 2.0f});

    EXPECT_FALSE(cell.isTransformed);
    EXPECT_TRUE(cell.isEmpty);
    EXPECT_EQ(cell.BaseObj, nullptr);
    EXPECT_FALSE(cell.canDamageObj->ActiveSelf());
    // The droplet takes WET down to DRY at once. Had the old mark survived, it would only have
    // cleared the mark and the cell would still be WET.
    cell.CheckDoEffectGrid(&monster);
    EXPECT_EQ(cell.GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::DRY)
        << "the first droplet of the new board lowers the cell";
}
}  // namespace
