/*
 * Sets XDG_DATA_HOME and HOME to chosen values and checks which folder engine::PlayerDataFolder
 * derives from them, then checks that an override goes before both. The environment and the
 * override belong to the whole process, so the fixture saves the two variables before each test
 * and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/PlayerDataFolder.h"

namespace {

namespace fs = std::filesystem;

// Where the player's files go.

class PlayerDataFolderTest : public testing::Test {
protected:
    void SetUp() override {
        Save("XDG_DATA_HOME", m_Xdg);
        Save("HOME", m_Home);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", m_Xdg);
        Restore("HOME", m_Home);
        // An empty path clears the override, so it cannot leak into the next test.
        engine::SetPlayerDataFolderOverride({});
    }

    // Null removes the variable while "" sets it to an empty value; the cases need both, as the
    // two states differ to getenv.
    static void Set(const char* name, const char* value) {
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }

private:
    static void Save(const char* name, std::optional<std::string>& slot) {
        const char* value = std::getenv(name);
        // Copied into a string because a later setenv or unsetenv may invalidate the pointer
        // getenv returned.
        slot = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        Set(name, slot ? slot->c_str() : nullptr);
    }

    // No value means the variable was not set, so Restore unsets it again instead of leaving it
    // empty.
    std::optional<std::string> m_Xdg;
    std::optional<std::string> m_Home;
};

TEST_F(PlayerDataFolderTest, FollowsTheEnvironment) {
    struct Case {
        const char* Name;
        const char* Xdg;
        const char* Home;
        fs::path Expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME wins", "/data/xdg", "/home/ann", "/data/xdg/slimewell"},
        {"HOME when XDG_DATA_HOME is unset", nullptr, "/home/ann",
         "/home/ann/.local/share/slimewell"},
        {"HOME when XDG_DATA_HOME is empty", "", "/home/ann", "/home/ann/.local/share/slimewell"},
        {"relative XDG_DATA_HOME is ignored", "rel/xdg", "/home/ann",
         "/home/ann/.local/share/slimewell"},
        {"current directory without HOME", nullptr, nullptr, "./slimewell-data"},
        {"current directory with an empty HOME", "relative", "", "./slimewell-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both variables are set or unset for every case, so nothing carries over from the one
        // before.
        Set("XDG_DATA_HOME", c.Xdg);
        Set("HOME", c.Home);
        EXPECT_EQ(engine::PlayerDataFolder(), c.Expected);
    }
}

TEST_F(PlayerDataFolderTest, OverrideWinsUntilCleared) {
    Set("XDG_DATA_HOME", "/data/xdg");
    engine::SetPlayerDataFolderOverride("/tmp/profile");
    // The override is returned as given, with no "slimewell" folder appended.
    EXPECT_EQ(engine::PlayerDataFolder(), fs::path("/tmp/profile"));

    engine::SetPlayerDataFolderOverride({});
    EXPECT_EQ(engine::PlayerDataFolder(), fs::path("/data/xdg/slimewell"));
}

}  // namespace
