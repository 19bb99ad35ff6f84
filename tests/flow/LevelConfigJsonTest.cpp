/*
 * Pins down how LevelConfigJson turns a level into JSON text and back, and which levels it
 * refuses. Two samples feed the tests: kValidLevel as text, usually altered through Mutated, and
 * SampleLevel as data. A refused load gives null and a refused save gives false, and a LogCapture
 * opened before the call shows the error line that went with it. Those lines name the file, then
 * the field path, then the problem, so the order and numbers of the samples' records are built
 * into many expected strings. Changing a sample means going through these strings again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ScratchDirectory.h"
#include "engine/Log.h"
#include "flow/JsonFieldReader.h"
#include "flow/LevelConfigJson.h"
#include "flow/level/LevelConfig.h"
#include "flow/level/StarThresholds.h"

namespace {

using Json = nlohmann::ordered_json;

// Three records on an 8 x 8 board and the goals they make.
constexpr const char* kValidLevel = R"({
  "LevelData": {
    "Level": 3, "Width": 8, "Height": 8, "CreateNumber": 30,
    "ListMapTargetData": [
      {"GridPosition": {"m_PosX": 2, "m_PosZ": 3}, "GRID_TYPE": 2, "TARGET_TYPE": 1, "LevelTarget": 1},
      {"GridPosition": {"m_PosX": 8, "m_PosZ": 8}, "GRID_TYPE": 3, "TARGET_TYPE": 0, "LevelTarget": 1},
      {"GridPosition": {"m_PosX": 1, "m_PosZ": 5}, "GRID_TYPE": 1, "TARGET_TYPE": 4, "LevelTarget": 2}
    ],
    "WinTargetData": {"ListCollectItem": [
      {"WIN_TARGET_TYPE": 1, "TARGET_TYPE": 0, "GRID_TYPE": 2, "Number": 1},
      {"WIN_TARGET_TYPE": 2, "TARGET_TYPE": 1, "GRID_TYPE": 0, "Number": 1},
      {"WIN_TARGET_TYPE": 1, "TARGET_TYPE": 0, "GRID_TYPE": 3, "Number": 1},
      {"WIN_TARGET_TYPE": 2, "TARGET_TYPE": 4, "GRID_TYPE": 0, "Number": 1}
    ]}
  }
})";

// Parses kValidLevel afresh on every call, so changes never add up from one case to the next and a
// case fails only for what its own lambda did. ordered_json keeps the keys in their written order,
// and a key that the lambda adds goes to the end of its object.
std::string Mutated(const std::function<void(Json&)>& mutate) {
    Json level = Json::parse(kValidLevel);
    mutate(level);
    return level.dump();
}

MapTargetData Record(int posX, int posZ, GRID_TYPE gridType, TARGET_TYPE targetType,
                     int levelTarget) {
    return {GridPosition(posX, posZ), gridType, targetType, levelTarget};
}

// A 9 x 7 board whose second record sits on the far corner (9, 7), so both upper bounds are in
// use. The width and height differ, which would expose a swap of the two. StarSummons stays unset,
// and the tests that list the saved keys count on that.
LevelConfig SampleLevel() {
    LevelConfig config;
    LevelData& level = config.LevelData;
    level.Level = 12;
    level.Width = 9;
    level.Height = 7;
    level.CreateNumber = 44;
    level.ListMapTargetData = {
        Record(1, 1, GRID_TYPE::POISONED, TARGET_TYPE::NONE, 1),
        Record(9, 7, GRID_TYPE::NORMAL, TARGET_TYPE::WATERMELON, 3),
        Record(4, 2, GRID_TYPE::DRY, TARGET_TYPE::SMALL_FLAME, 2),
    };
    // The goals follow from the three records: the poisoned cell gives one, the watermelon on a
    // normal cell gives one, and the DRY cell with a flame gives two, one for the cell and one for
    // the target. SaveFile refuses a level whose goals are unset, so they have to be filled in
    // here.
    level.WinTargetData = WinTargetData{{
        CollectItem(WIN_TARGET_TYPE::GRID, TARGET_TYPE::NONE, GRID_TYPE::POISONED, 1),
        CollectItem(WIN_TARGET_TYPE::TARGET, TARGET_TYPE::WATERMELON, GRID_TYPE::NONE, 1),
        CollectItem(WIN_TARGET_TYPE::GRID, TARGET_TYPE::NONE, GRID_TYPE::DRY, 1),
        CollectItem(WIN_TARGET_TYPE::TARGET, TARGET_TYPE::SMALL_FLAME, GRID_TYPE::NONE, 1),
    }};
    return config;
}

class LevelConfigJsonTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test, so this member is constructed anew
    // each time and the tests do not pass it on to one another.
    ScratchDirectory m_Scratch;
};

TEST_F(LevelConfigJsonTest, DocumentedLayoutLoadsEveryField) {
    // Opened before the load, so that a warning or error logged during it would show up in the
    // check for no entries.
    engine::LogCapture capture;
    const auto config = LevelConfigJson::LoadText(kValidLevel, "Levels/3.json");
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(capture.Entries().empty());
    const LevelData& level = config->LevelData;
    EXPECT_EQ(level.Level, 3);
    EXPECT_EQ(level.Width, 8);
    EXPECT_EQ(level.Height, 8);
    EXPECT_EQ(level.CreateNumber, 30);
    ASSERT_EQ(level.ListMapTargetData.size(), 3u);
    // Ties the numbers in the text to the enumerators: GRID_TYPE 2 is WET and TARGET_TYPE 1 is
    // ROCK. The third record does the same for 1 as NORMAL and 4 as CARROT. Renumbering an enum
    // would change the meaning of stored levels, and it fails here.
    EXPECT_EQ(level.ListMapTargetData[0], Record(2, 3, GRID_TYPE::WET, TARGET_TYPE::ROCK, 1));
    EXPECT_EQ(level.ListMapTargetData[2], Record(1, 5, GRID_TYPE::NORMAL, TARGET_TYPE::CARROT, 2));
    ASSERT_TRUE(level.WinTargetData.has_value());
    ASSERT_EQ(level.WinTargetData->ListCollectItem.size(), 4u);
    // The second goal in the text has WIN_TARGET_TYPE 2 and GRID_TYPE 0, which must arrive as
    // TARGET and NONE.
    EXPECT_EQ(level.WinTargetData->ListCollectItem[1],
              CollectItem(WIN_TARGET_TYPE::TARGET, TARGET_TYPE::ROCK, GRID_TYPE::NONE, 1));
}

TEST_F(LevelConfigJsonTest, SavedLevelLoadsBackEqual) {
    const LevelConfig original = SampleLevel();
    const auto path = m_Scratch.Path() / "Levels" / "12.json";
    // The level goes into a subfolder, which is created first so that the save has an existing
    // parent folder to write into.
    std::filesystem::create_directories(path.parent_path());

    engine::LogCapture capture;
    ASSERT_TRUE(LevelConfigJson::SaveFile(path, original));
    const auto loaded = LevelConfigJson::LoadFile(path);
    ASSERT_NE(loaded, nullptr);
    // Compares the whole config with operator==, so a field lost by either the writer or the
    // reader shows up without being listed here.
    EXPECT_EQ(*loaded, original);
    EXPECT_TRUE(capture.Entries().empty());
    // Saving goes by way of a neighbouring file with ".tmp" added to the name, and after a
    // successful save that file must be gone.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST_F(LevelConfigJsonTest, SavedFileUsesDataModelNamesOrderAndNumbers) {
    const auto path = m_Scratch.Path() / "12.json";
    ASSERT_TRUE(LevelConfigJson::SaveFile(path, SampleLevel()));
    const std::string text = ScratchDirectory::Read(path);
    const Json saved = Json::parse(text);

    const Json& level = saved.at("LevelData");
    std::vector<std::string> keys;
    // The iteration follows the order in the file only because Json is ordered_json. The default
    // nlohmann::json would sort the keys, and the comparison below would then say nothing about
    // the written order.
    for (const auto& [key, value] : level.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Level", "Width", "Height", "CreateNumber",
                                              "ListMapTargetData", "WinTargetData"}));
    // Record 2 is the DRY cell with the flame, so this checks that both enums are written as
    // numbers, here 3 and 3. ordered_json compares objects entry by entry in sequence, which means
    // the order of the fields counts as well.
    const Json& flame = level.at("ListMapTargetData").at(2);
    EXPECT_EQ(flame, Json::parse(R"({"GridPosition": {"m_PosX": 4, "m_PosZ": 2},
                                     "GRID_TYPE": 3, "TARGET_TYPE": 3, "LevelTarget": 2})"));
    // Goal 1 is the watermelon: TARGET is written as 2, WATERMELON as 5, and the unused cell type
    // as 0 instead of being left out.
    EXPECT_EQ(level.at("WinTargetData").at("ListCollectItem").at(1),
              Json::parse(R"({"WIN_TARGET_TYPE": 2, "TARGET_TYPE": 5, "GRID_TYPE": 0,
                              "Number": 1})"));
    // Pretty-printed, one field per line, so level edits read well as diffs.
    EXPECT_NE(text.find("\n  \"LevelData\": {\n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    // SaveFile must write exactly what ToText returns, including the closing newline, with nothing
    // added on the way to the file.
    EXPECT_EQ(text, LevelConfigJson::ToText(SampleLevel()));
}

TEST_F(LevelConfigJsonTest, SaveReplacesAnExistingLevel) {
    const auto path = m_Scratch.Write("5.json", "old contents");
    LevelConfig edited = SampleLevel();
    edited.LevelData.ListMapTargetData.pop_back();
    // The goal list is emptied but WinTargetData itself stays set. Resetting it would make the
    // save fail, as the "no goals computed" case shows, whereas an empty list is a valid level.
    edited.LevelData.WinTargetData->ListCollectItem.clear();
    ASSERT_TRUE(LevelConfigJson::SaveFile(path, edited));
    const auto loaded = LevelConfigJson::LoadFile(path);
    ASSERT_NE(loaded, nullptr);
    // The edited level is shorter than the sample, with two records and no goals, and it must
    // replace the old contents completely, leaving none of the earlier text behind.
    EXPECT_EQ(*loaded, edited);
}

TEST_F(LevelConfigJsonTest, FailedWriteKeepsTheOldFile) {
    const auto path = m_Scratch.Path() / "5.json";
    const LevelConfig first = SampleLevel();
    // Puts a good level in place first, so that there is something to lose when the second save
    // fails.
    ASSERT_TRUE(LevelConfigJson::SaveFile(path, first));
    // Something in the way of the temporary file makes the write fail.
    std::filesystem::create_directory(path.string() + ".tmp");

    LevelConfig second = first;
    // One changed field is enough to tell the two levels apart: if the failed save had reached the
    // file, the load below would give 99 summons instead of 44.
    second.LevelData.CreateNumber = 99;
    engine::LogCapture capture;
    EXPECT_FALSE(LevelConfigJson::SaveFile(path, second));
    // The logged path uses generic_string, which has forward slashes on every platform, so the
    // expected text must be built the same way.
    EXPECT_EQ(
        capture.Count(engine::LogLevel::ERROR, path.generic_string() + ": could not be written"),
        1);
    EXPECT_EQ(capture.Entries().size(), 1u);
    const auto loaded = LevelConfigJson::LoadFile(path);
    ASSERT_NE(loaded, nullptr);
    // This holds because new contents go to the temporary name first, and the real file is
    // untouched when that step fails.
    EXPECT_EQ(*loaded, first);
    // The failed save must not clear away what blocked it, since the folder was not created by the
    // save.
    EXPECT_TRUE(std::filesystem::is_directory(path.string() + ".tmp"));
}

// SaveFile holds a level to the same rules as a load and reports a violation in the loader's
// words, before anything reaches the disk. Without this the editor could write a file that the
// game then refuses.
TEST_F(LevelConfigJsonTest, LevelThatWouldNotLoadBackIsNotSaved) {
    struct Case {
        const char* Name;
        std::function<void(LevelData&)> Mutate;
        const char* Field;
    };
    // The two unset optionals are reported differently: goals that were never computed count as
    // missing, while a record without a position is reported as null. With height 0 the records
    // are off the board too, yet the one line logged is about the height, so the size is judged
    // before the records.
    const Case cases[] = {
        {"no goals computed", [](LevelData& l) { l.WinTargetData.reset(); },
         "LevelData.WinTargetData: missing"},
        {"record never placed", [](LevelData& l) { l.ListMapTargetData[1].GridPosition.reset(); },
         "LevelData.ListMapTargetData[1].GridPosition: expected an object, found null"},
        {"record off the board",
         [](LevelData& l) { l.ListMapTargetData[0].GridPosition = GridPosition(10, 1); },
         "LevelData.ListMapTargetData[0].GridPosition: (10, 1) lies outside the 9 x 7 board"},
        {"board too small", [](LevelData& l) { l.Height = 0; }, "LevelData.Height: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto path = m_Scratch.Path() / "7.json";
        // Starts from a fresh sample each time, so a record broken by one case cannot cause the
        // error expected in the next.
        LevelConfig config = SampleLevel();
        c.Mutate(config.LevelData);
        engine::LogCapture capture;
        EXPECT_FALSE(LevelConfigJson::SaveFile(path, config));
        // An ASSERT, because the message further down reads Entries()[0], which needs at least one
        // entry.
        ASSERT_EQ(capture.Entries().size(), 1u);
        // The "(not saved)" after the path sets this line apart from the one a failed load writes
        // for the same field.
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR,
                                          path.generic_string() + " (not saved): "),
                  1);
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR, c.Field), 1)
            << capture.Entries()[0].Message;
        // Neither name may exist afterwards: the check comes before the temporary file is opened.
        // It also means that all cases can share one path.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    }
}

TEST_F(LevelConfigJsonTest, StarCountsLoadAndAreWrittenBackAfterTheSummons) {
    struct Case {
        const char* Name;
        // The first number is the summons left that earn two stars, the second those that earn
        // three. With 4 and 9, three stars need 9 left. The second may equal the first but not be
        // smaller, which the malformed cases cover with 6 and 5.
        Json Counts;
        StarThresholds Expected;
    };
    const Case cases[] = {
        {"apart", Json::array({4, 9}), {4, 9}},
        {"equal", Json::array({6, 6}), {6, 6}},
        {"every win three stars", Json::array({0, 0}), {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::LogCapture capture;
        // The sample has no StarSummons, so this assignment adds the key as the last one in
        // LevelData. The loader has to accept it there, although the writer puts it elsewhere.
        const auto config = LevelConfigJson::LoadText(
            Mutated([&c](Json& l) { l["LevelData"]["StarSummons"] = c.Counts; }), "Levels/3.json");
        ASSERT_NE(config, nullptr);
        EXPECT_TRUE(capture.Entries().empty());
        ASSERT_TRUE(config->LevelData.StarSummons.has_value());
        EXPECT_EQ(*config->LevelData.StarSummons, c.Expected);
        // With stored counts present, GetStarThresholds returns them as they are. The fallback
        // worked out from CreateNumber is checked in the test of the stored levels.
        EXPECT_EQ(config->LevelData.GetStarThresholds(), c.Expected);

        const auto path = m_Scratch.Path() / "3.json";
        ASSERT_TRUE(LevelConfigJson::SaveFile(path, *config));
        const Json saved = Json::parse(ScratchDirectory::Read(path)).at("LevelData");
        std::vector<std::string> keys;
        for (const auto& [key, value] : saved.items()) {
            keys.push_back(key);
        }
        // The key was last in the loaded text and is now fifth, straight after CreateNumber, so
        // the writer uses its own fixed order and not the order of the file it came from.
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"Level", "Width", "Height", "CreateNumber",
                                            "StarSummons", "ListMapTargetData", "WinTargetData"}));
        EXPECT_EQ(saved.at("StarSummons"), c.Counts);
        const auto loaded = LevelConfigJson::LoadFile(path);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(*loaded, *config);
    }
}

TEST_F(LevelConfigJsonTest, LevelWithoutStarCountsKeepsItsTextOnASaveRoundTrip) {
    // Every stored level was written before star counts existed.
    std::vector<std::filesystem::path> stored;
    // Takes every entry in the data folder, so a new level is covered without touching the test,
    // and anything there that is not a loadable level fails it. The directory order is
    // unspecified, which does not matter as each file is checked alone.
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(SLIMEWELL_DATA_DIR) / "Levels")) {
        stored.push_back(entry.path());
    }
    // An empty folder would let the loop below pass without having checked a single level.
    ASSERT_FALSE(stored.empty());
    for (const auto& original : stored) {
        SCOPED_TRACE(original.filename().string());
        const std::string text = ScratchDirectory::Read(original);
        const auto config = LevelConfigJson::LoadText(text, original.filename().string());
        ASSERT_NE(config, nullptr);
        // Holds while no stored level has counts of its own. Adding StarSummons to one of them
        // makes this line and the next check fail for that file.
        EXPECT_FALSE(config->LevelData.StarSummons.has_value());
        EXPECT_EQ(config->LevelData.GetStarThresholds(),
                  StarThresholds::FromCreateNumber(config->LevelData.CreateNumber));

        const auto copy = m_Scratch.Path() / original.filename();
        ASSERT_TRUE(LevelConfigJson::SaveFile(copy, *config));
        // Compares the text byte for byte, so layout, number format, key order and the final
        // newline must all survive. It also shows that unset star counts are left out and not
        // written as null, which would alter each file.
        EXPECT_EQ(ScratchDirectory::Read(copy), text);
    }
}

TEST_F(LevelConfigJsonTest, MissingFileGivesNothingWithoutLogging) {
    engine::LogCapture capture;
    // Two ways of being absent: here even the folder does not exist, and in the next line only the
    // file is lacking. Both count as "no such level", a normal answer that is not logged.
    EXPECT_EQ(LevelConfigJson::LoadFile(m_Scratch.Path() / "Levels" / "42.json"), nullptr);
    EXPECT_EQ(LevelConfigJson::LoadFile(m_Scratch.Path() / "42.json"), nullptr);
    EXPECT_TRUE(capture.Entries().empty());
}

// Something that exists under the level's name but cannot be read is treated differently from an
// absent file: the result is null in both cases, but here an error is logged.
TEST_F(LevelConfigJsonTest, FolderInPlaceOfALevelIsAnError) {
    const auto path = m_Scratch.Path() / "4.json";
    std::filesystem::create_directory(path);
    engine::LogCapture capture;
    EXPECT_EQ(LevelConfigJson::LoadFile(path), nullptr);
    EXPECT_EQ(
        capture.Count(engine::LogLevel::ERROR, path.generic_string() + ": is not a readable file"),
        1);
    EXPECT_EQ(capture.Entries().size(), 1u);
}

TEST_F(LevelConfigJsonTest, ExampleErrorLineNamesFileFieldAndValue) {
    engine::LogCapture capture;
    const std::string text =
        Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"][2]["GRID_TYPE"] = 9; });
    EXPECT_EQ(LevelConfigJson::LoadText(text, "Levels/3.json"), nullptr);
    // Spells out the complete line, with the list index counted from 0, so [2] is the third
    // record. Most other tests look only for a part of it.
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR,
                            "Levels/3.json: LevelData.ListMapTargetData[2].GRID_TYPE: 9 is not a "
                            "GRID_TYPE"),
              1);
    EXPECT_EQ(capture.Entries().size(), 1u);
}

TEST_F(LevelConfigJsonTest, LenientWhereNothingDependsOnIt) {
    struct Case {
        const char* Name;
        std::string Text;
    };
    // Each text must load without a log entry. The case with LevelTarget 0 uses record 1, whose
    // TARGET_TYPE is 0. The same level on record 0, which holds a rock, is refused in the next
    // test, so the level is checked only where there is a target.
    const Case cases[] = {
        {"unknown fields", Mutated([](Json& l) {
             // Unknown keys are added at three depths, in the root, in LevelData and in a record,
             // because each of these objects is read separately.
             l["Editor"] = "notes";
             l["LevelData"]["Theme"] = 2;
             l["LevelData"]["ListMapTargetData"][0]["Comment"] = "x";
         })},
        {"level number is not checked", Mutated([](Json& l) { l["LevelData"]["Level"] = -4; })},
        {"no records and no goals", Mutated([](Json& l) {
             // Both lists are emptied but remain present. Removing either key is an error, as the
             // malformed cases show.
             l["LevelData"]["ListMapTargetData"] = Json::array();
             l["LevelData"]["WinTargetData"]["ListCollectItem"] = Json::array();
         })},
        {"level of a record without target",
         Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"][1]["LevelTarget"] = 0; })},
        {"largest board", Mutated([](Json& l) {
             // 20 is the largest side allowed, and 21 is refused in the malformed cases. Record 1
             // moves to (20, 20), which shows that positions count from 1 and that the last column
             // and row belong to the board.
             l["LevelData"]["Width"] = 20;
             l["LevelData"]["Height"] = 20;
             l["LevelData"]["ListMapTargetData"][1]["GridPosition"] = {{"m_PosX", 20},
                                                                       {"m_PosZ", 20}};
         })},
        {"no summons", Mutated([](Json& l) { l["LevelData"]["CreateNumber"] = 0; })},
        {"the most summons", Mutated([](Json& l) {
             // The limit itself is allowed. Its value is 9999, and the malformed cases try 10000,
             // the first number above it.
             l["LevelData"]["CreateNumber"] = LevelConfigJson::MaxCreateNumber;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::LogCapture capture;
        EXPECT_NE(LevelConfigJson::LoadText(c.Text, "Levels/3.json"), nullptr);
        EXPECT_TRUE(capture.Entries().empty());
    }
}

TEST_F(LevelConfigJsonTest, TargetLevelMustHaveATemplate) {
    struct Case {
        const char* Name;
        // Wider than the int in the level, so that a number beyond 32 bits can be put into the
        // text unchanged.
        long long LevelTarget;
        // The problem after the record's path; empty where the level loads.
        std::string Problem;
    };
    // The 32-bit check comes before the rule for targets: 2147483647 fits and is told that it is
    // above 3, while 4294967296 is out of range. Cut down to 32 bits, the latter would turn into 0
    // and be reported as below 1, hiding the real number.
    const Case cases[] = {
        {"level 0", 0, "LevelTarget: 0 is below 1"},
        {"level 1", 1, ""},
        {"level 3, the top", 3, ""},
        {"level 4", 4, "LevelTarget: 4 is above 3, the highest level a target has"},
        {"level -1", -1, "LevelTarget: -1 is below 1"},
        {"the largest 32-bit number", 2147483647,
         "LevelTarget: 2147483647 is above 3, the highest level a target has"},
        {"beyond 32 bits", 4294967296LL, "LevelTarget: 4294967296 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string text = Mutated([&c](Json& l) {
            // Record 0 holds a rock, so its level matters. On record 1, which has no target, level
            // 0 would load.
            l["LevelData"]["ListMapTargetData"][0]["LevelTarget"] = c.LevelTarget;
        });
        engine::LogCapture capture;
        const std::unique_ptr<LevelConfig> level = LevelConfigJson::LoadText(text, "Levels/3.json");
        if (c.Problem.empty()) {
            ASSERT_NE(level, nullptr);
            EXPECT_EQ(level->LevelData.ListMapTargetData[0].LevelTarget, c.LevelTarget);
            EXPECT_TRUE(capture.Entries().empty());
            // The checks below are for refused texts only, so a case that loads stops here.
            continue;
        }
        EXPECT_EQ(level, nullptr);
        EXPECT_EQ(capture.Count(engine::LogLevel::ERROR,
                                "Levels/3.json: LevelData.ListMapTargetData[0]." + c.Problem),
                  1);
        EXPECT_EQ(capture.Entries().size(), 1u);
    }
}

TEST_F(LevelConfigJsonTest, DeepOrHugeFileIsRefusedBeforeItIsRead) {
    // A note the game does not know, written before the level: the document holding it grows
    // after the deep value is in.
    auto withNote = [](std::size_t depth) {
        // The note supplies the opening brace, and substr(1) drops the level's own, so both end up
        // in one object closed by the level's last brace. That outer object counts as a level too:
        // 63 arrays make 64 levels and load, 64 arrays make 65 and are refused.
        return R"({"Notes": )" + std::string(depth, '[') + std::string(depth, ']') + ", " +
               std::string(kValidLevel).substr(1);
    };
    // The level followed by spaces up to one byte past the limit.
    std::string padded(kValidLevel);
    // Spaces after the closing brace are legal JSON, so the text stays a valid level and only its
    // size of 1048577 bytes can be the reason for refusing it.
    padded.resize(static_cast<std::size_t>(JsonFieldReader::MaxFileBytes) + 1, ' ');
    struct Case {
        const char* Name;
        std::string Text;
        // What follows "<file>: " in the error line; empty where the level loads.
        std::string Problem;
    };
    // The note with 100000 brackets each way takes a little over 200000 bytes, well below the size
    // limit, so it is the depth that stops it. Such a file has to end in an ordinary error line.
    const Case cases[] = {
        {"nested 100000 deep", withNote(100000), "nested deeper than 64 levels"},
        {"one level past the limit", withNote(64), "nested deeper than 64 levels"},
        {"at the limit", withNote(63), ""},
        {"one byte too large", padded, "could not be read: larger than the 1048576 bytes allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Goes through a real file, because the size limit is part of reading one.
        const auto path = m_Scratch.Write("Levels/3.json", c.Text);
        engine::LogCapture capture;
        const std::unique_ptr<LevelConfig> level = LevelConfigJson::LoadFile(path);
        if (c.Problem.empty()) {
            ASSERT_NE(level, nullptr);
            // Shows that the level standing after the deep note was read as usual, and not skipped
            // along with it.
            EXPECT_EQ(level->LevelData.Width, 8);
            EXPECT_TRUE(capture.Entries().empty());
            continue;
        }
        EXPECT_EQ(level, nullptr);
        EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, path.generic_string() + ": " + c.Problem),
                  1);
        EXPECT_EQ(capture.Entries().size(), 1u);
    }
}

TEST_F(LevelConfigJsonTest, MalformedLevelLogsOneLineNamingFileAndField) {
    struct Case {
        const char* Name;
        std::string Text;
        const char* Field;
    };
    // The root is an array here, which would be an error in itself, but the expected message is
    // about depth, so nesting is judged before the root's type.
    const std::string deeplyNested = std::string(10000, '[') + std::string(10000, ']');
    // Each case breaks one thing and gives the start or the whole of the expected problem. A whole
    // number too large for 64 bits is parsed by nlohmann::json as floating point, so the case with
    // 23 nines is reported as the wrong type, while 4294967296 is still a whole number and is
    // reported as out of range.
    const Case cases[] = {
        // Not a level at all.
        {"empty file", "", "not valid JSON"},
        {"not JSON", "LevelData: 1", "not valid JSON"},
        {"cut short", std::string(kValidLevel).substr(0, 200), "not valid JSON"},
        {"trailing garbage", std::string(kValidLevel) + "}", "not valid JSON"},
        {"root is an array", "[1, 2]", "expected an object, found array"},
        {"deeply nested arrays", deeplyNested, "nested deeper than 64 levels"},
        {"LevelData missing", "{}", "LevelData: missing"},
        {"LevelData is text", R"({"LevelData": "8x8"})",
         "LevelData: expected an object, found string"},
        // Scalar fields.
        {"Width missing", Mutated([](Json& l) { l["LevelData"].erase("Width"); }),
         "LevelData.Width: missing"},
        {"Width is text", Mutated([](Json& l) { l["LevelData"]["Width"] = "8"; }),
         "LevelData.Width: expected a whole number, found string"},
        {"Width is a fraction", Mutated([](Json& l) { l["LevelData"]["Width"] = 7.5; }),
         "LevelData.Width: expected a whole number, found a floating-point number"},
        {"Width is true", Mutated([](Json& l) { l["LevelData"]["Width"] = true; }),
         "LevelData.Width: expected a whole number, found boolean"},
        {"Width is 0", Mutated([](Json& l) { l["LevelData"]["Width"] = 0; }),
         "LevelData.Width: 0 is outside 1..20"},
        {"Height negative", Mutated([](Json& l) { l["LevelData"]["Height"] = -3; }),
         "LevelData.Height: -3 is outside 1..20"},
        {"Height over 20", Mutated([](Json& l) { l["LevelData"]["Height"] = 21; }),
         "LevelData.Height: 21 is outside 1..20"},
        {"Level beyond 32 bits", Mutated([](Json& l) { l["LevelData"]["Level"] = 4294967296LL; }),
         "LevelData.Level: 4294967296 is out of range"},
        {"Level beyond 64 bits", R"({"LevelData": {"Level": 99999999999999999999999}})",
         "LevelData.Level: expected a whole number, found a floating-point number"},
        {"CreateNumber negative", Mutated([](Json& l) { l["LevelData"]["CreateNumber"] = -1; }),
         "LevelData.CreateNumber: -1 is negative"},
        {"CreateNumber above the most",
         Mutated([](Json& l) { l["LevelData"]["CreateNumber"] = 10000; }),
         "LevelData.CreateNumber: 10000 is above 9999"},
        {"CreateNumber below 32 bits",
         Mutated([](Json& l) { l["LevelData"]["CreateNumber"] = -2147483649LL; }),
         "LevelData.CreateNumber: -2147483649 is out of range"},
        {"CreateNumber null", Mutated([](Json& l) { l["LevelData"]["CreateNumber"] = nullptr; }),
         "LevelData.CreateNumber: expected a whole number, found null"},
        // Records.
        {"records missing", Mutated([](Json& l) { l["LevelData"].erase("ListMapTargetData"); }),
         "LevelData.ListMapTargetData: missing"},
        {"records are an object",
         Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"] = Json::object(); }),
         "LevelData.ListMapTargetData: expected an array, found object"},
        {"record is a number", Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"][1] = 5; }),
         "LevelData.ListMapTargetData[1]: expected an object, found number"},
        {"position missing",
         Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"][0].erase("GridPosition"); }),
         "LevelData.ListMapTargetData[0].GridPosition: missing"},
        {"position null",
         Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"][0]["GridPosition"] = nullptr; }),
         "LevelData.ListMapTargetData[0].GridPosition: expected an object, found null"},
        {"row missing", Mutated([](Json& l) {
             // The path goes down to the single coordinate, so the reader of the log sees which
             // half of the position is lacking.
             l["LevelData"]["ListMapTargetData"][1]["GridPosition"].erase("m_PosZ");
         }),
         "LevelData.ListMapTargetData[1].GridPosition.m_PosZ: missing"},
        {"column is text", Mutated([](Json& l) {
             l["LevelData"]["ListMapTargetData"][1]["GridPosition"]["m_PosX"] = "8";
         }),
         "LevelData.ListMapTargetData[1].GridPosition.m_PosX: expected a whole number"},
        {"cell type out of table",
         Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"][2]["GRID_TYPE"] = 9; }),
         "LevelData.ListMapTargetData[2].GRID_TYPE: 9 is not a GRID_TYPE"},
        {"cell type negative",
         Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"][0]["GRID_TYPE"] = -1; }),
         "LevelData.ListMapTargetData[0].GRID_TYPE: -1 is not a GRID_TYPE"},
        {"cell type missing",
         Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"][0].erase("GRID_TYPE"); }),
         "LevelData.ListMapTargetData[0].GRID_TYPE: missing"},
        {"target type out of table",
         Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"][1]["TARGET_TYPE"] = 7; }),
         "LevelData.ListMapTargetData[1].TARGET_TYPE: 7 is not a TARGET_TYPE"},
        {"target level missing",
         Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"][1].erase("LevelTarget"); }),
         "LevelData.ListMapTargetData[1].LevelTarget: missing"},
        {"target level 0",
         Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"][0]["LevelTarget"] = 0; }),
         "LevelData.ListMapTargetData[0].LevelTarget: 0 is below 1"},
        {"target level negative",
         Mutated([](Json& l) { l["LevelData"]["ListMapTargetData"][2]["LevelTarget"] = -2; }),
         "LevelData.ListMapTargetData[2].LevelTarget: -2 is below 1"},
        {"column 0", Mutated([](Json& l) {
             // Columns count from 1, so 0 is just off the board. The error names GridPosition and
             // not m_PosX, because the check looks at both coordinates together and prints them as
             // (0, 8).
             l["LevelData"]["ListMapTargetData"][1]["GridPosition"]["m_PosX"] = 0;
         }),
         "LevelData.ListMapTargetData[1].GridPosition: (0, 8) lies outside the 8 x 8 board"},
        {"column past the width", Mutated([](Json& l) {
             // One past the width of 8. The row case after it takes the other way round: it leaves
             // the record at (8, 8) and shrinks the board to 8 x 7.
             l["LevelData"]["ListMapTargetData"][1]["GridPosition"]["m_PosX"] = 9;
         }),
         "LevelData.ListMapTargetData[1].GridPosition: (9, 8) lies outside the 8 x 8 board"},
        {"row past the height", Mutated([](Json& l) { l["LevelData"]["Height"] = 7; }),
         "LevelData.ListMapTargetData[1].GridPosition: (8, 8) lies outside the 8 x 7 board"},
        {"row 0", Mutated([](Json& l) {
             l["LevelData"]["ListMapTargetData"][2]["GridPosition"]["m_PosZ"] = 0;
         }),
         "LevelData.ListMapTargetData[2].GridPosition: (1, 0) lies outside the 8 x 8 board"},
        {"two records on one cell", Mutated([](Json& l) {
             // Moves record 2 onto (2, 3), the cell of record 0. The later record gets the blame
             // and the message names the earlier one, so both places can be found from one line.
             l["LevelData"]["ListMapTargetData"][2]["GridPosition"] = {{"m_PosX", 2},
                                                                       {"m_PosZ", 3}};
         }),
         "LevelData.ListMapTargetData[2].GridPosition: (2, 3) is also held by "
         "ListMapTargetData[0]"},
        // Goals.
        {"goals missing", Mutated([](Json& l) { l["LevelData"].erase("WinTargetData"); }),
         "LevelData.WinTargetData: missing"},
        {"goals null", Mutated([](Json& l) { l["LevelData"]["WinTargetData"] = nullptr; }),
         "LevelData.WinTargetData: expected an object, found null"},
        {"goal list missing",
         Mutated([](Json& l) { l["LevelData"]["WinTargetData"] = Json::object(); }),
         "LevelData.WinTargetData.ListCollectItem: missing"},
        {"goal is an array", Mutated([](Json& l) {
             l["LevelData"]["WinTargetData"]["ListCollectItem"][3] = Json::array();
         }),
         "LevelData.WinTargetData.ListCollectItem[3]: expected an object, found array"},
        {"goal kind out of table", Mutated([](Json& l) {
             // The kinds of goal have a table of their own, so 4 is refused here although it is a
             // valid TARGET_TYPE in record 2.
             l["LevelData"]["WinTargetData"]["ListCollectItem"][1]["WIN_TARGET_TYPE"] = 4;
         }),
         "LevelData.WinTargetData.ListCollectItem[1].WIN_TARGET_TYPE: 4 is not a WIN_TARGET_TYPE"},
        {"goal cell type missing", Mutated([](Json& l) {
             l["LevelData"]["WinTargetData"]["ListCollectItem"][0].erase("GRID_TYPE");
         }),
         "LevelData.WinTargetData.ListCollectItem[0].GRID_TYPE: missing"},
        {"goal target type out of table", Mutated([](Json& l) {
             l["LevelData"]["WinTargetData"]["ListCollectItem"][0]["TARGET_TYPE"] = 100;
         }),
         "LevelData.WinTargetData.ListCollectItem[0].TARGET_TYPE: 100 is not a TARGET_TYPE"},
        {"goal count negative", Mutated([](Json& l) {
             l["LevelData"]["WinTargetData"]["ListCollectItem"][2]["Number"] = -1;
         }),
         "LevelData.WinTargetData.ListCollectItem[2].Number: -1 is negative"},
        // Star counts.
        {"star counts are a number", Mutated([](Json& l) { l["LevelData"]["StarSummons"] = 5; }),
         "LevelData.StarSummons: expected an array of two whole numbers, found number"},
        {"star counts null", Mutated([](Json& l) { l["LevelData"]["StarSummons"] = nullptr; }),
         "LevelData.StarSummons: expected an array of two whole numbers, found null"},
        {"one star count",
         Mutated([](Json& l) { l["LevelData"]["StarSummons"] = Json::array({4}); }),
         "LevelData.StarSummons: expected two whole numbers, found 1"},
        {"three star counts", Mutated([](Json& l) {
             // The number of entries must be exactly two. Three are refused outright, and the last
             // one is not just ignored.
             l["LevelData"]["StarSummons"] = Json::array({1, 2, 3});
         }),
         "LevelData.StarSummons: expected two whole numbers, found 3"},
        {"star count is text", Mutated([](Json& l) {
             // The first entry is fine, so the error has to carry the index [1] of the second.
             l["LevelData"]["StarSummons"] = Json::array({2, "6"});
         }),
         "LevelData.StarSummons[1]: expected a whole number, found string"},
        {"star count is a fraction", Mutated([](Json& l) {
             l["LevelData"]["StarSummons"] = Json::array({2.5, 6});
         }),
         "LevelData.StarSummons[0]: expected a whole number, found a floating-point number"},
        {"star count negative", Mutated([](Json& l) {
             // -1 and 6 are in rising order, so only the check for negative counts can catch this
             // pair.
             l["LevelData"]["StarSummons"] = Json::array({-1, 6});
         }),
         "LevelData.StarSummons[0]: -1 is negative"},
        {"star count beyond 32 bits", Mutated([](Json& l) {
             l["LevelData"]["StarSummons"] = Json::array({2, 4294967296LL});
         }),
         "LevelData.StarSummons[1]: 4294967296 is out of range"},
        {"three stars below two", Mutated([](Json& l) {
             // Both counts are valid by themselves and only their order is wrong. The error
             // therefore names StarSummons as a whole, without an index.
             l["LevelData"]["StarSummons"] = Json::array({6, 5});
         }),
         "LevelData.StarSummons: 3 stars need 5 summons left, fewer than the 6 of 2 stars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case overwrites the same file, and LoadFile is used so that the line begins with
        // the real path.
        const auto path = m_Scratch.Write("Levels/3.json", c.Text);
        engine::LogCapture capture;
        EXPECT_EQ(LevelConfigJson::LoadFile(path), nullptr);
        // One line per refused file, even where the fault affects several fields: reading stops
        // at, or at least reports only, the first problem.
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR, path.generic_string() + ": "),
                  1);
        // Looks for the text anywhere in the line, which lets a case leave out the end of a
        // message, such as the parser's own words after "not valid JSON".
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR, c.Field), 1)
            << capture.Entries()[0].Message;
    }
}

}  // namespace
