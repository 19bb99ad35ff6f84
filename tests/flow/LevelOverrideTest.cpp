/*
 * Checks that a level number put in the game manager's LevelOverride replaces the profile's level
 * for one load and is then cleared, while the profile and its store keep their own number. The
 * fixture writes a private data folder, and each test builds a world over it with a seeded current
 * level. The tests then set the override, load, and tell from the level's number and width which
 * file was played.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScratchDirectory.h"
#include "flow/Facade.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/LevelConfigJson.h"
#include "flow/PlayerData.h"
#include "flow/level/LevelConfig.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// A data folder holding the real cell table and levels 1 to 3, whose widths tell them apart.
class OverrideFixture : public ::testing::Test {
protected:
    // Indexed by level number minus one, so level 3 is 11 wide. The widths must differ, or a wrong
    // file could pass unnoticed.
    static constexpr int kWidths[] = {7, 9, 11};

    void SetUp() override {
        fs::create_directories(m_Data.Path() / "Levels");
        fs::copy_file(fs::path(SLIMEWELL_DATA_DIR) / "GridConfig.json",
                      m_Data.Path() / "GridConfig.json");
        for (int number = 1; number <= 3; ++number) {
            LevelConfig config;
            config.LevelData.Level = number;
            config.LevelData.Width = kWidths[number - 1];
            config.LevelData.WinTargetData = WinTargetData{};
            ASSERT_TRUE(LevelConfigJson::SaveFile(
                m_Data.Path() / "Levels" / (std::to_string(number) + ".json"), config));
        }
    }

    [[nodiscard]] TestWorld::Options WithProfileLevel(int level) const {
        TestWorld::Options options;
        options.DataRoot = m_Data.Path();
        // The level is captured by value because the function object outlives this call and runs
        // when a world is built from the options.
        options.SeedPreferences = [level](engine::MemoryPreferenceStore& store) {
            store.SetInt("CurrentLevel", level);
        };
        return options;
    }

    ScratchDirectory m_Data;
};

TEST_F(OverrideFixture, StartPlaysTheOverrideOnceAndTheProfileKeepsItsLevel) {
    TestWorld world(WithProfileLevel(1));
    world.Frame();
    GameManager& manager = *world.LevelManager();

    manager.LevelOverride = 3;
    manager.SetGAME_STATE(GAME_STATE::START);
    ASSERT_NE(manager.CurrentLevelData, nullptr);
    EXPECT_EQ(manager.CurrentLevelData->Level, 3);
    EXPECT_EQ(manager.CurrentLevelData->Width, 11);
    EXPECT_FALSE(manager.LevelOverride.has_value()) << "used up by the start";
    EXPECT_EQ(world.Root()->PlayerData->GetCurrentLevel(), 1);
    EXPECT_EQ(world.Preferences().GetInt("CurrentLevel", 0), 1) << "nothing stored";

    manager.SetGAME_STATE(GAME_STATE::END);
    // The first start emptied the override, so only the profile's level 1 is left to choose from.
    manager.SetGAME_STATE(GAME_STATE::START);
    ASSERT_NE(manager.CurrentLevelData, nullptr);
    EXPECT_EQ(manager.CurrentLevelData->Level, 1) << "the next start plays the profile's level";
    EXPECT_EQ(manager.CurrentLevelData->Width, 7);
}

TEST_F(OverrideFixture, MissingOverrideIsReplacedLikeAMissingProfileLevel) {
    TestWorld world(WithProfileLevel(2));
    world.Frame();
    GameManager& manager = *world.LevelManager();

    // The folder has no level 500, yet the load must succeed with one of the three that exist.
    // Which one is left open, so only the range is checked.
    manager.LevelOverride = 500;
    ASSERT_TRUE(manager.LoadLevelData());
    ASSERT_NE(manager.CurrentLevelData, nullptr);
    EXPECT_GE(manager.CurrentLevelData->Level, 1);
    EXPECT_LE(manager.CurrentLevelData->Level, 3);
    EXPECT_FALSE(manager.LevelOverride.has_value());
    EXPECT_EQ(world.Root()->PlayerData->GetCurrentLevel(), 2);
}

}  // namespace
