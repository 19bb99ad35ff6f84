/*
 * Tests how bot runs become a level check's report, and how both travel as JSON lines. Summarize
 * turns one level's BotRunResult list into a LevelSummary; a CheckReport gathers the summaries and
 * is written as Markdown or as JSON lines, which ReadReportJsonLines must turn back into the same
 * table. Several refusal cases take a line the encoder produced and change one member, so that
 * this change alone is what gets refused. The RunWire tests hold a single run's record to a round
 * trip and to the same nesting limit.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "LevelReport.h"
#include "RunWire.h"

namespace {

// The labels are the curve's bands, parted where the bands part.
TEST(LevelReportTest, LabelsPartAtTheCurvesBands) {
    struct Case {
        double WinRate;
        const char* Label;
    };
    // The rates sit on both sides of each threshold, and the threshold itself belongs to the
    // easier band: 0.90 is easy, 0.899 is steady. No band lies below super hard, so 0.25 and 0.0
    // share it.
    const Case cases[] = {
        {1.0, "easy"},         {0.90, "easy"},       {0.899, "steady"},   {0.75, "steady"},
        {0.749, "tough"},      {0.60, "tough"},      {0.599, "hard"},     {0.45, "hard"},
        {0.449, "super hard"}, {0.25, "super hard"}, {0.0, "super hard"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurveBandName(BandOf(c.WinRate)), c.Label) << "win rate " << c.WinRate;
        // The label must parse back to its own band, because the JSON lines carry it as text.
        EXPECT_EQ(ParseCurveBand(c.Label), BandOf(c.WinRate));
    }
    EXPECT_FALSE(ParseCurveBand("mild").has_value());
}

BotRunResult Played(RunOutcome outcome, int turns, int summonsLeft) {
    BotRunResult result;
    result.Outcome = outcome;
    result.Turns = turns;
    result.SummonsLeft = summonsLeft;
    return result;
}

TEST(LevelReportTest, SummaryCountsOverWinsOnly) {
    struct Case {
        const char* Name;
        std::vector<BotRunResult> Runs;
        double WinRate;
        // Empty when no run was won, which is not the same as a median of 0.
        std::optional<double> MedianSummonsLeft;
        std::optional<int> BestTurns;
    };
    std::vector<BotRunResult> forty;
    for (int turns = 40; turns >= 1; --turns) {
        // The wins go in from slowest to quickest, so the best turns cannot be read off the front
        // of the list. Among the remainders 0 comes up five times and 1, 2 and 3 six times each,
        // so the 20th and 21st of the sorted values are both 3 and the median is 3.0.
        forty.push_back(Played(RunOutcome::WON, turns, turns % 7));
    }
    const Case cases[] = {
        {"NoWin", {Played(RunOutcome::LOST, 3, 0), Played(RunOutcome::CAPPED, 50, 9)}, 0.0, {}, {}},
        // Losses with many summons left count for nothing; two wins: the middle of 4 and 6.
        {"TwoWins",
         {Played(RunOutcome::WON, 9, 4), Played(RunOutcome::LOST, 1, 30),
          Played(RunOutcome::WON, 5, 6), Played(RunOutcome::STUCK, 0, 30)},
         0.5,
         5.0,
         5},
        // The quickest 5 % of 40 wins are two: 1 and 2 turns.
        {"FortyWins", forty, 1.0, 3.0, 2},
    };
    LevelFacts facts;
    facts.Level = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const LevelSummary summary = Summarize(facts, BotPolicy::AIM, c.Runs);
        EXPECT_EQ(summary.Runs, static_cast<int>(c.Runs.size()));
        EXPECT_DOUBLE_EQ(summary.WinRate, c.WinRate);
        // Comparing the optionals also checks that a median is absent where it should be. Plain
        // equality works because 5.0 and 3.0 are exact in a double.
        EXPECT_EQ(summary.MedianSummonsLeft, c.MedianSummonsLeft);
        EXPECT_EQ(summary.BestTurns, c.BestTurns);
        // Each run counts under exactly one outcome; the reader refuses a line whose counts break
        // this sum.
        EXPECT_EQ(summary.Won + summary.Lost + summary.Capped + summary.Stuck, summary.Runs);
    }
}

TEST(LevelReportTest, OnlyTheAimingBotIsLabelled) {
    // Both policies get the same winning run, so the policy alone decides whether there is a
    // label.
    const std::vector<BotRunResult> runs{Played(RunOutcome::WON, 3, 2)};
    EXPECT_TRUE(Summarize({}, BotPolicy::AIM, runs).Label.has_value());
    EXPECT_FALSE(Summarize({}, BotPolicy::RANDOM, runs).Label.has_value());
}

// A check of three levels: one won now and then, one never won, one whose file did not load.
CheckReport SmallCheck() {
    CheckReport report;
    report.Policy = BotPolicy::AIM;
    // Must match the length of both run lists below, which hold four runs each.
    report.RunsPerLevel = 4;
    report.Seed = 7;
    std::vector<BotRunResult> someWins{
        Played(RunOutcome::WON, 9, 4), Played(RunOutcome::LOST, 1, 0),
        Played(RunOutcome::WON, 5, 6), Played(RunOutcome::CAPPED, 60, 2)};
    // Goals are set on the first run only, and that is enough for the table to show WET 4, ROCK 2.
    someWins[0].GoalsAtStart = {{"WET", 4}, {"ROCK", 2}};
    report.Levels.push_back(
        Summarize({1, "data/Levels/1.json", 7, 7, 18}, BotPolicy::AIM, someWins));
    // Four equal losses, one of which then becomes a stuck run with an error: three lost, one
    // stuck, and the "1 of 4" in the table's error line.
    std::vector<BotRunResult> noWins(4, Played(RunOutcome::LOST, 3, 0));
    noWins[2].Outcome = RunOutcome::STUCK;
    noWins[2].Error = "a touch could not be made";
    report.Levels.push_back(Summarize({2, "data/Levels/2.json", 8, 9, 12}, BotPolicy::AIM, noWins));
    report.Problems.push_back({"data/Levels/3.json", "LevelData.Width: not a number"});
    return report;
}

TEST(LevelReportTest, JsonLinesReadBackToTheSameTable) {
    const CheckReport check = SmallCheck();
    std::string error;
    const std::optional<CheckReport> read = ReadReportJsonLines(ReportJsonLines(check), error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->Policy, BotPolicy::AIM);
    EXPECT_EQ(read->Seed, 7u);
    EXPECT_EQ(read->RunsPerLevel, 4);
    ASSERT_EQ(read->Levels.size(), 2u);
    EXPECT_EQ(read->Levels[1].RunErrors, check.Levels[1].RunErrors);

    const std::string table = ReportMarkdown(*read);
    // Whatever the table shows has to survive the JSON lines, or the two texts differ.
    EXPECT_EQ(table, ReportMarkdown(check));
    // Level 1 won 2 of 4 runs, hence 50 % and hard; its wins left 4 and 6 summons, hence the
    // median 5, and the quicker one took 5 turns.
    for (const char* row : {
             // Levels 1 and 2 are easy on the curve.
             "| 1 | 7 x 7 | 18 | WET 4, ROCK 2 | 50 % | 5 | 5 | hard | easy (too hard) |",
             // Without a win there is no median and no best turns; the label still says it.
             "| 2 | 8 x 9 | 12 | none | 0 % | - | - | super hard | easy (too hard) |",
             "2 of 2 levels land outside their band: 1 2.",
             "- level 2: 1 of 4; a touch could not be made",
             "- data/Levels/3.json: LevelData.Width: not a number",
         }) {
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
    }
}

// The curve column reads each label against the band the curve asks of that level.
TEST(LevelReportTest, CurveColumnMarksTheLevelsOutsideTheirBand) {
    struct Case {
        int Level;
        int Wins;  // of 20
        const char* Row;
        bool Missed;
    };
    // The curve asks for super hard at level 30 and steady at level 21. 18 wins of 20 are exactly
    // 0.90 and so already too easy for steady, while 17 give 0.85 and fit. Level 150 has no band
    // on the curve, so its column is a dash and it cannot miss.
    const Case cases[] = {
        {30, 6, "| 30 % | 1 | 1 | super hard | super hard |", false},
        {30, 2, "| 10 % | 1 | 1 | super hard | super hard (too hard) |", true},
        {21, 19, "| 95 % | 1 | 1 | easy | steady (too easy) |", true},
        {21, 18, "| 90 % | 1 | 1 | easy | steady (too easy) |", true},
        {21, 17, "| 85 % | 1 | 1 | steady | steady |", false},
        {150, 10, "| 50 % | 1 | 1 | hard | - |", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.Level << ", " << c.Wins << " wins");
        std::vector<BotRunResult> runs(20, Played(RunOutcome::LOST, 3, 0));
        for (int i = 0; i < c.Wins; ++i) {
            // Every win takes 1 turn and leaves 1 summon, which fixes the median and best turns at
            // 1 in each row and leaves the rate as the only thing that varies.
            runs[static_cast<std::size_t>(i)] = Played(RunOutcome::WON, 1, 1);
        }
        CheckReport report;
        report.RunsPerLevel = 20;
        report.Levels.push_back(Summarize({c.Level, "x.json", 9, 9, 40}, BotPolicy::AIM, runs));
        const std::string table = ReportMarkdown(report);
        EXPECT_NE(table.find(c.Row), std::string::npos) << table;
        // The list of missed levels must agree with the mark in the table.
        EXPECT_EQ(LevelsOffTheCurve(report),
                  c.Missed ? std::vector<int>{c.Level} : std::vector<int>{});
    }
}

TEST(LevelReportTest, LinesThatAreNotACheckAreRefusedByLine) {
    const std::string good = ReportJsonLines(SmallCheck());
    const std::string first = good.substr(0, good.find('\n') + 1);
    // Edits a copy of the first line. If `from` does not occur, find gives npos and replace
    // throws, so a renamed member breaks the test instead of leaving the line unchanged.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = first;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* Name;
        std::string Text;
        const char* Names;
    };
    const Case cases[] = {
        {"NotJson", first + "{level\n", "line 2: not a JSON object"},
        {"NotAnObject", "[1, 2]\n", "line 1: not a JSON object"},
        {"RateAboveOne", replaced("\"win_rate\":0.5", "\"win_rate\":1.5"), "\"win_rate\""},
        {"UnknownLabel", replaced("\"label\":\"hard\"", "\"label\":\"mild\""), "\"label\""},
        {"MissingRuns", replaced("\"runs\":4,", ""), "\"runs\""},
        {"CountsDoNotAddUp", replaced("\"won\":2", "\"won\":3"), "\"runs\""},
        {"UnknownPolicy", replaced("\"policy\":\"aim\"", "\"policy\":\"greedy\""), "\"policy\""},
        {"ProblemWithoutError", first + "\n{\"file\":\"x.json\"}\n", "line 3: \"error\""},
        {"TwoChecksMixed", first + replaced("\"seed\":7", "\"seed\":8"), "line 2: another check"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadReportJsonLines(c.Text, error).has_value()) << c.Name;
        EXPECT_NE(error.find(c.Names), std::string::npos) << c.Name << ": " << error;
    }
}

// `line` (one JSON object) with a note the tools do not know, `depth` arrays deep, as its first
// member: the object holding it grows after the deep value is in.
std::string WithNote(const std::string& line, std::size_t depth) {
    // Cuts the opening brace off `line` and puts the note in its place, so `line` must start with
    // a brace and have at least one member, or a stray comma is left. With depth 2, {"a":1}
    // becomes {"note":[[]],"a":1}.
    return R"({"note":)" + std::string(depth, '[') + std::string(depth, ']') + "," + line.substr(1);
}

// The note's arrays lie inside the line's object, one level more.
struct NestingCase {
    const char* Name;
    std::size_t Depth;
    bool Reads;
};
// The object counts as a level too: 63 arrays make 64 levels and still read, 64 make 65 and do
// not.
constexpr NestingCase kNestingCases[] = {
    {"nested 100000 deep", 100000, false},
    {"one level past the limit", 64, false},
    {"at the limit", 63, true},
};

TEST(LevelReportTest, NestingIsBoundedBeforeALineIsParsed) {
    const std::string good = ReportJsonLines(SmallCheck());
    const std::size_t firstEnd = good.find('\n');
    const std::string first = good.substr(0, firstEnd);
    // Starts with the newline that `first` lacks, so the lines keep their numbers when joined
    // again.
    const std::string rest = good.substr(firstEnd);
    for (const NestingCase& c : kNestingCases) {
        SCOPED_TRACE(c.Name);
        std::string error;
        const std::optional<CheckReport> read =
            ReadReportJsonLines(WithNote(first, c.Depth) + rest, error);
        if (c.Reads) {
            ASSERT_TRUE(read.has_value()) << error;
            // An unknown member is ignored and not kept, so writing the report again gives the
            // original text.
            EXPECT_EQ(ReportJsonLines(*read), good);
        } else {
            EXPECT_FALSE(read.has_value());
            // The exact message shows that the depth was the reason, not some later parse error.
            EXPECT_EQ(error, "line 1: nested deeper than 64 levels");
        }
    }
}

TEST(RunWireTest, RecordComesBackAsSent) {
    RunRecord record;
    record.Level = 12;
    record.Run = 99;
    record.Result.Outcome = RunOutcome::CAPPED;
    record.Result.Turns = 17;
    record.Result.WellTaps = 4;
    record.Result.Bins = 2;
    record.Result.SummonsLeft = 6;
    // One third has no finite decimal form, so the record compares equal only if the encoder
    // writes enough digits to restore the same double.
    record.Result.GameSeconds = 1.0 / 3.0;
    record.Result.GoalsAtStart = {{"WET", 4}, {"SMALL_FLAME", 2}};
    record.Result.GoalsLeft = {{"WET", 0}, {"SMALL_FLAME", 1}};
    // The quotes and the line break must be escaped, or the record would spill over into a second
    // line.
    record.Result.Error = "a \"quoted\"\nline";
    const std::string line = EncodeRunRecord(record);
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one record, one line";
    EXPECT_EQ(DecodeRunRecord(line), record);
}

TEST(RunWireTest, NestingIsBoundedBeforeALineIsParsed) {
    RunRecord record;
    record.Level = 3;
    record.Run = 1;
    record.Result.GoalsAtStart = {{"WET", 4}};
    const std::string line = EncodeRunRecord(record);
    for (const NestingCase& c : kNestingCases) {
        SCOPED_TRACE(c.Name);
        const std::optional<RunRecord> read = DecodeRunRecord(WithNote(line, c.Depth));
        if (c.Reads) {
            EXPECT_EQ(read, record);
        } else {
            // An empty result is the only sign of refusal here, as DecodeRunRecord gives no error
            // text.
            EXPECT_FALSE(read.has_value());
        }
    }
}

TEST(RunWireTest, OtherLinesAreRefused) {
    // The last line has a member for each field the round trip test sets, but its outcome is not a
    // known one.
    for (const char* line : {"", "not json", "[]", R"({"level":1})",
                             R"({"level":1,"run":0,"outcome":"flew","turns":0,"well_taps":0,)"
                             R"("bins":0,"summons_left":0,"seconds":0,"goals_at_start":[],)"
                             R"("goals_left":[],"error":""})"}) {
        EXPECT_FALSE(DecodeRunRecord(line).has_value()) << line;
    }
}

}  // namespace
