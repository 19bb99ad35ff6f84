/*
 * Runs the configuration controller inside a full test world, from loading the cell table to
 * wiping the stored profile. The controller is reached through the world's root object, and a
 * table that cannot be read leaves its GridConfig null while the game goes on. Failures are judged
 * by the exact number of errors in the world's log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScratchDirectory.h"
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

TEST(ConfigControllerTest, ACellTableNestedTooDeepIsRefusedAndTheGameStillStarts) {
    namespace fs = std::filesystem;
    // Declared before the world, so the directory is removed only after the world that reads from
    // it.
    const ScratchDirectory data;
    // The scratch directory replaces the whole data root, so the levels must be copied in for
    // level 1 to start.
    fs::copy(fs::path(SLIMEWELL_DATA_DIR) / "Levels", data.Path() / "Levels");
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const fs::path table =
        data.Write("GridConfig.json", R"({"Notes": )" + deep + R"(, "ListGridData": []})");
    TestWorld::Options options;
    options.DataRoot = data.Path();

    TestWorld world(options);
    world.Advance(1.0f);
    world.StartLevel(1);
    world.Advance(1.0f);

    // The table is still null after a level has started, and each error is counted once, so play
    // neither reloads the file nor repeats the report.
    EXPECT_EQ(world.Root()->ConfigController->GridConfig, nullptr);
    EXPECT_EQ(world.Log().Count(engine::LogLevel::ERROR,
                                table.generic_string() + ": nested deeper than 64 levels"),
              1);
    EXPECT_EQ(
        world.Log().CountContaining(engine::LogLevel::ERROR,
                                    "The cell type table GridConfig.json could not be loaded"),
        1);
}

TEST(ConfigControllerTest, RemoveAllDataEmptiesTheProfileStore) {
    TestWorld world;
    world.Root()->PlayerData->SetCoin(900);
    world.Root()->ConfigController->RemoveAllData();
    EXPECT_FALSE(world.Preferences().HasKey("Coin"));
    EXPECT_FALSE(world.Preferences().HasKey("BundleVersion"));
}

}  // namespace
