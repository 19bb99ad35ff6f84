#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "LevelBot.h"

// The command line of slimewell-levels:
//
//   slimewell-levels check [N | A-B | --file F] [--runs R] [--policy random|aim] [--jobs J]
//                          [--seed S] [--out DIR] [--cap SECONDS] [--data-dir DIR]
//                          [--progress-lines]
//   slimewell-levels speed [N | --file F] [--runs R] [--policy random|aim] [--seed S]
//                          [--cap SECONDS] [--data-dir DIR]
//   slimewell-levels report [--in DIR] [--out DIR]
//   slimewell-levels generate A-B --seed S [--runs R] [--jobs J] [--force] [--data-dir DIR]
//
// check plays every chosen level R times with the bot (every stored level when none is named)
// in J worker processes and reports each level's results; speed plays one level R times in this
// process and reports the processor time a run takes; report reads the JSON lines a check wrote
// into DIR and writes its table and its picture anew; generate makes the levels of the range from
// the difficulty curve (see LevelGenerate.h). The hidden `worker` command is what check
// starts its workers with: it plays the runs named on its standard input, one per line.
struct LevelsCommand {
    enum class Kind { CHECK, SPEED, REPORT, GENERATE, WORKER, HELP, BAD };
    Kind What = Kind::BAD;
    // For BAD: the problem, naming the word of the command line it is about.
    std::string Error;

    // The levels: a range of stored level numbers, one file, or (neither) every stored level.
    std::optional<int> First;
    std::optional<int> Last;
    std::optional<std::filesystem::path> File;

    int Runs = 100;
    BotPolicy Policy = BotPolicy::AIM;
    // Worker processes; the machine's processor count when not given.
    int Jobs = 1;
    uint64_t Seed = 1;
    std::optional<std::filesystem::path> Out;
    // Where report reads levels.jsonl (docs when not given; --out is the same folder unless told).
    std::filesystem::path In;
    double CapSeconds = 900.0;
    // check: "run K of N" on standard error as each run is done, instead of the bar or the
    // level lines, for a program that shows the progress itself.
    bool ProgressLines = false;
    // Where the stored levels and the cell table are.
    std::filesystem::path DataDir;
    // generate: replace level files it did not make.
    bool Force = false;
};

// The most runs one check plays, all its levels together: each is a job and a result held until
// the report. Which levels there are is known only once they are read, so check itself refuses
// more.
inline constexpr long MostRunsOfACheck = 1000000;

// The processors this process may run on.
[[nodiscard]] int ProcessorCount();

// `arguments` without the program's name.
[[nodiscard]] LevelsCommand ParseLevelsCommand(std::span<const std::string_view> arguments);
[[nodiscard]] std::string LevelsUsage();
