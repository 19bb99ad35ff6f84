#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DifficultyCurve.h"
#include "LevelBot.h"

// A level is labelled by how hard it plays: the band of the difficulty curve that holds the
// aiming bot's win rate (BandOf), so a label reads against the band the curve asks for.

// The share of a level's wins, the quickest ones, whose turns the report gives.
inline constexpr double BestWinsShare = 0.05;

// What the level file says about the level.
struct LevelFacts {
    // The level's number: the file's number under Levels/, or its own Level field for a file
    // given by name.
    int Level = 0;
    std::string File;
    int Width = 0;
    int Height = 0;
    int Summons = 0;
};

// The runs of one level, taken together.
struct LevelSummary {
    LevelFacts Facts;
    // The goals the board gave the level at its start, as the gameplay screen shows them.
    std::vector<GoalCount> Goals;
    int Runs = 0;
    int Won = 0;
    int Lost = 0;
    int Capped = 0;
    int Stuck = 0;
    double WinRate = 0.0;
    // Over the won runs; none without a win.
    std::optional<double> MedianSummonsLeft;
    // The most turns any of the quickest BestWinsShare of the wins took (at least one win counts);
    // none without a win.
    std::optional<int> BestTurns;
    // Only for the aiming bot, whose win rate the labels are made for.
    std::optional<CurveBand> Label;
    // What went wrong in runs that could not be played, each told once.
    std::vector<std::string> RunErrors;
};

// `runs` in run order.
[[nodiscard]] LevelSummary Summarize(const LevelFacts& facts, BotPolicy policy,
                                     const std::vector<BotRunResult>& runs);

// A level that could not be checked: its file and what is wrong with it.
struct LevelProblem {
    std::string File;
    std::string What;
};

struct CheckReport {
    BotPolicy Policy = BotPolicy::AIM;
    int RunsPerLevel = 0;
    uint64_t Seed = 0;
    std::vector<LevelSummary> Levels;
    std::vector<LevelProblem> Problems;
};

// One JSON object per line: every level checked, then every level that could not be.
[[nodiscard]] std::string ReportJsonLines(const CheckReport& report);
// The report back from what ReportJsonLines wrote (blank lines are passed over); empty, with the
// line's number and what is wrong with it in `error`, when a line is not one of those.
[[nodiscard]] std::optional<CheckReport> ReadReportJsonLines(std::string_view text,
                                                             std::string& error);
// A table of the levels checked and a list of those that could not be.
[[nodiscard]] std::string ReportMarkdown(const CheckReport& report);
// The aiming bot's levels of the curve whose win rate misses the band the curve asks for, in the
// report's order.
[[nodiscard]] std::vector<int> LevelsOffTheCurve(const CheckReport& report);
// "WET 4, ROCK 2"; "none" without a goal.
[[nodiscard]] std::string GoalsText(const std::vector<GoalCount>& goals);
