#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelReport.h"
#include "RunWire.h"

namespace {

TEST(LevelReportTest, LabelsPartAtTheirWinRates) {
    struct Case {
        double WinRate;
        const char* Label;
    };
    const Case cases[] = {
        {1.0, "easy"},  {0.70, "easy"},        {0.699, "hard"},
        {0.45, "hard"}, {0.449, "super hard"}, {0.0, "super hard"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DifficultyName(DifficultyOf(c.WinRate)), c.Label) << "win rate " << c.WinRate;
    }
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
        std::optional<double> MedianSummonsLeft;
        std::optional<int> BestTurns;
    };
    std::vector<BotRunResult> forty;
    for (int turns = 40; turns >= 1; --turns) {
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
        EXPECT_EQ(summary.MedianSummonsLeft, c.MedianSummonsLeft);
        EXPECT_EQ(summary.BestTurns, c.BestTurns);
        EXPECT_EQ(summary.Won + summary.Lost + summary.Capped + summary.Stuck, summary.Runs);
    }
}

TEST(LevelReportTest, OnlyTheAimingBotIsLabelled) {
    const std::vector<BotRunResult> runs{Played(RunOutcome::WON, 3, 2)};
    EXPECT_TRUE(Summarize({}, BotPolicy::AIM, runs).Label.has_value());
    EXPECT_FALSE(Summarize({}, BotPolicy::RANDOM, runs).Label.has_value());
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
    record.Result.GameSeconds = 1.0 / 3.0;
    record.Result.GoalsAtStart = {{"WET", 4}, {"SMALL_FLAME", 2}};
    record.Result.GoalsLeft = {{"WET", 0}, {"SMALL_FLAME", 1}};
    record.Result.Error = "a \"quoted\"\nline";
    const std::string line = EncodeRunRecord(record);
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one record, one line";
    EXPECT_EQ(DecodeRunRecord(line), record);
}

TEST(RunWireTest, OtherLinesAreRefused) {
    for (const char* line : {"", "not json", "[]", R"({"level":1})",
                             R"({"level":1,"run":0,"outcome":"flew","turns":0,"well_taps":0,)"
                             R"("bins":0,"summons_left":0,"seconds":0,"goals_at_start":[],)"
                             R"("goals_left":[],"error":""})"}) {
        EXPECT_FALSE(DecodeRunRecord(line).has_value()) << line;
    }
}

}  // namespace
