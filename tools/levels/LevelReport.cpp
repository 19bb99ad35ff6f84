#include "LevelReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// "64 %", "100 %", "7.5 %": whole percents unless the rate falls between them.
std::string PercentText(double rate) {
    const double percent = rate * 100.0;
    char text[32];
    if (std::fabs(percent - std::round(percent)) < 0.05) {
        std::snprintf(text, sizeof text, "%.0f %%", percent);
    } else {
        std::snprintf(text, sizeof text, "%.1f %%", percent);
    }
    return text;
}

std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.1f", value);
    return text;
}

// Markdown cells are split at "|".
std::string CellText(std::string text) {
    std::string out;
    for (const char c : text) {
        if (c == '|') {
            out += "\\|";
        } else if (c == '\n' || c == '\r') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

Difficulty DifficultyOf(double winRate) {
    if (winRate >= EasyWinRate) {
        return Difficulty::EASY;
    }
    return winRate >= HardWinRate ? Difficulty::HARD : Difficulty::SUPER_HARD;
}

std::string_view DifficultyName(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::EASY:
            return "easy";
        case Difficulty::HARD:
            return "hard";
        case Difficulty::SUPER_HARD:
            return "super hard";
    }
    return "?";
}

LevelSummary Summarize(const LevelFacts& facts, BotPolicy policy,
                       const std::vector<BotRunResult>& runs) {
    LevelSummary summary;
    summary.Facts = facts;
    summary.Runs = static_cast<int>(runs.size());
    std::vector<int> summonsLeft;
    std::vector<int> turns;
    for (const BotRunResult& run : runs) {
        switch (run.Outcome) {
            case RunOutcome::WON:
                ++summary.Won;
                summonsLeft.push_back(run.SummonsLeft);
                turns.push_back(run.Turns);
                break;
            case RunOutcome::LOST:
                ++summary.Lost;
                break;
            case RunOutcome::CAPPED:
                ++summary.Capped;
                break;
            case RunOutcome::STUCK:
                ++summary.Stuck;
                break;
        }
        if (!run.Error.empty() && std::find(summary.RunErrors.begin(), summary.RunErrors.end(),
                                            run.Error) == summary.RunErrors.end()) {
            summary.RunErrors.push_back(run.Error);
        }
        if (summary.Goals.empty() && !run.GoalsAtStart.empty()) {
            summary.Goals = run.GoalsAtStart;
        }
    }
    summary.WinRate = runs.empty() ? 0.0 : static_cast<double>(summary.Won) / summary.Runs;
    if (!summonsLeft.empty()) {
        std::sort(summonsLeft.begin(), summonsLeft.end());
        const std::size_t middle = summonsLeft.size() / 2;
        summary.MedianSummonsLeft = summonsLeft.size() % 2 == 1
                                        ? summonsLeft[middle]
                                        : (summonsLeft[middle - 1] + summonsLeft[middle]) / 2.0;
        std::sort(turns.begin(), turns.end());
        const auto quickest = static_cast<std::size_t>(
            std::ceil(BestWinsShare * static_cast<double>(turns.size()) - 1e-9));
        summary.BestTurns = turns[std::max<std::size_t>(quickest, 1) - 1];
    }
    if (policy == BotPolicy::AIM && !runs.empty()) {
        summary.Label = DifficultyOf(summary.WinRate);
    }
    return summary;
}

std::string GoalsText(const std::vector<GoalCount>& goals) {
    if (goals.empty()) {
        return "none";
    }
    std::string text;
    for (const GoalCount& goal : goals) {
        text += (text.empty() ? "" : ", ") + goal.Name + " " + std::to_string(goal.Number);
    }
    return text;
}

std::string ReportJsonLines(const CheckReport& report) {
    std::string text;
    for (const LevelSummary& level : report.Levels) {
        Json line;
        line["level"] = level.Facts.Level;
        line["file"] = level.Facts.File;
        line["width"] = level.Facts.Width;
        line["height"] = level.Facts.Height;
        line["summons"] = level.Facts.Summons;
        Json goals = Json::object();
        for (const GoalCount& goal : level.Goals) {
            goals[goal.Name] = goal.Number;
        }
        line["goals"] = goals;
        line["policy"] = BotPolicyName(report.Policy);
        line["seed"] = report.Seed;
        line["runs"] = level.Runs;
        line["won"] = level.Won;
        line["lost"] = level.Lost;
        line["capped"] = level.Capped;
        line["stuck"] = level.Stuck;
        line["win_rate"] = level.WinRate;
        line["median_summons_left"] =
            level.MedianSummonsLeft ? Json(*level.MedianSummonsLeft) : Json(nullptr);
        line["best_turns"] = level.BestTurns ? Json(*level.BestTurns) : Json(nullptr);
        line["label"] = level.Label ? Json(DifficultyName(*level.Label)) : Json(nullptr);
        if (!level.RunErrors.empty()) {
            line["run_errors"] = level.RunErrors;
        }
        text += line.dump() + "\n";
    }
    for (const LevelProblem& problem : report.Problems) {
        Json line;
        line["file"] = problem.File;
        line["error"] = problem.What;
        text += line.dump() + "\n";
    }
    return text;
}

std::string ReportMarkdown(const CheckReport& report) {
    std::string text = "# Level check\n\n";
    text += std::to_string(report.RunsPerLevel) + " runs a level, " +
            std::string(BotPolicyName(report.Policy)) + " policy, seed " +
            std::to_string(report.Seed) +
            ". Labels come from the aiming bot's win rate: easy from " + PercentText(EasyWinRate) +
            ", hard from " + PercentText(HardWinRate) + ", super hard below.\n\n";
    text += "| level | size | summons | goals | win rate | median summons left | turns (best " +
            PercentText(BestWinsShare) + ") | label |\n";
    text += "|---:|---|---:|---|---:|---:|---:|---|\n";
    for (const LevelSummary& level : report.Levels) {
        text += "| " + std::to_string(level.Facts.Level) + " | " +
                std::to_string(level.Facts.Width) + " x " + std::to_string(level.Facts.Height) +
                " | " + std::to_string(level.Facts.Summons) + " | " +
                CellText(GoalsText(level.Goals)) + " | " + PercentText(level.WinRate) + " | " +
                (level.MedianSummonsLeft ? NumberText(*level.MedianSummonsLeft) : "-") + " | " +
                (level.BestTurns ? std::to_string(*level.BestTurns) : "-") + " | " +
                (level.Label ? std::string(DifficultyName(*level.Label)) : "-") + " |\n";
    }
    bool anyStuck = false;
    for (const LevelSummary& level : report.Levels) {
        anyStuck |= level.Stuck > 0;
    }
    if (anyStuck) {
        text += "\nRuns the bot could not play to the end:\n\n";
        for (const LevelSummary& level : report.Levels) {
            if (level.Stuck > 0) {
                text += "- level " + std::to_string(level.Facts.Level) + ": " +
                        std::to_string(level.Stuck) + " of " + std::to_string(level.Runs);
                for (const std::string& error : level.RunErrors) {
                    text += "; " + CellText(error);
                }
                text += "\n";
            }
        }
    }
    if (!report.Problems.empty()) {
        text += "\nLevels that could not be checked:\n\n";
        for (const LevelProblem& problem : report.Problems) {
            text += "- " + CellText(problem.File) + ": " + CellText(problem.What) + "\n";
        }
    }
    return text;
}
