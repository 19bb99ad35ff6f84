/*
 * Saves small objects as JSON through JSonData and reads them back, comparing the bytes on disk,
 * the log lines and the result of each failure. Every test gets a fresh fixture with its own
 * scratch folder in place of the player's data folder, so whole-folder listings and log counts
 * start from nothing. Saving takes a bare name and places it below the data folder, reading takes
 * a complete path, and SavingPath leads from the one to the other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "foundation/persistence/JSonData.h"

namespace {

class JSonDataTest : public PersistenceTest {};

TEST_F(JSonDataTest, SavingDataWritesCompactJsonInTheConfigFileFolder) {
    const Profile profile{"Mira", 3, {4, 5}};
    ASSERT_TRUE(JSonData::SavingData("level", profile));

    const std::filesystem::path file = DataFolder() / "ConfigFile" / "level.json";
    // The keys come out in alphabetical order, Coins before Levels before Name, not in the order
    // Profile declares them.
    const std::string text = R"({"Coins":3,"Levels":[4,5],"Name":"Mira"})";
    EXPECT_EQ(AllFiles(), std::vector<std::string>{"player/ConfigFile/level.json"});
    EXPECT_EQ(ScratchDirectory::Read(file), text);

    std::vector<std::string> lines;
    for (const engine::LogEntry& entry : Log().Entries()) {
        EXPECT_EQ(entry.Level, engine::LogLevel::INFO);
        lines.push_back(entry.Message);
    }
    // The order counts too: first the JSON text itself, then the line naming the finished file.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "<color=green>" + text + "</color>",
                         "<color=green>Saving data to " + DataFolder().string() +
                             "/ConfigFile/level.json done!</color>",
                     }));
}

TEST_F(JSonDataTest, ObjectThatIsNotValidJsonTextIsNotSaved) {
    // The escape stops after FF because r is no hex digit; the byte 0xFF cannot occur in UTF-8.
    const Profile broken{"Mi\xFFra", 3, {}};  // a name that is not UTF-8

    EXPECT_FALSE(JSonData::SavingData("level", broken));
    EXPECT_TRUE(AllFiles().empty());
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "level.json: "), 1);
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::INFO, "done!"), 0);
}

TEST_F(JSonDataTest, ReadDataTakesThePathAsGiven) {
    const std::filesystem::path file =
        m_Scratch.Write("outside/levels/1.json", R"({"Volume":0.5,"Vibrate":false})");

    EXPECT_EQ(JSonData::ReadData<Settings>(file), (Settings{0.5f, false}));
    EXPECT_EQ(LogLines(), 0);
}

TEST_F(JSonDataTest, SavedFileReadsBack) {
    // Both values differ from the defaults of Settings (1.0 and true), so an object left at its
    // defaults would not pass. 0.25 is exact in binary, which lets == compare it.
    const Settings settings{0.25f, false};
    ASSERT_TRUE(JSonData::SavingData("settings", settings));
    const std::optional<std::filesystem::path> path = JSonData::SavingPath("settings");
    ASSERT_TRUE(path.has_value());

    EXPECT_EQ(JSonData::ReadData<Settings>(*path), settings);
}

TEST_F(JSonDataTest, ReadDataOfABadFileGivesNothingAndNamesIt) {
    struct Case {
        const char* Name;
        const char* Content;  // null: no file
        const char* Reason;
    };
    const Case cases[] = {
        {"no file", nullptr, "no such file"},
        {"not JSON", "{\"Volume\":", "parse_error"},
        {"not Settings", R"({"Volume":"loud","Vibrate":true})", "type_error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Log().Clear();
        const std::filesystem::path file = Outside() / "settings.json";
        // The cases share one path, so the file of the case before has to go first. Removing a
        // file that is not there is no error.
        std::filesystem::remove(file);
        if (c.Content != nullptr) {
            m_Scratch.Write("outside/settings.json", c.Content);
        }

        EXPECT_EQ(JSonData::ReadData<Settings>(file), std::nullopt);
        // With exactly one line logged, the two counts below must both speak of that same line: it
        // names the file and gives the reason.
        ASSERT_EQ(LogLines(), 1);
        EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, file.string() + ": "), 1);
        EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, c.Reason), 1);
    }
}

}  // namespace
