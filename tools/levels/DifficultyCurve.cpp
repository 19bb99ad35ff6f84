#include "DifficultyCurve.h"

#include <array>

namespace {

// clang-format off
// One row a level: its number, the band of the aiming bot's win rate, the board (width x height),
// the goal kind it brings in, how many goal kinds it asks for and how many goal pieces it holds.
constexpr std::array<LevelDesign, CurveLastLevel> kCurve{{
    //  level  band                    W   H  new goal kind           kinds pieces
    {  1, CurveBand::EASY,       8,  8, GoalKind::WET,           1,  8},
    {  2, CurveBand::EASY,       7,  7, std::nullopt,            1,  8},
    {  3, CurveBand::EASY,       7,  7, GoalKind::ROCK,          2,  8},
    {  4, CurveBand::EASY,       7,  7, std::nullopt,            2,  8},
    {  5, CurveBand::EASY,       7,  7, GoalKind::DRY,           2,  9},
    {  6, CurveBand::EASY,       7,  7, std::nullopt,            2,  9},
    {  7, CurveBand::EASY,       7,  7, std::nullopt,            2,  9},
    {  8, CurveBand::EASY,       7,  8, GoalKind::POISONED,      2,  9},
    {  9, CurveBand::EASY,       7,  8, std::nullopt,            2,  9},
    { 10, CurveBand::EASY,       7,  8, std::nullopt,            2, 10},
    { 11, CurveBand::EASY,       7,  8, GoalKind::SMALL_FLAME,   2, 10},
    { 12, CurveBand::EASY,       7,  8, std::nullopt,            3, 10},
    { 13, CurveBand::EASY,       7,  8, std::nullopt,            2, 10},
    { 14, CurveBand::EASY,       7,  8, GoalKind::CARROT,        2, 10},
    { 15, CurveBand::EASY,       8,  8, std::nullopt,            2, 11},
    { 16, CurveBand::EASY,       8,  8, std::nullopt,            3, 11},
    { 17, CurveBand::EASY,       8,  8, GoalKind::WATERMELON,    2, 11},
    { 18, CurveBand::EASY,       8,  8, std::nullopt,            3, 11},
    { 19, CurveBand::EASY,       8,  8, std::nullopt,            2, 11},
    { 20, CurveBand::EASY,       8,  8, GoalKind::WHEAT,         2, 12},
    { 21, CurveBand::STEADY,     8,  9, std::nullopt,            3, 13},
    { 22, CurveBand::STEADY,     8,  9, std::nullopt,            3, 13},
    { 23, CurveBand::TOUGH,      8,  9, std::nullopt,            3, 14},
    { 24, CurveBand::TOUGH,      8,  9, std::nullopt,            3, 14},
    { 25, CurveBand::HARD,       8,  9, std::nullopt,            4, 17},
    { 26, CurveBand::EASY,       8,  9, std::nullopt,            3, 13},
    { 27, CurveBand::STEADY,     8,  9, std::nullopt,            3, 14},
    { 28, CurveBand::TOUGH,      8,  9, std::nullopt,            3, 16},
    { 29, CurveBand::TOUGH,      8,  9, std::nullopt,            3, 16},
    { 30, CurveBand::SUPER_HARD, 8,  9, std::nullopt,            4, 20},
    { 31, CurveBand::EASY,       9,  9, std::nullopt,            3, 14},
    { 32, CurveBand::STEADY,     9,  9, std::nullopt,            3, 15},
    { 33, CurveBand::STEADY,     9,  9, std::nullopt,            3, 15},
    { 34, CurveBand::TOUGH,      9,  9, std::nullopt,            3, 17},
    { 35, CurveBand::HARD,       9,  9, std::nullopt,            4, 20},
    { 36, CurveBand::STEADY,     9,  9, std::nullopt,            3, 16},
    { 37, CurveBand::TOUGH,      9,  9, std::nullopt,            3, 18},
    { 38, CurveBand::TOUGH,      9,  9, std::nullopt,            3, 18},
    { 39, CurveBand::TOUGH,      9,  9, std::nullopt,            3, 18},
    { 40, CurveBand::SUPER_HARD, 9,  9, std::nullopt,            4, 22},
    { 41, CurveBand::EASY,       9,  9, std::nullopt,            3, 16},
    { 42, CurveBand::STEADY,     9, 10, std::nullopt,            3, 18},
    { 43, CurveBand::STEADY,     9, 10, std::nullopt,            3, 18},
    { 44, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 19},
    { 45, CurveBand::HARD,       9, 10, std::nullopt,            4, 22},
    { 46, CurveBand::STEADY,     9,  9, std::nullopt,            3, 19},
    { 47, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 20},
    { 48, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 20},
    { 49, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 20},
    { 50, CurveBand::SUPER_HARD, 9, 10, std::nullopt,            4, 25},
    { 51, CurveBand::EASY,       9,  9, std::nullopt,            3, 18},
    { 52, CurveBand::STEADY,     9, 10, std::nullopt,            3, 20},
    { 53, CurveBand::STEADY,     9, 10, std::nullopt,            3, 20},
    { 54, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 22},
    { 55, CurveBand::HARD,       9, 10, std::nullopt,            4, 25},
    { 56, CurveBand::STEADY,     9,  9, std::nullopt,            3, 21},
    { 57, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 23},
    { 58, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 23},
    { 59, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 23},
    { 60, CurveBand::SUPER_HARD, 9, 10, std::nullopt,            4, 28},
    { 61, CurveBand::EASY,       9,  9, std::nullopt,            3, 20},
    { 62, CurveBand::STEADY,     9, 10, std::nullopt,            3, 22},
    { 63, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 24},
    { 64, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 24},
    { 65, CurveBand::HARD,       9, 10, std::nullopt,            4, 27},
    { 66, CurveBand::STEADY,     9,  9, std::nullopt,            3, 23},
    { 67, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 25},
    { 68, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 25},
    { 69, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 25},
    { 70, CurveBand::SUPER_HARD, 9, 10, std::nullopt,            4, 30},
    { 71, CurveBand::EASY,       9,  9, std::nullopt,            3, 22},
    { 72, CurveBand::STEADY,     9, 10, std::nullopt,            3, 24},
    { 73, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 26},
    { 74, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 26},
    { 75, CurveBand::HARD,       9, 10, std::nullopt,            4, 30},
    { 76, CurveBand::STEADY,     9,  9, std::nullopt,            3, 25},
    { 77, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 28},
    { 78, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 28},
    { 79, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 28},
    { 80, CurveBand::SUPER_HARD, 9, 10, std::nullopt,            4, 30},
    { 81, CurveBand::EASY,       9,  9, std::nullopt,            3, 24},
    { 82, CurveBand::STEADY,     9, 10, std::nullopt,            3, 26},
    { 83, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 29},
    { 84, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 29},
    { 85, CurveBand::HARD,       9, 10, std::nullopt,            4, 30},
    { 86, CurveBand::STEADY,     9,  9, std::nullopt,            3, 28},
    { 87, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 30},
    { 88, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 30},
    { 89, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 30},
    { 90, CurveBand::SUPER_HARD, 9, 10, std::nullopt,            4, 30},
    { 91, CurveBand::EASY,       9,  9, std::nullopt,            3, 26},
    { 92, CurveBand::STEADY,     9, 10, std::nullopt,            3, 29},
    { 93, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 30},
    { 94, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 30},
    { 95, CurveBand::HARD,       9, 10, std::nullopt,            4, 30},
    { 96, CurveBand::STEADY,     9,  9, std::nullopt,            3, 30},
    { 97, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 30},
    { 98, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 30},
    { 99, CurveBand::TOUGH,      9, 10, std::nullopt,            4, 30},
    {100, CurveBand::SUPER_HARD, 9, 10, std::nullopt,            4, 30},
}};
// clang-format on

}  // namespace

