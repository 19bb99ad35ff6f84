#pragma once

#include <filesystem>
#include <string>

#include "DifficultyCurve.h"
#include "LevelReport.h"

// The picture of a check: the aiming bot's win rate of each level across the game's levels, a
// point per level coloured by its label, over the band of win rates each level is made to land
// in. gnuplot draws it from data and a script written to a scratch folder, started with an
// argument list (no shell), its files named by us alone.

// The levels the picture spans.
inline constexpr int PlotFirstLevel = 1;
inline constexpr int PlotLastLevel = 100;

// Level `level`'s band of aiming win rates (PlotFirstLevel..PlotLastLevel), from the
// difficulty curve.
[[nodiscard]] WinBand TargetBandOf(int level);

// What gnuplot reads, numbers only: "level low% high%" a line for every level of the span.
[[nodiscard]] std::string BandData();
// "level win-rate% label" a line for every checked level in the span; the label is 0 easy,
// 1 hard, 2 super hard, 3 none.
[[nodiscard]] std::string PointData(const CheckReport& report);
// The script that draws BandData's and PointData's files into the PNG, all three in gnuplot's
// working folder under fixed names; `unlabelled` adds the series of levels without a label.
[[nodiscard]] std::string PlotScript(bool unlabelled);

// The package that brings gnuplot, for the error that says it is missing.
inline constexpr const char* GnuplotPackage = "gnuplot-nox";

// Draws the picture of `report` into `png` (through a temporary file renamed over the old one).
// False, with why in `error`, when gnuplot is missing, fails or the file cannot be written; the
// old picture is then left as it was.
[[nodiscard]] bool DrawWinRatePlot(const CheckReport& report, const std::filesystem::path& png,
                                   std::string& error);
