/*
 * Follows the game's root object through its first moments: what exists once it has woken, what
 * its start adds, and how it passes vibration on. Building a TestWorld wakes the root, while
 * starting waits for the first frame. A test can therefore change the world between the two steps.
 */
#include <gtest/gtest.h>

#include "engine/IHaptics.h"
#include "flow/Facade.h"
#include "flow/PlayerData.h"
#include "foundation/CreateController.h"
#include "foundation/ObjectPooling.h"
#include "support/TestWorld.h"

namespace {

using engine::LogLevel;

TEST(FacadeTest, WakingCapsTheFrameRateAndCreatesTheProfile) {
    TestWorld world;
    EXPECT_EQ(world.World().GetTime().TargetFrameRate, 60);
    ASSERT_NE(world.Root()->PlayerData, nullptr);
    EXPECT_EQ(world.Root()->PlayerData->GetGameObject().GetName(), "PlayerData");
    EXPECT_EQ(Facade::Instance(), world.Root());
}

TEST(FacadeTest, StartingCopiesThePoolTemplatesOnce) {
    TestWorld world;
    EXPECT_EQ(world.World().FindObjectOfType<CreateController>(), nullptr)
        << "not before the root starts";
    world.Frame();
    // The second frame shows that starting happens once; a repeated start would leave two copies
    // of each template.
    world.Frame();
    EXPECT_EQ(world.World().FindObjectsOfType<CreateController>().size(), 1u);
    EXPECT_EQ(world.World().FindObjectsOfType<ObjectPooling>().size(), 1u);
    EXPECT_EQ(world.Log().CountContaining(LogLevel::WARNING, "No instance of"), 0);
}

TEST(FacadeTest, MissingPoolTemplateIsReportedAndTheRestStillStarts) {
    TestWorld world;
    // Must come before the first frame, since the templates are copied when the root starts.
    world.World().GetResources().RemovePrefab("CreateController");
    world.Frame();
    EXPECT_EQ(world.Log().Count(LogLevel::ERROR, "Khong load dc: CreateController"), 1);
    EXPECT_EQ(world.World().FindObjectsOfType<ObjectPooling>().size(), 1u);
}

TEST(FacadeTest, VibratesOnlyWhenThePlayerWantsIt) {
    TestWorld world;
    // The cast is unchecked, so it holds only as long as the test world installs a
    // RecordingHaptics.
    auto& haptics = static_cast<engine::RecordingHaptics&>(world.World().GetHaptics());
    world.Root()->Vibrate();
    EXPECT_EQ(haptics.Vibrations(), 1);
    // Values other than 0 also count as off, here 2 and -1. The total must stay at the one
    // vibration made before the loop.
    for (int off : {0, 2, -1}) {
        world.Root()->PlayerData->SetVibrateState(off);
        world.Root()->Vibrate();
    }
    EXPECT_EQ(haptics.Vibrations(), 1);
}

}  // namespace