::GRID_TYPE CellOf(GoalKind kind) {
    switch (kind) {
        case GoalKind::WET:
            return ::GRID_TYPE::WET;
        case GoalKind::DRY:
            return ::GRID_TYPE::DRY;
        case GoalKind::POISONED:
            return ::GRID_TYPE::POISONED;
        default:
            return ::GRID_TYPE::NONE;
    }
}

::TARGET_TYPE TargetOf(GoalKind kind) {
    switch (kind) {
        case GoalKind::ROCK:
            return ::TARGET_TYPE::ROCK;
        case GoalKind::SMALL_FLAME:
            return ::TARGET_TYPE::SMALL_FLAME;
        case GoalKind::CARROT:
            return ::TARGET_TYPE::CARROT;
        case GoalKind::WATERMELON:
            return ::TARGET_TYPE::WATERMELON;
        case GoalKind::WHEAT:
            return ::TARGET_TYPE::WHEAT;
        default:
            return ::TARGET_TYPE::NONE;
    }
}

std::string_view GoalKindName(GoalKind kind) {
    switch (kind) {
        case GoalKind::WET:
            return "WET";
        case GoalKind::ROCK:
            return "ROCK";
        case GoalKind::DRY:
            return "DRY";
        case GoalKind::POISONED:
            return "POISONED";
        case GoalKind::SMALL_FLAME:
            return "SMALL_FLAME";
        case GoalKind::CARROT:
            return "CARROT";
        case GoalKind::WATERMELON:
            return "WATERMELON";
        case GoalKind::WHEAT:
            return "WHEAT";
    }
    return "?";
}

std::string_view CurveBandName(CurveBand band) {
    switch (band) {
        case CurveBand::EASY:
            return "easy";
        case CurveBand::STEADY:
            return "steady";
        case CurveBand::TOUGH:
            return "tough";
        case CurveBand::HARD:
            return "hard";
        case CurveBand::SUPER_HARD:
            return "super hard";
    }
    return "?";
}

WinBand BandRates(CurveBand band) {
    switch (band) {
        case CurveBand::EASY:
            return {0.90, 1.00};
        case CurveBand::STEADY:
            return {0.75, 0.90};
        case CurveBand::TOUGH:
            return {0.60, 0.75};
        case CurveBand::HARD:
            return {0.45, 0.60};
        case CurveBand::SUPER_HARD:
            return {0.25, 0.45};
    }
    return {};
}

std::span<const LevelDesign> DifficultyCurve() {
    return kCurve;
}

std::optional<LevelDesign> DesignOf(int level) {
    if (level < CurveFirstLevel || level > CurveLastLevel) {
        return std::nullopt;
    }
    return kCurve[static_cast<std::size_t>(level - CurveFirstLevel)];
}

std::vector<GoalKind> KindsBy(int level) {
    std::vector<GoalKind> kinds;
    for (const LevelDesign& design : kCurve) {
        if (design.Level > level) {
            break;
        }
        if (design.NewKind) {
            kinds.push_back(*design.NewKind);
        }
    }
    return kinds;
}
