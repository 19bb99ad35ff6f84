// The boundary between two levels: closing a level stops its work and takes back every pooled
// copy still out, and a copy going back to its pool stops what it was doing.

#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "foundation/CreateController.h"
#include "foundation/LevelScope.h"
#include "foundation/ObjectPoolItem.h"

namespace {

// Counts what its routine and the tweens aimed at it got to do.
class Worker final : public engine::Component {
public:
    int Ticks = 0;
    int Calls = 0;

    engine::Routine Tick() {
        while (true) {
            co_await engine::WaitForSeconds(0.1f);
            ++Ticks;
        }
    }
};

class LevelScopeTest : public ::testing::Test {
protected:
    LevelScopeTest()
        : piece(&world.GetResources().RegisterPrefab(
              "Piece", [](engine::GameObject& o) { o.AddComponent<Worker>(); })) {
        engine::Prefab& prefab =
            world.GetResources().RegisterPrefab("CreateController", [this](engine::GameObject& o) {
                o.AddComponent<CreateController>().ListItemPool = {{"Piece", 0, piece}};
            });
        pools = world.Instantiate(prefab).GetComponent<CreateController>();
    }

    void Advance(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            world.Step(1.0f / 60.0f);
        }
    }

    engine::World world;
    engine::Weak<engine::Prefab> piece;
    CreateController* pools = nullptr;
};

TEST_F(LevelScopeTest, CloseStopsTheLevelsWorkAndTakesBackEveryCopyStillOut) {
    // The level's own work, on an object that outlives levels.
    engine::GameObject& board = world.CreateObject("Board");
    Worker& boardWorker = board.AddComponent<Worker>();
    LevelScope::Start(boardWorker, boardWorker.Tick());
    LevelScope::Keep(engine::Tweens::DelayedCall(0.5f, [&boardWorker] { ++boardWorker.Calls; }));
    // A copy out of its pool, busy with a routine and a tween of its own.
    engine::GameObject* copy = pools->GetPoolObject("Piece", true);
    ASSERT_NE(copy, nullptr);
    Worker& copyWorker = *copy->GetComponent<Worker>();
    copyWorker.StartRoutine(copyWorker.Tick());
    engine::Tweens::Move(*copy, {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&copyWorker] {
        ++copyWorker.Calls;
    });
    Advance(0.25f);
    ASSERT_GT(boardWorker.Ticks, 0);
    EXPECT_EQ(LevelScope::RunningCount(), 2u);

    LevelScope::Close();
    const int boardTicks = boardWorker.Ticks;
    const int copyTicks = copyWorker.Ticks;
    Advance(2.0f);

    EXPECT_EQ(LevelScope::RunningCount(), 0u);
    EXPECT_EQ(boardWorker.Ticks, boardTicks);
    EXPECT_EQ(boardWorker.Calls, 0) << "the level's delayed call never runs";
    EXPECT_FALSE(copy->ActiveSelf()) << "back in its pool";
    EXPECT_EQ(copyWorker.Ticks, copyTicks);
    EXPECT_EQ(copyWorker.Calls, 0) << "the copy's flight ended with its use";
    EXPECT_TRUE(board.ActiveSelf()) << "what is not pooled stays";
    // Taken again, the copy starts from its enable, with nothing of its last use running.
    EXPECT_EQ(pools->GetPoolObject("Piece", true), copy);
    EXPECT_FALSE(world.GetTweens().IsTweening(copy));
}

TEST_F(LevelScopeTest, ACopyGoingBackToItsPoolDropsItsDelayedCall) {
    engine::GameObject* copy = pools->GetPoolObject("Piece", true);
    ASSERT_NE(copy, nullptr);
    Worker& worker = *copy->GetComponent<Worker>();
    engine::Tweens::DelayedCall(0.5f, [&worker] { ++worker.Calls; }).SetRealTime().SetTarget(*copy);

    pools->Despawn(*copy);
    ASSERT_EQ(pools->GetPoolObject("Piece", true), copy) << "taken again for another use";
    Advance(1.0f);
    EXPECT_EQ(worker.Calls, 0) << "a call of its last use must not reach this one";
}

}  // namespace
