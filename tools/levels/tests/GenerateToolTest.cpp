/*
 * Runs the levels tool's generate command through RunTool on scratch data folders and judges it by
 * exit code, output, level files and manifest. The manifest ties the runs together: what an
 * earlier run recorded there decides whether a later one may replace a level file, so the order of
 * runs inside a test matters. Exit code 1 stands for a run refused because of what lies in the
 * data folder, 2 for a bad command line. The test of holes skips the command and inspects what
 * ProposeLevel returns for the designs of the curve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "LevelGenerate.h"
#include "LevelGenerator.h"
#include "ToolRun.h"
#include "engine/Log.h"
#include "flow/GridConfigJson.h"
#include "flow/LevelConfigJson.h"
#include "flow/ScratchDirectory.h"
#include "support/LevelFiles.h"

namespace {

namespace fs = std::filesystem;

// A data folder with the game's cell table and no level yet.
fs::path MakeDataFolder(const ScratchDirectory& scratch, const std::string& name) {
    const fs::path data = scratch.Path() / name;
    // The Levels folder is made even though it stays empty: it also creates the data folder that
    // the copy needs, and fs::is_empty, which later tests call on it, throws when the path does
    // not exist.
    fs::create_directories(data / "Levels");
    fs::copy_file(fs::path(SLIMEWELL_DATA_DIR) / "GridConfig.json", data / "GridConfig.json");
    return data;
}

// Seed and runs are fixed, so two calls differ only in levels, workers and folder, and any
// difference in the results comes from those. The manifest check for seed 7 relies on the value
// here. The list is returned by value so that a test can append options such as --force.
std::vector<std::string> Generate(const fs::path& data, const std::string& levels,
                                  const std::string& jobs) {
    return {"generate", levels,   "--seed", "7",          "--runs",
            "3",        "--jobs", jobs,     "--data-dir", data.string()};
}

std::string LevelText(const fs::path& data, int level) {
    return ScratchDirectory::Read(data / "Levels" / (std::to_string(level) + ".json"));
}

// The same levels are generated into two folders, with one worker and with two, and must match in
// printed output, level text and manifest. Afterwards only the first folder is touched again; the
// second stays as the reference for the rerun.
TEST(GenerateToolTest, WritesLevelsThatLoadTheSameForOneWorkerAndTwo) {
    ScratchDirectory scratch;
    const fs::path one = MakeDataFolder(scratch, "one");
    const fs::path two = MakeDataFolder(scratch, "two");
    const ToolRun first = RunTool(scratch.Path(), Generate(one, "2-3", "1"));
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    const ToolRun second = RunTool(scratch.Path(), Generate(two, "2-3", "2"));
    ASSERT_EQ(second.ExitCode, 0) << second.Err;
    // The two runs write to different folders, so this also requires that the printed output
    // depends on neither the folder nor the number of workers.
    EXPECT_EQ(first.Out, second.Out);

    const auto cells = GridConfigJson::LoadFile(one / "GridConfig.json");
    ASSERT_NE(cells, nullptr);
    for (const int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(LevelText(one, level), LevelText(two, level));
        // Made anew for each level and before the load, so that the entries checked below can only
        // come from reading this file.
        engine::LogCapture capture;
        const auto config =
            LevelConfigJson::LoadFile(one / "Levels" / (std::to_string(level) + ".json"));
        ASSERT_NE(config, nullptr);
        EXPECT_TRUE(capture.Entries().empty());
        const LevelData& data = config->LevelData;
        // DesignOf returns an empty optional outside the curve; levels 2 and 3 lie inside it, so
        // it can be dereferenced unchecked.
        const LevelDesign design = *DesignOf(level);
        EXPECT_EQ(data.Level, level);
        EXPECT_EQ(data.Width, design.Width);
        EXPECT_EQ(data.Height, design.Height);
        EXPECT_GE(data.CreateNumber, FewestSummons(data, *cells));
        EXPECT_LE(data.CreateNumber, MostSummons);
        ASSERT_TRUE(data.WinTargetData.has_value());
        // The stored goals must be exactly those counted from the map's own records, so goals and
        // board cannot drift apart.
        EXPECT_EQ(data.WinTargetData->ListCollectItem,
                  WinTargetData::GoalsOf(data.ListMapTargetData));
        // Needed beside the comparison above, which two empty lists would pass as well.
        EXPECT_FALSE(data.WinTargetData->ListCollectItem.empty());
    }
    const std::string manifest = ScratchDirectory::Read(one / GeneratedLevelsManifest);
    EXPECT_EQ(manifest, ScratchDirectory::Read(two / GeneratedLevelsManifest));
    const auto records = nlohmann::json::parse(manifest)["Levels"];
    ASSERT_EQ(records.size(), 2u) << manifest;
    EXPECT_EQ(records[0]["Level"], 2);
    EXPECT_EQ(records[1]["Seed"], 7);

    // A level generate made, untouched since, it makes again; one edited by hand it leaves.
    const ToolRun again = RunTool(scratch.Path(), Generate(one, "2-2", "1"));
    EXPECT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_EQ(LevelText(one, 2), LevelText(two, 2));
    // A trailing newline leaves the JSON valid and its values unchanged, so the refusal must come
    // from the changed text, not from a failed load.
    const std::string edited = LevelText(one, 3) + "\n";
    scratch.Write("one/Levels/3.json", edited);
    const ToolRun refused = RunTool(scratch.Path(), Generate(one, "2-3", "1"));
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_NE(refused.Err.find("3.json was changed since generate made it"), std::string::npos)
        << refused.Err;
    EXPECT_EQ(LevelText(one, 3), edited);
}

// The folder holds levels but no manifest, so nothing vouches for level 2 as generated. The
// refusal must leave the file as it was and create no manifest; the same command with --force then
// replaces the level and records it.
TEST(GenerateToolTest, LeavesAHandMadeLevelAloneWithoutForce) {
    const ScratchDirectory scratch;
    const fs::path data = scratch.Path() / "data";
    const std::vector<playedlevel::Board> boards{
        playedlevel::Board{4, 4, {playedlevel::Record{1, 1, ::GRID_TYPE::DRY}}},
        playedlevel::Board{5, 5, {playedlevel::Record{2, 2, ::GRID_TYPE::WET}}}};
    playedlevel::WriteLevels(data, boards, 20);
    const std::string handMade = LevelText(data, 2);

    const ToolRun refused = RunTool(scratch.Path(), Generate(data, "2-2", "1"));
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_NE(refused.Err.find("2.json was not made by generate"), std::string::npos)
        << refused.Err;
    EXPECT_EQ(LevelText(data, 2), handMade);
    EXPECT_FALSE(fs::exists(data / GeneratedLevelsManifest));

    std::vector<std::string> forced = Generate(data, "2-2", "1");
    forced.push_back("--force");
    const ToolRun replaced = RunTool(scratch.Path(), forced);
    EXPECT_EQ(replaced.ExitCode, 0) << replaced.Err;
    EXPECT_NE(LevelText(data, 2), handMade);
    // The hand-made board is 5 wide, while the curve's boards are at least 7, so this width can
    // only vanish if the board itself was replaced.
    EXPECT_EQ(LevelText(data, 2).find("\"Width\": 5"), std::string::npos);
    EXPECT_TRUE(fs::exists(data / GeneratedLevelsManifest));
}

// The limit counts the manifest's outer object: 63 arrays plus the object make 64 levels and pass,
// 64 arrays make 65 and are refused.
TEST(GenerateToolTest, AManifestNestedTooDeepIsRefusedBeforeItIsParsed) {
    struct Case {
        const char* Name;
        std::size_t Depth;
        bool Generates;
    };
    // The note's arrays lie inside the manifest's object, one level more.
    const Case cases[] = {
        {"nested 100000 deep", 100000, false},
        {"one level past the limit", 64, false},
        {"at the limit", 63, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own folder, since a level written by one case would break another's
        // check that Levels is empty.
        const ScratchDirectory scratch;
        const fs::path data = MakeDataFolder(scratch, "data");
        // A note the tool does not know, before the records: the document holding it grows after
        // the deep value is in.
        const fs::path manifest =
            scratch.Write(fs::path("data") / GeneratedLevelsManifest,
                          R"({"note": )" + std::string(c.Depth, '[') + std::string(c.Depth, ']') +
                              R"(, "Levels": []})");

        const ToolRun run = RunTool(scratch.Path(), Generate(data, "2-2", "1"));

        // The accepted case must go on to write the level, which shows that the unknown note alone
        // is no reason to refuse.
        if (c.Generates) {
            EXPECT_EQ(run.ExitCode, 0) << run.Err;
            EXPECT_TRUE(fs::exists(data / "Levels" / "2.json"));
        } else {
            EXPECT_EQ(run.ExitCode, 1);
            EXPECT_NE(run.Err.find(manifest.string() +
                                   ": nested deeper than 64 levels; nothing was generated"),
                      std::string::npos)
                << run.Err;
            EXPECT_TRUE(fs::is_empty(data / "Levels")) << "nothing may be written";
        }
    }
}

// Every design of the curve with holes: the holes are stored as NONE cells at the shape's cells,
// nothing else stands on them, and they are no goal.
TEST(GenerateToolTest, ProposedHolesAreStoredCellsWithNothingOnThemAndNoGoal) {
    int designs = 0;
    for (const LevelDesign& design : DifficultyCurve()) {
        if (design.Holes == HoleShape::NONE) {
            continue;
        }
        ++designs;
        SCOPED_TRACE("level " + std::to_string(design.Level));
        const LevelConfig config = ProposeLevel(design, 5, design.Pieces);
        const LevelData& data = config.LevelData;
        std::vector<GridPosition> holes;
        for (const MapTargetData& record : data.ListMapTargetData) {
            // A cell type of NONE is what marks a record as a hole; the records left over are
            // counted as goal pieces at the end.
            if (record.GRID_TYPE == ::GRID_TYPE::NONE) {
                EXPECT_EQ(record.TARGET_TYPE, ::TARGET_TYPE::NONE);
                holes.push_back(*record.GridPosition);
            }
            // One record a cell: no goal piece was painted over a hole.
            EXPECT_EQ(std::count_if(data.ListMapTargetData.begin(), data.ListMapTargetData.end(),
                                    [&](const MapTargetData& other) {
                                        return *other.GridPosition == *record.GridPosition;
                                    }),
                      1);
        }
        // HoleCells lists cells by column, then row, as in (1, 1), (1, 9), (8, 1), (8, 9), and
        // comparing vectors is sensitive to order, so the collected holes are sorted the same way
        // first.
        std::sort(holes.begin(), holes.end(), [](const GridPosition& a, const GridPosition& b) {
            return a.PosX() != b.PosX() ? a.PosX() < b.PosX() : a.PosZ() < b.PosZ();
        });
        EXPECT_EQ(holes, HoleCells(design.Holes, design.Width, design.Height));
        ASSERT_TRUE(data.WinTargetData.has_value());
        for (const CollectItem& goal : data.WinTargetData->ListCollectItem) {
            EXPECT_FALSE(goal.WIN_TARGET_TYPE == ::WIN_TARGET_TYPE::GRID &&
                         goal.GRID_TYPE == ::GRID_TYPE::NONE);
        }
        // Holes and goal pieces together account for every record. The pieces are capped by what
        // the open cells allow: with 1 hole and 12 pieces asked for, 13 records are expected, or
        // fewer if MostPieces gives less than 12.
        EXPECT_EQ(static_cast<int>(data.ListMapTargetData.size()),
                  static_cast<int>(holes.size()) +
                      std::min(design.Pieces, MostPieces(OpenCells(design))));
    }
    // Without this the test would pass without checking anything if no design of the curve had
    // holes.
    EXPECT_GT(designs, 0);
}

// Each BadLine carries a case name, the arguments to run and, in Names, the piece of the error
// message that must appear.
class BadGenerateLineTest : public testing::TestWithParam<BadLine> {};

TEST_P(BadGenerateLineTest, IsRefusedWithAMessageNamingTheProblem) {
    const ScratchDirectory scratch;
    const fs::path data = MakeDataFolder(scratch, "data");
    std::vector<std::string> arguments = GetParam().Arguments;
    arguments.push_back("--data-dir");
    arguments.push_back(data.string());
    const ToolRun run = RunTool(scratch.Path(), arguments);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find(GetParam().Names), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
    // The folder starts without levels or manifest, so these two checks catch anything written
    // before the line was refused.
    EXPECT_TRUE(fs::is_empty(data / "Levels")) << "nothing may be written";
    EXPECT_FALSE(fs::exists(data / GeneratedLevelsManifest));
}

// Some messages follow from how the line is read: --force takes no value, so 'yes' counts as a
// second levels argument, and '-3' is taken as the seed's value, not as an option. Two cases run
// the other way round, one giving check an option of generate and one giving generate an option of
// check. The names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    LevelsTool, BadGenerateLineTest,
    testing::Values(
        BadLine{"NoLevels", {"generate", "--seed", "1"}, "generate needs the levels"},
        BadLine{"NoSeed", {"generate", "11-12"}, "generate needs --seed S"},
        BadLine{"BeyondTheCurve",
                {"generate", "95-101", "--seed", "1"},
                "levels 1 to 100, the levels of the difficulty curve, not 101"},
        BadLine{"RangeBackwards", {"generate", "12-11", "--seed", "1"}, "bad level range '12-11'"},
        BadLine{"BadSeed", {"generate", "11", "--seed", "-3"}, "--seed '-3'"},
        BadLine{"ZeroRuns", {"generate", "11", "--seed", "1", "--runs", "0"}, "--runs '0'"},
        BadLine{"ForceWithAValue",
                {"generate", "11", "--seed", "1", "--force", "yes"},
                "levels given twice: 'yes'"},
        BadLine{"PolicyGiven",
                {"generate", "11", "--seed", "1", "--policy", "random"},
                "generate takes no '--policy'"},
        BadLine{"OutGiven",
                {"generate", "11", "--seed", "1", "--out", "out"},
                "generate takes no '--out'"},
        BadLine{"ForceForCheck", {"check", "1", "--force"}, "--force is for generate"},
        BadLine{"ProgressLinesForGenerate",
                {"generate", "2-3", "--seed", "1", "--progress-lines"},
                "--progress-lines is for check"}),
    [](const testing::TestParamInfo<BadLine>& param) { return std::string(param.param.Name); });

}  // namespace
