/*
 * Checks the explosion that sends one droplet to each cell of the board in shuffled order, 80 ms
 * apart. The fixture lays out 36 WET cells and keeps the original order, so that landings can be
 * matched by count, cell, time and sequence through the event log. The board's own list is
 * shuffled when an explosion begins and then serves as the firing order. Explode wraps this with
 * the start-of-turn event, the aura and the monster's growth.
 */
#include <algorithm>
#include <cmath>
#include <glm/vec3.hpp>
#include <set>

#include "BoardFixture.h"

namespace {
class ExplosionTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        EnterStart();
        // Every cell WET, so every landing reports one collection.
        std::vector<MapTargetData> records;
        for (int x = 1; x <= 6; ++x) {
            for (int z = 1; z <= 6; ++z) {
                records.push_back(Record(x, z, ::GRID_TYPE::WET));
            }
        }
        LayOut(6, 6, records);
        // A copy, because an explosion reorders the board's own list in place.
        m_Layout = Map->ListGridController;
        Events.Listen();
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            World().Step(0.01f);
        }
    }

public:
    // Public because the tests are derived classes: C++ does not let them form a pointer to a
    // protected member through the base class name. It counts active droplets at the moment of the
    // event, which shows what had been fired by then.
    void OnStartTurn() {
        ++StartTurns;
        DropletsAtStartTurn = ActiveCopies("Droplets");
    }

protected:
    std::vector<GridController*> m_Layout;
    int StartTurns = 0;
    // Minus one means the event never came, which zero droplets could not tell apart.
    int DropletsAtStartTurn = -1;
};

TEST_F(ExplosionTest, OneDropletPerCellEightyMillisecondsApartInShuffledOrder) {
    auto& source = PlacePiece(*Map->GetGridById(3, 3), ::MAIN_TYPE::MONSTER);
    Map->BeginExplosionRoutine(&source);
    // The first droplet leaves at once.
    EXPECT_EQ(ActiveCopies("Droplets"), 1);
    Steps(8);
    EXPECT_EQ(ActiveCopies("Droplets"), 2);

    // The last droplet leaves after 35 x 0.08 = 2.8 s and flies for 0.5 s, so all have landed
    // after about 330 steps.
    Steps(400);
    ASSERT_EQ(Events.Count("collect_grid"), 36u);
    std::set<GridController*> hit;
    std::vector<GridController*> landingOrder;
    for (const CellEventLog::Entry& entry : Events.Entries) {
        // The log also records newly created cells, so collections are picked out before order and
        // times are compared.
        if (entry.Event == "collect_grid") {
            hit.insert(entry.Cell);
            landingOrder.push_back(entry.Cell);
        }
    }
    EXPECT_EQ(hit.size(), 36u);  // each cell exactly once
    // Landings follow the firing order, which is the shuffled list the board keeps.
    EXPECT_EQ(landingOrder, Map->ListGridController);
    EXPECT_NE(Map->ListGridController, m_Layout);
    std::vector<double> times;
    for (const CellEventLog::Entry& entry : Events.Entries) {
        if (entry.Event == "collect_grid") {
            times.push_back(entry.GameTime);
        }
    }
    for (std::size_t i = 1; i < times.size(); ++i) {
        SCOPED_TRACE(i);
        // Firing and landing happen on whole 10 ms steps, so a gap may be off by one step; the
        // extra 0.0001 covers rounding.
        EXPECT_NEAR(times[i] - times[i - 1], 0.08, 0.0101);
    }
    // Lookups are by position, whatever the order.
    for (GridController* cell : m_Layout) {
        EXPECT_EQ(Map->GetGridById(cell->GridData.GridPosition), cell);
    }
}

TEST_F(ExplosionTest, OrderDiffersBetweenExplosions) {
    auto& source = PlacePiece(*Map->GetGridById(3, 3), ::MAIN_TYPE::MONSTER);
    Map->BeginExplosionRoutine(&source);
    // Copied straight after the call, with no step in between: the shuffle is done before the
    // routine returns.
    const std::vector<GridController*> first = Map->ListGridController;
    Map->BeginExplosionRoutine(&source);
    EXPECT_NE(Map->ListGridController, first);
    std::vector<GridController*> sortedFirst = first;
    std::vector<GridController*> sortedSecond = Map->ListGridController;
    // Sorting by address removes the order, so equality means that the same cells are there, none
    // lost or doubled.
    std::sort(sortedFirst.begin(), sortedFirst.end());
    std::sort(sortedSecond.begin(), sortedSecond.end());
    EXPECT_EQ(sortedFirst, sortedSecond);
}

TEST_F(ExplosionTest, ExplodeGrowsTheMonsterShowsTheAuraAndStartsTheTurnFirst) {
    GridController& cell = *Map->GetGridById(4, 2);
    auto& monster = PlacePiece<ScriptedMonster>(cell, ::MAIN_TYPE::MONSTER);
    EventHandler::RegisterEvent<>(
        EventID::m_start_turn, engine::Delegate<void()>::Bind<&ExplosionTest::OnStartTurn>(this));

    Map->Explode(&monster);

    EXPECT_EQ(StartTurns, 1);
    // No droplet was active when the turn started, yet one is by the time Explode returns, so the
    // event comes before the firing.
    EXPECT_EQ(DropletsAtStartTurn, 0);
    EXPECT_EQ(ActiveCopies("Droplets"), 1);
    ASSERT_EQ(ActiveCopies("VFXMagicAura"), 1);
    engine::GameObject* auraPool = World().Find("VFXMagicAura_pool");
    ASSERT_NE(auraPool, nullptr);
    glm::vec3 auraPosition{0.0f};
    for (engine::GameObject* aura : auraPool->GetChildren()) {
        if (aura->ActiveSelf()) {
            auraPosition = aura->transform.GetPosition();
        }
    }
    const glm::vec3 cellPosition = cell.GetGameObject().transform.GetPosition();
    EXPECT_NEAR(auraPosition.x, cellPosition.x, 1e-4f);
    EXPECT_NEAR(auraPosition.y, 3.0f, 1e-4f);
    EXPECT_NEAR(auraPosition.z, cellPosition.z, 1e-4f);

    Test().Advance(1.0f);
    EXPECT_NEAR(monster.GetGameObject().transform.LocalScale.x, 4.0f, 1e-3f);
    // Six seconds in all, past both the last landing at about 3.3 s and the aura's five seconds.
    Test().Advance(5.0f);
    EXPECT_EQ(Events.Count("collect_grid"), 36u);
    EXPECT_EQ(ActiveCopies("VFXMagicAura"), 0);
    EXPECT_EQ(StartTurns, 1);
}

TEST_F(ExplosionTest, KeepsFiringAfterTheLevelEnds) {
    auto& source = PlacePiece(*Map->GetGridById(1, 1), ::MAIN_TYPE::MONSTER);
    Map->BeginExplosionRoutine(&source);
    // After one second only droplets fired in the first half second have landed, about seven, so
    // most are still to come when the level ends.
    Steps(100);
    Test().LevelManager()->SetGAME_STATE(::GAME_STATE::END);
    const std::size_t reported = Events.Count("collect_grid");
    EXPECT_LT(reported, 36u);
    Steps(400);
    // After END the landings still lower cells but no longer publish. With one droplet per cell,
    // each WET cell must end exactly one stage down, at DRY.
    EXPECT_EQ(Events.Count("collect_grid"), reported);
    for (const GridController* cell : m_Layout) {
        EXPECT_EQ(cell->GridData.GridProperties->GRID_TYPE, ::GRID_TYPE::DRY);
    }
}
}  // namespace
