#include <gtest/gtest.h>

#include "flow/ConfigController.h"
#include "flow/Facade.h"
#include "flow/PlayerData.h"
#include "support/TestWorld.h"

namespace {

TEST(ConfigControllerTest, LoadsTheCellTableWhenItWakes) {
    TestWorld world;
    const ConfigController& config = *world.Root()->ConfigController;
    ASSERT_NE(config.GridConfig, nullptr);
    EXPECT_NE(config.GridConfig->GetGridProperty(GRID_TYPE::WET), nullptr);
}

TEST(ConfigControllerTest, RemoveAllDataEmptiesTheProfileStore) {
    TestWorld world;
    world.Root()->PlayerData->SetCoin(900);
    world.Root()->ConfigController->RemoveAllData();
    EXPECT_FALSE(world.Preferences().HasKey("Coin"));
    EXPECT_FALSE(world.Preferences().HasKey("BundleVersion"));
}

}  // namespace
