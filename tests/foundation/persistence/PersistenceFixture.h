#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/PlayerDataFolder.h"
#include "flow/ScratchDirectory.h"
#include "foundation/persistence/CheckedJson.h"
#include "support/TestWorld.h"

// A plain object saved by value.
struct Profile {
    static constexpr const char* PersistTag = "Profile";
    std::string Name;
    int Coins = 0;
    std::vector<int> Levels;
    friend bool operator==(const Profile&, const Profile&) = default;
};
PERSIST_FIELDS(Profile, Name, Coins, Levels)

// Another plain type, to read a Profile's file as.
struct Settings {
    static constexpr const char* PersistTag = "Settings";
    float Volume = 1.0f;
    bool Vibrate = true;
    friend bool operator==(const Settings&, const Settings&) = default;
};
PERSIST_FIELDS(Settings, Volume, Vibrate)

// A world object that saves its own state.
class Chest final : public engine::Component {
public:
    static constexpr const char* PersistTag = "Chest";
    int Gold = 0;
};
inline void to_json(nlohmann::json& value, const Chest& chest) {
    value = nlohmann::json{{"Gold", chest.Gold}};
}

// A world with the game's templates but none of its objects.
inline TestWorld::Options EmptyWorld() {
    TestWorld::Options options;
    options.BuildFirstWorld = false;
    return options;
}

// A scratch folder stands in for the player's data folder ("player" below it, not created
// beforehand); "outside" is a sibling for paths that must stay untouched. A world without the
// game's objects runs the save queue.
class PersistenceTest : public ::testing::Test {
protected:
    PersistenceTest() { engine::SetPlayerDataFolderOverride(DataFolder()); }
    ~PersistenceTest() override { engine::SetPlayerDataFolderOverride({}); }

    [[nodiscard]] std::filesystem::path DataFolder() const { return m_Scratch.Path() / "player"; }
    [[nodiscard]] std::filesystem::path Outside() const { return m_Scratch.Path() / "outside"; }
    [[nodiscard]] engine::LogCapture& Log() { return m_World.Log(); }
    [[nodiscard]] int LogLines() { return static_cast<int>(m_World.Log().Entries().size()); }

    // Every file below the scratch folder, relative to it, in sorted order.
    [[nodiscard]] std::vector<std::string> AllFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Scratch.Path())) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path().lexically_relative(m_Scratch.Path()).generic_string());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    ScratchDirectory m_Scratch;
    TestWorld m_World{EmptyWorld()};
};
