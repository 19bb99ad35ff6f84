#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "engine/GameDataFolder.h"

namespace {

namespace fs = std::filesystem;

// Where the game looks for its data, for a binary in <root>/bin with data folders made in the
// places each case names (relative to <root>; a folder counts only with the cell table in it).
TEST(GameDataFolderTest, BesideTheBinaryThenTheInstalledShareThenTheSourceTree) {
    struct Case {
        const char* Name;
        std::vector<std::string> DataFolders;
        std::vector<std::string> EmptyFolders;
        std::string Expected;  // relative to <root>, or "built"
    };
    const Case cases[] = {
        {"unpacked in one folder", {"bin/data", "share/slimewell/data"}, {}, "bin/data"},
        {"installed under a prefix", {"share/slimewell/data"}, {}, "share/slimewell/data"},
        {"a data folder without the cell table is not the game's",
         {"share/slimewell/data"},
         {"bin/data"},
         "share/slimewell/data"},
        {"nothing installed: the source tree's", {}, {"share/slimewell/data"}, "built"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const preferencetest::ScratchFolder scratch;
        const fs::path root = scratch.Path();
        fs::create_directories(root / "bin");
        for (const std::string& folder : c.DataFolders) {
            fs::create_directories(root / folder);
            std::ofstream(root / folder / "GridConfig.json") << "{}";
        }
        for (const std::string& folder : c.EmptyFolders) {
            fs::create_directories(root / folder);
        }
        const fs::path built = "/source/data";
        const fs::path found = engine::GameDataFolder(root / "bin" / "slimewell", built);
        EXPECT_EQ(found, c.Expected == "built" ? built : (root / c.Expected).lexically_normal());
    }
    EXPECT_EQ(engine::GameDataFolder({}, "/source/data"), fs::path("/source/data"));
}

TEST(GameDataFolderTest, TheRunningBinaryIsThisTest) {
    const fs::path self = engine::RunningExecutable();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::is_regular_file(self));
    EXPECT_EQ(self.filename(), "test_engine");
}

}  // namespace
