#pragma once

#include "LevelsCommandLine.h"

// Exit codes of slimewell-levels.
inline constexpr int ExitOk = 0;
// A level could not be checked (its file does not load, a worker failed, a result could not be
// written); the other levels were checked all the same.
inline constexpr int ExitLevelFailed = 1;
inline constexpr int ExitBadCommandLine = 2;

// `check`: the levels' files are read first (one that does not load is reported and left out),
// then every run goes to the worker processes, started from `program` (this tool's own binary),
// and the results are printed and, with --out, written. Returns the exit code.
[[nodiscard]] int RunCheck(const LevelsCommand& command, const std::filesystem::path& program);
// `worker`: plays the runs named on standard input ("<level as stored> <level seeded> <run>" a
// line) and answers each with its record on standard output.
[[nodiscard]] int RunWorker(const LevelsCommand& command);
// `report`: reads the JSON lines of a check and writes its table and its picture. The table is
// written even when the picture cannot be drawn (gnuplot missing or failing); then it is 1.
[[nodiscard]] int RunReport(const LevelsCommand& command);
// `speed`: plays one level in this process and prints the processor time a run takes.
[[nodiscard]] int RunSpeed(const LevelsCommand& command);
