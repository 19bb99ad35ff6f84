#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The level bot: plays one level headless, in-process, in a world of its own built as the game
// builds its first world, through the same pointer queue a player's finger uses (taps on the
// well, drags from cell to cell and into the bin, at the points where the main camera shows them)
// in fixed headless frames. A run is a pure function of its options: the world's generator is
// seeded with GameSeed, the bot's own choices with BotSeed.
//
// The bot moves only when the board has settled: the turn has ended, the well has stopped
// filling, every slime stands on its cell, an explosion has swept the board and its giant has
// left, and goal rewards have had time to fly back into the well.

// How the bot picks its next move.
enum class BotPolicy {
    // Any legal merge; else the well when a cell is free; else the bin.
    RANDOM,
    // The merge whose droplets take most off the goals still open (cells and targets of the
    // goals, counted per unit); the well when a cell is free and no merge helps; the bin when the
    // board is full and nothing merges.
    AIM,
};

[[nodiscard]] std::optional<BotPolicy> ParseBotPolicy(std::string_view name);
[[nodiscard]] std::string_view BotPolicyName(BotPolicy policy);

enum class RunOutcome {
    WON,
    // The game ended the level as lost, or nothing is left to try: no summons, no merge and no
    // deletion in the bin that could bring a summon back.
    LOST,
    // The game-time cap came first.
    CAPPED,
    // The bot's moves stopped changing the board (a fault of the bot, not of the level).
    STUCK,
};

[[nodiscard]] std::string_view RunOutcomeName(RunOutcome outcome);
[[nodiscard]] std::optional<RunOutcome> ParseRunOutcome(std::string_view name);

// One goal of the gameplay screen: the name of its cell type or target kind ("WET", "ROCK") and
// how many are still to collect (never below 0).
struct GoalCount {
    std::string Name;
    int Number = 0;

    friend bool operator==(const GoalCount&, const GoalCount&) = default;
};

struct BotRunOptions {
    // Holds Levels/<Level>.json and GridConfig.json.
    std::filesystem::path DataRoot;
    int Level = 1;
    uint64_t GameSeed = 1;
    uint64_t BotSeed = 1;
    BotPolicy Policy = BotPolicy::AIM;
    // Game seconds from the level's start after which the run stops as CAPPED.
    double CapSeconds = 900.0;
};

struct BotRunResult {
    RunOutcome Outcome = RunOutcome::LOST;
    // Merges made (an explosion of two top-level slimes counts as one).
    int Turns = 0;
    // Taps on the well and slimes thrown into the bin.
    int WellTaps = 0;
    int Bins = 0;
    int SummonsLeft = 0;
    // Game seconds from the level's start to the end of the run.
    double GameSeconds = 0.0;
    // The goals the board gave the level at its start, and what is left of them at the end, in
    // the order the gameplay screen shows them.
    std::vector<GoalCount> GoalsAtStart;
    std::vector<GoalCount> GoalsLeft;
    // Why the run did not play as it should (the level did not start, a touch could not be
    // made); empty otherwise.
    std::string Error;

    friend bool operator==(const BotRunResult&, const BotRunResult&) = default;
};

// Where the processor time of a run went, in CPU seconds of the calling thread.
struct BotRunTimings {
    // Building the world and starting the level.
    double Build = 0.0;
    // The world's frames, the touches the bot queues and its wait for the board to settle.
    double Frames = 0.0;
    // The bot reading the board and choosing its moves.
    double Choosing = 0.0;
    // Destroying the world.
    double Teardown = 0.0;
    long FrameCount = 0;

    [[nodiscard]] double Total() const { return Build + Frames + Choosing + Teardown; }
};

// Plays the level once in a fresh world; the world is gone when this returns. `timings`, when
// given, receives where the time went. The process-wide settings a run needs (the test ads'
// mode, the calendar) are put back as they were when it returns; the log's console is on.
[[nodiscard]] BotRunResult PlayLevel(const BotRunOptions& options,
                                     BotRunTimings* timings = nullptr);
