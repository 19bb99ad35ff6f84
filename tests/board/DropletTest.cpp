/*
 * Follows a droplet from the pool through its arc to its landing, and checks what the landing does
 * to the cell and to the piece on it, together with the pooled aura's lifetime. The flight tests
 * drive DropletsVFXMove directly through Init, activation and DoAction, while the cell tests start
 * from FireDroplet. Time moves in fixed 10 ms steps, and a flight lands on the 50th, so step
 * counts around that number decide whether a landing is expected. Outcomes are read from the
 * cell's grid type, the RecordingPiece hits, the CellEventLog entries and the number of active
 * pool copies.
 */
#include <glm/vec3.hpp>

#include "BoardFixture.h"
#include "board/DropletsVFXMove.h"
#include "pieces/BaseTargetController.h"
#include "pieces/SpawnerManager.h"
#include "ui/VFXMagicAura.h"

namespace {
// The length of one step. The landing counts in these tests hold for this length only.
constexpr float kTenMs = 0.01f;

class DropletTest : public BoardTest {
protected:
    // A droplet taken from the pool the way a cell takes one.
    DropletsVFXMove& TakeDroplet() {
        // The copy is taken inactive, so a test can call Init before activating it and the droplet
        // is not shown at an old position.
        engine::GameObject* object = CreateController::Instance()->GetPoolObject("Droplets", false);
        EXPECT_NE(object, nullptr);
        auto* move = object->GetComponent<DropletsVFXMove>();
        EXPECT_NE(move, nullptr);
        return *move;
    }
    void Steps(int count, float seconds = kTenMs) {
        for (int i = 0; i < count; ++i) {
            World().Step(seconds);
        }
    }
};

TEST_F(DropletTest, InitPlacesTheDropletAtTheStartAtOnce) {
    DropletsVFXMove& droplet = TakeDroplet();
    // The object is inactive and no step has run, so the position can only come from Init itself.
    // The null callback is accepted here because the flight is never started.
    droplet.Init({1.0f, 2.0f, 3.0f}, {5.0f, 0.0f, 3.0f}, nullptr);
    EXPECT_EQ(droplet.GetGameObject().transform.GetPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(droplet.startPos, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(droplet.endPos, glm::vec3(5.0f, 0.0f, 3.0f));
}

TEST_F(DropletTest, LandsOneFrameAfterTheFortyNinthStepOfTenMilliseconds) {
    DropletsVFXMove& droplet = TakeDroplet();
    int landings = 0;
    // The callback counts landings rather than setting a flag, so a second landing would show.
    droplet.Init({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, [&landings] { ++landings; });
    droplet.GetGameObject().SetActive(true);
    droplet.DoAction();

    // Each step adds 0.1 to p and the flight ends at p = 5, so 49 steps are the longest run
    // without a landing.
    Steps(49);
    EXPECT_EQ(landings, 0);
    // p = 4.9 after the 49th step: t = 0.98, just short of the end, on the way down.
    const glm::vec3 last = droplet.GetGameObject().transform.GetPosition();
    EXPECT_NEAR(last.x, 9.8f, 1e-3f);
    // Start and end are both at height 0, so y is the parabola alone: -11.5248 + 11.76, about
    // 0.235.
    EXPECT_NEAR(last.y, -12.0f * 0.98f * 0.98f + 12.0f * 0.98f, 1e-3f);

    Steps(1);
    EXPECT_EQ(landings, 1);
    // More than another full flight passes, to show that the landing is reported once and the
    // droplet does not fly again by itself.
    Steps(60);
    EXPECT_EQ(landings, 1);
}

TEST_F(DropletTest, DoActionOnAFlyingDropletRestartsTheFlight) {
    DropletsVFXMove& droplet = TakeDroplet();
    int landings = 0;
    droplet.Init({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, [&landings] { ++landings; });
    droplet.GetGameObject().SetActive(true);
    droplet.DoAction();
    Steps(30);

    // Thirty steps are already flown. Had the old flight gone on, it would land 20 steps from
    // here; a restart needs the full 50 again, and must not leave two landings.
    droplet.DoAction();
    Steps(49);
    EXPECT_EQ(landings, 0);
    Steps(1);
    EXPECT_EQ(landings, 1);
}

// The height is the straight line from start to end plus -12t² + 12t, which is 0 at both ends and
// -3 + 6 = 3 at t = 0.5. At t = 1.1 it is -14.52 + 13.2 = -1.32, so a droplet starting and ending
// at height 1 is at -0.32.
TEST_F(DropletTest, ArcRisesThreeAboveTheLineAtItsMiddle) {
    const glm::vec3 start{0.0f, 1.0f, 0.0f};
    const glm::vec3 end{4.0f, 1.0f, -8.0f};
    const struct Case {
        float T;
        glm::vec3 Expected;
    } cases[] = {{0.0f, {0.0f, 1.0f, 0.0f}},
                 {0.5f, {2.0f, 4.0f, -4.0f}},
                 {1.0f, {4.0f, 1.0f, -8.0f}},
                 // Past the end x and z stay put while the parabola keeps falling.
                 {1.1f, {4.0f, 1.0f - 12.0f * 1.21f + 12.0f * 1.1f, -8.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.T);
        const glm::vec3 point = DropletsVFXMove::ArcPoint(start, end, c.T);
        EXPECT_NEAR(point.x, c.Expected.x, 1e-4f);
        EXPECT_NEAR(point.y, c.Expected.y, 1e-4f);
        EXPECT_NEAR(point.z, c.Expected.z, 1e-4f);
    }
}

TEST_F(DropletTest, FiredDropletHitsThePieceBeforeLoweringTheCellAndGoesBack) {
    EnterStart();
    LayOut(3, 3, {Record(2, 2, ::GRID_TYPE::WET)});
    GridController& cell = *Map->GetGridById(2, 2);
    auto& shooter = PlacePiece(*Map->GetGridById(1, 1), ::MAIN_TYPE::MONSTER);
    auto& piece = PlacePiece(cell, ::MAIN_TYPE::TARGET);
    // Listening starts after the layout and the placing, so the log holds only what the droplet
    // causes.
    Events.Listen();

    cell.FireDroplet(&shooter);
    EXPECT_EQ(ActiveCopies("Droplets"), 1);
    Steps(49);
    EXPECT_TRUE(piece.Hits.empty());
    EXPECT_EQ(cell.GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::WET);

    Steps(1);
    ASSERT_EQ(piece.Hits.size(), 1u);
    EXPECT_EQ(piece.Hits[0].Source, &shooter);
    // The piece noted the cell's type when it was hit. WET here and DRY just below prove the
    // order: hit first, then lowering.
    EXPECT_EQ(piece.Hits[0].CellTypeAtHit, ::GRID_TYPE::WET);
    EXPECT_EQ(cell.GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::DRY);
    EXPECT_EQ(Events.Count("collect_grid"), 1u);
    EXPECT_EQ(ActiveCopies("Droplets"), 0);
}

TEST_F(DropletTest, LandingUsesTheCellsStateAtLandingTime) {
    LayOut(2, 2);
    GridController& cell = *Map->GetGridById(2, 2);
    auto& shooter = PlacePiece(*Map->GetGridById(1, 1), ::MAIN_TYPE::MONSTER);
    auto& first = PlacePiece(cell, ::MAIN_TYPE::TARGET);
    Events.Listen();

    // Only the shooter is passed on. The piece to hit is looked up on landing, which the swap in
    // mid-flight makes visible.
    cell.FireDroplet(&shooter);
    Steps(10);
    // The piece leaves and another takes the cell while the droplet flies.
    cell.isEmpty = true;
    // Placing the piece also replaces the cell's BaseObj and marks the cell as taken again. The 10
    // steps before and the 40 after make up one flight.
    auto& second = PlacePiece(cell, ::MAIN_TYPE::TARGET);
    Steps(40);

    EXPECT_TRUE(first.Hits.empty());
    EXPECT_EQ(second.Hits.size(), 1u);
    // Hp 0: the cell stays as it is, without any event.
    EXPECT_TRUE(Events.Entries.empty());
    EXPECT_EQ(cell.GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::NORMAL);
}

TEST_F(DropletTest, DropletOnAnEmptyCellOnlyLowersIt) {
    LayOut(2, 2, {Record(2, 1, ::GRID_TYPE::POISONED)});
    GridController& cell = *Map->GetGridById(2, 1);
    auto& shooter = PlacePiece(*Map->GetGridById(1, 1), ::MAIN_TYPE::MONSTER);

    // Both droplets leave before any step runs, so both land on the 50th. Two landings take the
    // cell two stages down, from POISONED to DRY.
    cell.FireDroplet(&shooter);
    cell.FireDroplet(&shooter);
    Steps(50);

    // Two droplets in flight towards one cell: each lowers it on landing.
    EXPECT_EQ(cell.GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::DRY);
    EXPECT_TRUE(shooter.Hits.empty());
}

class AuraTest : public BoardTest {};

TEST_F(AuraTest, ReturnsToItsPoolFiveSecondsAfterEachActivation) {
    engine::GameObject* aura = CreateController::Instance()->GetPoolObject("VFXMagicAura", false);
    ASSERT_NE(aura, nullptr);
    ASSERT_NE(aura->GetComponent<VFXMagicAura>(), nullptr);

    // The second round shows that the five seconds start afresh with each activation instead of
    // running on from the first.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        aura->SetActive(true);
        // The two advances bracket the limit: 4.9 s is just short of five, 5.05 s is just past it.
        Test().Advance(4.9f);
        EXPECT_TRUE(aura->ActiveSelf());
        Test().Advance(0.15f);
        EXPECT_FALSE(aura->ActiveSelf());
        // It went back to its pool: the next take hands out this very copy.
        EXPECT_EQ(CreateController::Instance()->GetPoolObject("VFXMagicAura", false), aura);
    }
}

TEST_F(AuraTest, CountsRealTimeWhateverTheTimeScale) {
    engine::GameObject* aura = CreateController::Instance()->GetPoolObject("VFXMagicAura", true);
    ASSERT_NE(aura, nullptr);
    // Scaled time stands still from here on, so only a timer on unscaled time can send the aura
    // back.
    World().GetTime().TimeScale = 0.0f;
    Test().Advance(5.1f);
    EXPECT_FALSE(aura->ActiveSelf());
}
TEST_F(DropletTest, LandingOnAnEmptyCellLowersItByOneHitPointWhileTheLevelIsPlayed) {
    EnterStart();
    Events.Listen();
    const struct Case {
        const char* Name;
        ::GRID_TYPE Before;
        int Hp;
        ::GRID_TYPE After;
        std::size_t Collections;
    } cases[] = {
        {"Hp 0: a plain cell stays, nothing is published", ::GRID_TYPE::NORMAL, 0,
         ::GRID_TYPE::NORMAL, 0u},
        {"Hp 1: a dry cell becomes plain", ::GRID_TYPE::DRY, 1, ::GRID_TYPE::NORMAL, 1u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Sends the previous case's board and droplets back to the pool; otherwise two boards
        // would be in play at once.
        EventHandler::ExecuteEvent(EventID::m_despawn);
        LayOut(3, 3, {Record(2, 2, c.Before)});
        GridController& cell = *Map->GetGridById(2, 2);
        // Ties the case to the loaded table, so a changed Hp value fails here and not as a
        // puzzling result further down.
        ASSERT_EQ(cell.GridData.GridProperties->Hp, c.Hp);
        auto& shooter = PlacePiece(*Map->GetGridById(1, 1), ::MAIN_TYPE::MONSTER);
        // The listener stays registered across the cases, so the log is emptied once the new board
        // is ready.
        Events.Entries.clear();

        cell.FireDroplet(&shooter);
        Steps(60);

        EXPECT_EQ(cell.GridData.GridProperties, Table().GetGridProperty(c.After));
        EXPECT_EQ(Events.Count("collect_grid"), c.Collections);
        EXPECT_EQ(Events.Count("create_new_grid"), 0u) << "a plain cell is no goal";
        EXPECT_EQ(Events.Entries.size(), c.Collections);
        if (c.Collections > 0) {
            EXPECT_EQ(Events.Entries[0].Cell, &cell);
            // The logged type is the one from before the landing, so the collection is published
            // before the cell changes.
            EXPECT_EQ(Events.Entries[0].Type, c.Before);
        }
        EXPECT_TRUE(cell.isEmpty);
        EXPECT_EQ(ActiveCopies("Droplets"), 0);
    }
}

TEST_F(DropletTest, LandingOnASmallFlameTakesALevelOffAndLeavesItsCellDry) {
    EnterStart();
    LayOut(3, 3);
    GridController& cell = *Map->GetGridById(2, 2);
    SpawnerManager& spawner = *Test().LevelManager()->SpawnerManager;
    // Starts at level 2 so that one hit leaves a level-1 flame; the cell under it is still plain,
    // which makes the later drying visible.
    BaseTargetController* flame = spawner.CreateANewTarget(::TARGET_TYPE::SMALL_FLAME, 2, {2, 2});
    ASSERT_NE(flame, nullptr);
    ASSERT_EQ(cell.GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::NORMAL);
    auto& shooter = PlacePiece(*Map->GetGridById(1, 1), ::MAIN_TYPE::MONSTER);
    Events.Listen();

    cell.FireDroplet(&shooter);
    Steps(60);

    // The cast gives null both for an empty cell and for a piece of another kind, so the assertion
    // below covers both.
    auto* lower = dynamic_cast<BaseTargetController*>(cell.BaseObj);
    ASSERT_NE(lower, nullptr);
    EXPECT_FALSE(cell.isEmpty);
    EXPECT_EQ(lower->CurrentStat, (::TargetData{::TARGET_TYPE::SMALL_FLAME, 1, false}));
    EXPECT_TRUE(lower->GetGameObject().ActiveInHierarchy());
    // The lower level is a different object put in the cell, not the old one relabelled, so a
    // pointer kept from before the hit no longer names the piece on the cell.
    EXPECT_NE(lower, flame);
    EXPECT_FALSE(flame->GetGameObject().ActiveSelf()) << "the level-2 copy went back to its pool";
    // The dying flame dried the cell; the same droplet then only used up that change, so the
    // cell is not lowered back to plain.
    EXPECT_EQ(cell.GridData.GridProperties, Table().GetGridProperty(::GRID_TYPE::DRY));
    // The flag is cleared once the droplet has used it up; if it stayed set, a later droplet could
    // be spared its lowering too.
    EXPECT_FALSE(cell.isTransformed);
    ASSERT_EQ(Events.Entries.size(), 2u);
    EXPECT_EQ(Events.Entries[0].Event, "collect_grid");
    EXPECT_EQ(Events.Entries[0].Type, ::GRID_TYPE::NORMAL);
    EXPECT_EQ(Events.Entries[1].Event, "create_new_grid");
    EXPECT_EQ(Events.Entries[1].Type, ::GRID_TYPE::DRY);
}

}  // namespace
