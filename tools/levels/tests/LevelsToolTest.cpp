/*
 * Runs the levels tool as a child process through RunTool and judges it by its exit code, its two
 * output streams and the files it leaves in a scratch directory. The check command plays stored
 * levels and writes levels.jsonl and levels.md; the report command reads such lines and writes the
 * table and a picture. Across these tests exit code 0 means success, 1 that a level, the input or
 * gnuplot failed, and 2 that the request was refused before any output was written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "flow/ScratchDirectory.h"
#include "support/LevelFiles.h"

namespace {

using playedlevel::Board;
using playedlevel::Record;

// Two small levels of the test's own in a data folder: one the bot wins at once, one it needs
// a few merges for.
class LevelsToolTest : public testing::Test {
protected:
    LevelsToolTest() {
        // The position in the list gives the level number: the 1 x 2 board is stored as level 1
        // and the 3 x 3 board as level 2. Tests below rely on these numbers and sizes.
        const std::vector<Board> boards{
            Board{1, 2, {Record{1, 1, ::GRID_TYPE::DRY}}},
            Board{3, 3, {Record{2, 2, ::GRID_TYPE::WET}, Record{1, 3, ::GRID_TYPE::DRY}}}};
        // The 20 is the summons count, which shows up as the third column of the table.
        playedlevel::WriteLevels(Data(), boards, 20);
    }

    [[nodiscard]] std::filesystem::path Data() const { return m_Scratch.Path() / "data"; }
    [[nodiscard]] const std::filesystem::path& Folder() const { return m_Scratch.Path(); }

    // GoogleTest builds a new fixture for each test, so each one gets its own levels and may spoil
    // them. The member is ready before the constructor body writes into it.
    ScratchDirectory m_Scratch;
};

TEST_F(LevelsToolTest, ResultsAreTheSameForOneWorkerAndTwo) {
    std::vector<std::string> files;
    for (const char* jobs : {"1", "2"}) {
        // Each worker count has its own output folder, so the second run cannot overwrite or reuse
        // the files of the first.
        const std::string out = std::string("out-") + jobs;
        const ToolRun run = RunTool(Folder(), {"check", "--data-dir", Data().string(), "--runs",
                                               "5", "--jobs", jobs, "--seed", "11", "--out", out});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_NE(run.Out.find("| 1 | 1 x 2 | 20 | DRY 1 |"), std::string::npos) << run.Out;
        // The table on standard output and the one in levels.md are the same text.
        EXPECT_EQ(ScratchDirectory::Read(Folder() / out / "levels.md"), run.Out);
        files.push_back(ScratchDirectory::Read(Folder() / out / "levels.jsonl"));
    }
    EXPECT_NE(files[0].find("\"runs\":5"), std::string::npos) << files[0];
    // The lines must match byte for byte, so neither the number of workers nor the order in which
    // they finish may show in them.
    EXPECT_EQ(files[0], files[1]);
}

TEST(LevelsCheckTest, MoreRunsInAllThanACheckHoldsAreRefusedBeforeAnyIsPlayed) {
    // Eleven levels of 100000 runs each: every level's runs are allowed, all of them together
    // are not.
    const ScratchDirectory scratch;
    // 11 x 100000 is 1100000 runs, over the limit of 1000000. Ten levels would land exactly on the
    // limit, so eleven is the smallest number that goes past it.
    const std::vector<Board> boards(11, Board{1, 2, {Record{1, 1, ::GRID_TYPE::DRY}}});
    playedlevel::WriteLevels(scratch.Path() / "data", boards, 20);
    const ToolRun run = RunTool(
        scratch.Path(), {"check", "--data-dir", "data", "--runs", "100000", "--out", "out"});
    // The same exit code as for a bad command line, although here the levels have to be counted
    // first.
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find("11 levels with --runs 100000 are more than the 1000000 runs"),
              std::string::npos)
        << run.Err;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "out")) << "nothing may be written";
}

TEST_F(LevelsToolTest, LevelThatDoesNotLoadIsNamedAndTheOthersAreChecked) {
    const std::filesystem::path broken = Data() / "Levels" / "2.json";
    std::string text = ScratchDirectory::Read(broken);
    const std::string width = "\"Width\": 3";
    // Stops here if the level writer spells the width differently; otherwise the replace below
    // would get npos and throw.
    ASSERT_NE(text.find(width), std::string::npos) << text;
    text.replace(text.find(width), width.size(), "\"Width\": \"three\"");
    m_Scratch.Write("data/Levels/2.json", text);

    // The range reaches one past the two stored levels, so a single run meets a good file, a
    // broken one and a missing one.
    const ToolRun run = RunTool(
        Folder(), {"check", "1-3", "--data-dir", Data().string(), "--runs", "2", "--out", "out"});
    // Exit code 1 reports the bad levels, yet the table and the lines of the good one are still
    // written.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("2.json: LevelData.Width"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("3.json: no such level file"), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("| 1 | 1 x 2 |"), std::string::npos) << run.Out;
    const std::string lines = ScratchDirectory::Read(Folder() / "out" / "levels.jsonl");
    // The comma after the number keeps level 1 from matching a level such as 10.
    EXPECT_NE(lines.find("\"level\":1,"), std::string::npos) << lines;
    // The broken level gets a line of its own, with its file followed directly by the error.
    EXPECT_NE(lines.find("2.json\",\"error\""), std::string::npos) << lines;
}

TEST_F(LevelsToolTest, LevelGivenByFileIsChecked) {
    // No --out is given, so only the printed table is looked at.
    const ToolRun run =
        RunTool(Folder(), {"check", "--file", (Data() / "Levels" / "2.json").string(), "--data-dir",
                           Data().string(), "--runs", "2"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("| 2 | 3 x 3 | 20 |"), std::string::npos) << run.Out;
}

// The lines a check of two levels wrote (one won half the time, one never) and one level whose
// file did not load.
constexpr const char* kCheckLines =
    R"({"level":1,"file":"data/Levels/1.json","width":7,"height":7,"summons":18,"goals":{"WET":4},)"
    R"("policy":"aim","seed":1,"runs":10,"won":5,"lost":5,"capped":0,"stuck":0,"win_rate":0.5,)"
    R"("median_summons_left":3,"best_turns":6,"label":"hard"})"
    "\n"
    R"({"level":2,"file":"data/Levels/2.json","width":8,"height":8,"summons":9,"goals":{"ROCK":2},)"
    R"("policy":"aim","seed":1,"runs":10,"won":0,"lost":10,"capped":0,"stuck":0,"win_rate":0,)"
    R"("median_summons_left":null,"best_turns":null,"label":"super hard"})"
    "\n"
    R"({"file":"data/Levels/3.json","error":"LevelData.Width: not a number"})"
    "\n";

bool IsPng(const std::string& bytes) {
    // Compares the eight signature bytes that open every PNG file; what the picture shows is not
    // checked. The literal has no zero byte, so starts_with sees all of it, and the hex escape
    // ends at the P, which is no hex digit.
    return bytes.starts_with("\x89PNG\r\n\x1a\n");
}

TEST(LevelsReportTest, WritesTheTableAndThePictureOfACheck) {
    const ScratchDirectory scratch;
    scratch.Write("in/levels.jsonl", kCheckLines);
    const ToolRun run = RunTool(scratch.Path(), {"report", "--in", "in", "--out", "out"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string table = ScratchDirectory::Read(scratch.Path() / "out" / "levels.md");
    // The rows end at the label, leaving the curve column out. Level 2 has null for its median and
    // best turns, and both must come out as dashes.
    for (const char* row : {"| 1 | 7 x 7 | 18 | WET 4 | 50 % | 3 | 6 | hard |",
                            "| 2 | 8 x 8 | 9 | ROCK 2 | 0 % | - | - | super hard |",
                            "- data/Levels/3.json: LevelData.Width: not a number"}) {
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
    }
    EXPECT_TRUE(IsPng(ScratchDirectory::Read(scratch.Path() / "out" / "levels.png")));
    // With a separate --out, no table may appear in the input folder.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "in" / "levels.md"));
}

TEST(LevelsReportTest, WithoutGnuplotTheTableIsWrittenAndThePackageNamed) {
    const ScratchDirectory scratch;
    // The report command below gets neither --in nor --out, so this also pins docs as the default
    // folder for both.
    scratch.Write("docs/levels.jsonl", kCheckLines);
    std::filesystem::create_directories(scratch.Path() / "empty");
    // An empty folder as the whole PATH hides gnuplot even on a machine that has it. The tool
    // itself still starts, because posix_spawn takes its path directly and does not search PATH.
    const std::string path = (scratch.Path() / "empty").string();
    const ToolRun run = RunTool(scratch.Path(), {"report"}, &path);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("gnuplot is not installed"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("gnuplot-nox"), std::string::npos) << run.Err;
    // The table does not depend on gnuplot, so it must be there although the run failed and no
    // picture was made.
    EXPECT_NE(ScratchDirectory::Read(scratch.Path() / "docs" / "levels.md").find("| 1 | 7 x 7 |"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "docs" / "levels.png"));
}

TEST(LevelsReportTest, InputThatIsNoCheckLeavesTheOldFilesAlone) {
    struct Case {
        const char* Name;
        const char* Lines;  // null: no levels.jsonl at all
        const char* Names;
    };
    // When the input is missing, the message must name the check command that would create it. In
    // the second case the object is never closed, so its only line does not parse.
    const Case cases[] = {
        {"Missing", nullptr, "check --out in"},
        {"NotJson", "{\"level\":1,\n", "line 1: not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new directory for each case keeps the files of one from being found by the next.
        const ScratchDirectory scratch;
        if (c.Lines != nullptr) {
            scratch.Write("in/levels.jsonl", c.Lines);
        }
        scratch.Write("in/levels.md", "old table");
        const ToolRun run = RunTool(scratch.Path(), {"report", "--in", "in"});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find(c.Names), std::string::npos) << run.Err;
        // The input must be read and accepted before any output is opened, or a failed run would
        // cost the user the earlier table.
        EXPECT_EQ(ScratchDirectory::Read(scratch.Path() / "in" / "levels.md"), "old table");
    }
}

// The parameter type comes from ToolRun.h, where its stream operator makes a failing case print
// its name instead of raw bytes.
class BadCommandLineTest : public testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLineTest, IsRefusedWithAMessageNamingTheProblem) {
    const ScratchDirectory scratch;
    const ToolRun run = RunTool(scratch.Path(), GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    // Only a part of the message is compared, so its wording may grow as long as it still names
    // the problem.
    EXPECT_NE(run.Err.find(GetParam().Names), std::string::npos) << run.Err;
    // A refusal goes to standard error alone, so output piped elsewhere stays empty.
    EXPECT_EQ(run.Out, "");
    // Many cases pass "--out out" so that a tool which carried on regardless would leave this
    // folder behind.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "out")) << "nothing may be written";
}

// Several values sit one past a limit: 257 jobs, 100001 runs, a cap of 86401, 2147483648 for a
// 32-bit int and 18446744073709551616, which is 2 to the 64th, for the seed. 1e400 is too large
// for a double. "nan" needs its own case because it compares false with both ends of a range, so a
// plain test for too small or too large lets it through. The last argument turns each Name into
// part of the test's name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    LevelsTool, BadCommandLineTest,
    testing::Values(
        BadLine{"NoCommand", {}, "no command"},
        BadLine{"UnknownCommand", {"chek", "1"}, "unknown command 'chek'"},
        BadLine{"UnknownOption",
                {"check", "1", "--speed", "2", "--out", "out"},
                "unknown option '--speed'"},
        BadLine{"RangeBackwards", {"check", "5-3", "--out", "out"}, "bad level range '5-3'"},
        BadLine{"RangeNotNumbers", {"check", "a-b", "--out", "out"}, "bad level range 'a-b'"},
        BadLine{"LevelZero", {"check", "0", "--out", "out"}, "bad level range '0'"},
        BadLine{"MissingFile",
                {"check", "--file", "nowhere.json", "--out", "out"},
                "--file 'nowhere.json': no such file"},
        BadLine{"ZeroRuns", {"check", "1", "--runs", "0", "--out", "out"}, "--runs '0'"},
        BadLine{"NegativeRuns", {"check", "1", "--runs", "-4", "--out", "out"}, "--runs '-4'"},
        BadLine{"ZeroJobs", {"check", "1", "--jobs", "0", "--out", "out"}, "--jobs '0'"},
        BadLine{"MoreJobsThanAMachineRuns",
                {"check", "1", "--jobs", "257", "--out", "out"},
                "--jobs '257': the workers must be a number from 1 to 256"},
        BadLine{"JobsBeyondAWholeNumber",
                {"check", "1", "--jobs", "99999999999", "--out", "out"},
                "--jobs '99999999999'"},
        BadLine{"RunsWithoutEnd",
                {"check", "1", "--runs", "100001", "--out", "out"},
                "--runs '100001': the runs a level must be a number from 1 to 100000"},
        BadLine{"RunsBeyondAWholeNumber",
                {"check", "1", "--runs", "2147483648", "--out", "out"},
                "--runs '2147483648'"},
        BadLine{"SeedBeyond64Bits",
                {"check", "1", "--seed", "18446744073709551616", "--out", "out"},
                "--seed '18446744073709551616'"},
        BadLine{"NegativeSeed", {"check", "1", "--seed", "-1", "--out", "out"}, "--seed '-1'"},
        BadLine{"CapNotANumber", {"check", "1", "--cap", "nan", "--out", "out"}, "--cap 'nan'"},
        BadLine{"CapWithoutEnd", {"check", "1", "--cap", "inf", "--out", "out"}, "--cap 'inf'"},
        BadLine{
            "CapBeyondADouble", {"check", "1", "--cap", "1e400", "--out", "out"}, "--cap '1e400'"},
        BadLine{"CapBeyondADay",
                {"speed", "1", "--cap", "86401"},
                "--cap '86401': the cap must be game seconds above 0, at most 86400"},
        BadLine{"LevelBeyondOurs", {"check", "100001", "--out", "out"}, "bad level range '100001'"},
        BadLine{"RangeEndBeyondAWholeNumber",
                {"check", "1-2147483648", "--out", "out"},
                "bad level range '1-2147483648'"},
        BadLine{"RangeWithoutAnEnd", {"check", "3-", "--out", "out"}, "bad level range '3-'"},
        BadLine{"UnknownPolicy",
                {"check", "1", "--policy", "greedy", "--out", "out"},
                "--policy 'greedy': unknown policy"},
        BadLine{"OptionWithoutValue", {"check", "1", "--runs"}, "'--runs' needs a value"},
        BadLine{"LevelsTwice", {"check", "1", "2", "--out", "out"}, "levels given twice"},
        BadLine{"ReportWithLevels", {"report", "1-3", "--out", "out"}, "report takes --in"},
        BadLine{"ReportWithoutFolder", {"report", "--out"}, "'--out' needs a value"}),
    [](const testing::TestParamInfo<BadLine>& param) { return std::string(param.param.Name); });

}  // namespace
