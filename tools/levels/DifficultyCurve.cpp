/*
 * Holds the hundred level designs as one constant table and answers questions about it: the design
 * of a level, the goal kinds met by then, the first board with holes. Beside it stand the
 * translations of goal kinds into the board's own types and of bands into names and win rates. The
 * lookups lean on the rows standing in level order from 1 without a gap. The band searches go
 * through AllCurveBands, so a new band has to be added there as well as to the switches.
 */
#include "DifficultyCurve.h"

#include <array>

namespace {

using Holes = HoleShape;

// clang-format off
// One row a level: its number, the band of the aiming bot's win rate, the board (width x height),
// the goal kind it brings in, how many goal kinds it asks for, how many goal pieces it holds and
// where its board has holes (none when not given).
constexpr std::array<LevelDesign, CurveLastLevel> kCurve{{
    // level band                    W   H  new goal kind          kinds pieces holes
    {  1, CurveBand::EASY,        8,  8, GoalKind::WET,          1,  8},
    {  2, CurveBand::EASY,        7,  7, std::nullopt,           1,  8},
    {  3, CurveBand::EASY,        7,  7, GoalKind::ROCK,         2,  8},
    {  4, CurveBand::EASY,        7,  7, std::nullopt,           2,  8},
    {  5, CurveBand::EASY,        7,  7, GoalKind::DRY,          2,  8},
    {  6, CurveBand::EASY,        7,  7, std::nullopt,           2,  9},
    {  7, CurveBand::EASY,        7,  7, std::nullopt,           2,  9},
    {  8, CurveBand::EASY,        7,  8, GoalKind::POISONED,     2,  9},
    {  9, CurveBand::EASY,        7,  8, std::nullopt,           2,  9},
    { 10, CurveBand::EASY,        7,  8, std::nullopt,           2,  9},
    { 11, CurveBand::EASY,        7,  8, GoalKind::SMALL_FLAME,  2,  9},
    { 12, CurveBand::EASY,        7,  8, std::nullopt,           3, 10},
    { 13, CurveBand::EASY,        7,  8, std::nullopt,           2, 10},
    { 14, CurveBand::EASY,        7,  8, GoalKind::CARROT,       2, 10},
    { 15, CurveBand::EASY,        8,  8, std::nullopt,           2, 10},
    { 16, CurveBand::EASY,        8,  8, std::nullopt,           3, 10},
    { 17, CurveBand::EASY,        8,  8, GoalKind::WATERMELON,   2, 10},
    { 18, CurveBand::EASY,        8,  8, std::nullopt,           3, 11},
    { 19, CurveBand::EASY,        8,  8, std::nullopt,           2, 11},
    { 20, CurveBand::EASY,        8,  8, GoalKind::WHEAT,        2, 11},
    { 21, CurveBand::STEADY,      8,  9, std::nullopt,           3, 13},
    { 22, CurveBand::STEADY,      8,  9, std::nullopt,           3, 13},
    { 23, CurveBand::TOUGH,       8,  9, std::nullopt,           3, 11},
    { 24, CurveBand::TOUGH,       8,  9, std::nullopt,           3, 11},
    { 25, CurveBand::HARD,        8,  9, std::nullopt,           4,  9},
    { 26, CurveBand::EASY,        8,  9, std::nullopt,           3, 12, Holes::CORNERS},
    { 27, CurveBand::STEADY,      8,  9, std::nullopt,           3, 13},
    { 28, CurveBand::TOUGH,       8,  9, std::nullopt,           3, 11},
    { 29, CurveBand::TOUGH,       8,  9, std::nullopt,           3, 11},
    { 30, CurveBand::SUPER_HARD,  8,  9, std::nullopt,           4,  8},
    { 31, CurveBand::EASY,        9,  9, std::nullopt,           3, 13, Holes::CORNERS},
    { 32, CurveBand::STEADY,      9,  9, std::nullopt,           3, 13},
    { 33, CurveBand::STEADY,      9,  9, std::nullopt,           3, 13},
    { 34, CurveBand::TOUGH,       9,  9, std::nullopt,           3, 11, Holes::CENTRE},
    { 35, CurveBand::HARD,        9,  9, std::nullopt,           4,  9},
    { 36, CurveBand::STEADY,      9,  9, std::nullopt,           3, 13, Holes::SIDES},
    { 37, CurveBand::TOUGH,       9,  9, std::nullopt,           3, 11},
    { 38, CurveBand::TOUGH,       9,  9, std::nullopt,           3, 11, Holes::CORNERS_AND_CENTRE},
    { 39, CurveBand::TOUGH,       9,  9, std::nullopt,           3, 11},
    { 40, CurveBand::SUPER_HARD,  9,  9, std::nullopt,           4,  9},
    { 41, CurveBand::EASY,        9,  9, std::nullopt,           3, 14, Holes::CORNERS},
    { 42, CurveBand::STEADY,      9, 10, std::nullopt,           3, 14},
    { 43, CurveBand::STEADY,      9, 10, std::nullopt,           3, 14},
    { 44, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12, Holes::CENTRE},
    { 45, CurveBand::HARD,        9, 10, std::nullopt,           4, 10},
    { 46, CurveBand::STEADY,      9,  9, std::nullopt,           3, 14, Holes::SIDES},
    { 47, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12},
    { 48, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12, Holes::CORNERS_AND_CENTRE},
    { 49, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12},
    { 50, CurveBand::SUPER_HARD,  9, 10, std::nullopt,           4,  9},
    { 51, CurveBand::EASY,        9,  9, std::nullopt,           3, 16, Holes::CORNERS},
    { 52, CurveBand::STEADY,      9, 10, std::nullopt,           3, 14},
    { 53, CurveBand::STEADY,      9, 10, std::nullopt,           3, 14},
    { 54, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12, Holes::CENTRE},
    { 55, CurveBand::HARD,        9, 10, std::nullopt,           4, 10},
    { 56, CurveBand::STEADY,      9,  9, std::nullopt,           3, 14, Holes::SIDES},
    { 57, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12},
    { 58, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12, Holes::CORNERS_AND_CENTRE},
    { 59, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12},
    { 60, CurveBand::SUPER_HARD,  9, 10, std::nullopt,           4,  9},
    { 61, CurveBand::EASY,        9,  9, std::nullopt,           3, 18, Holes::CORNERS},
    { 62, CurveBand::STEADY,      9, 10, std::nullopt,           3, 14},
    { 63, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12},
    { 64, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12, Holes::CENTRE},
    { 65, CurveBand::HARD,        9, 10, std::nullopt,           4, 10},
    { 66, CurveBand::STEADY,      9,  9, std::nullopt,           3, 14, Holes::SIDES},
    { 67, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12},
    { 68, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12, Holes::CORNERS_AND_CENTRE},
    { 69, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12},
    { 70, CurveBand::SUPER_HARD,  9, 10, std::nullopt,           4,  9},
    { 71, CurveBand::EASY,        9,  9, std::nullopt,           3, 19, Holes::CORNERS},
    { 72, CurveBand::STEADY,      9, 10, std::nullopt,           3, 14},
    { 73, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12},
    { 74, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12, Holes::CENTRE},
    { 75, CurveBand::HARD,        9, 10, std::nullopt,           4, 10},
    { 76, CurveBand::STEADY,      9,  9, std::nullopt,           3, 14, Holes::SIDES},
    { 77, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12},
    { 78, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12, Holes::CORNERS_AND_CENTRE},
    { 79, CurveBand::TOUGH,       9, 10, std::nullopt,           4, 12},
    { 80, CurveBand::SUPER_HARD,  9, 10, std::nullopt,           4, 10},
    { 81, CurveBand::EASY,        9,  9, std::nullopt,           3, 20, Holes::CORNERS},
    { 82, CurveBand::STEADY,     10, 10, std::nullopt,           3, 15},
    { 83, CurveBand::TOUGH,      10, 10, std::nullopt,           4, 13},
    { 84, CurveBand::TOUGH,      10, 10, std::nullopt,           4, 13, Holes::CENTRE},
    { 85, CurveBand::HARD,       10, 10, std::nullopt,           4, 11},
    { 86, CurveBand::STEADY,     10,  9, std::nullopt,           3, 15, Holes::SIDES},
    { 87, CurveBand::TOUGH,      10, 10, std::nullopt,           4, 13},
    { 88, CurveBand::TOUGH,      10, 10, std::nullopt,           4, 13, Holes::CORNERS_AND_CENTRE},
    { 89, CurveBand::TOUGH,      10, 10, std::nullopt,           4, 13},
    { 90, CurveBand::SUPER_HARD, 10, 10, std::nullopt,           4, 10},
    { 91, CurveBand::EASY,        9, 10, std::nullopt,           3, 20, Holes::CORNERS},
    { 92, CurveBand::STEADY,     10, 10, std::nullopt,           3, 15},
    { 93, CurveBand::TOUGH,      10, 10, std::nullopt,           4, 13},
    { 94, CurveBand::TOUGH,      10, 10, std::nullopt,           4, 13, Holes::CENTRE},
    { 95, CurveBand::HARD,       10, 10, std::nullopt,           4, 11},
    { 96, CurveBand::STEADY,     10,  9, std::nullopt,           3, 15, Holes::SIDES},
    { 97, CurveBand::TOUGH,      10, 10, std::nullopt,           4, 13},
    { 98, CurveBand::TOUGH,      10, 10, std::nullopt,           4, 13, Holes::CORNERS_AND_CENTRE},
    { 99, CurveBand::TOUGH,      10, 10, std::nullopt,           4, 13},
    {100, CurveBand::SUPER_HARD, 10, 10, std::nullopt,           4, 10},
}};
// clang-format on

}  // namespace

::GRID_TYPE CellOf(GoalKind kind) {
    // WET, DRY and POISONED are painted as cells; the other five kinds are targets and give NONE
    // here. NONE is also the type of a hole in the board, so a caller has to tell it apart before
    // painting the result.
    switch (kind) {
        case GoalKind::WET:
            return ::GRID_TYPE::WET;
        case GoalKind::DRY:
            return ::GRID_TYPE::DRY;
        case GoalKind::POISONED:
            return ::GRID_TYPE::POISONED;
        // This default also takes a kind added later without a case of its own: both CellOf and
        // TargetOf would give NONE for it, and a default keeps the usual compiler warning about a
        // missing case quiet.
        default:
            return ::GRID_TYPE::NONE;
    }
}

::TARGET_TYPE TargetOf(GoalKind kind) {
    // The other half of CellOf: each of the eight kinds has a real value in exactly one of the two
    // functions. ROCK gives NONE there and ROCK here, while WET gives WET there and NONE here.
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
    // There is no default in this switch, so a compiler that warns about unhandled enumerators can
    // point out a kind without a name.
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
    // Reached only by a value outside the enumeration, such as one cast from a wrong integer.
    return "?";
}

// ParseCurveBand compares against these texts, so changing one changes what it accepts. They must
// stay distinct, or the easier of two bands with the same name would win the parse.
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
    // No band carries this text, so ParseCurveBand does not turn it back into one.
    return "?";
}

// Each band's lower rate is the upper rate of the next harder one, written as the same literal, so
// a rate from 0.25 to 1 falls into exactly one band. Both have to move together: raising only
// STEADY's 0.90 to 0.92 would make it overlap EASY, and lowering it to 0.88 would leave 0.89 in no
// band, which BandOf then calls super hard.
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
            // Below 0.25 this range and BandOf differ: for 0.10 Holds is false, while BandOf still
            // answers SUPER_HARD.
            return {0.25, 0.45};
    }
    // A default WinBand runs from 0 to 1 and would hold every rate in between; the five bands have
    // returned before this.
    return {};
}

// The view refers to a table that lives as long as the program, so a caller may keep it. The entry
// for a level sits at the index one below its number.
std::span<const LevelDesign> DifficultyCurve() {
    return kCurve;
}

std::optional<LevelDesign> DesignOf(int level) {
    // Keeps the array access below in range: level 0 would become index -1, which wraps to a huge
    // unsigned number.
    if (level < CurveFirstLevel || level > CurveLastLevel) {
        return std::nullopt;
    }
    // Level 30 reads index 29, the super hard 8 x 9 board with 4 goal kinds and 8 pieces. The
    // row's own Level is not compared, so a row out of place would be returned for the wrong
    // level. The caller gets a copy.
    return kCurve[static_cast<std::size_t>(level - CurveFirstLevel)];
}

// Tries the bands from the easiest down and takes the first that fits: 1.0 and 0.90 give EASY,
// 0.89 gives STEADY, and 0.60 gives TOUGH because a band includes its lower end.
CurveBand BandOf(double rate) {
    for (const CurveBand band : AllCurveBands) {
        if (BandRates(band).Holds(rate)) {
            return band;
        }
    }
    // A rate of 0.10 ends here, below the lowest band. So would NaN or a rate above 1, which no
    // band holds, so callers should pass a share from 0 to 1.
    return CurveBand::SUPER_HARD;
}

// The comparison is exact: "super hard" needs its space and its lower case, so "Hard" and
// "super_hard" both give none.
std::optional<CurveBand> ParseCurveBand(std::string_view name) {
    for (const CurveBand band : AllCurveBands) {
        if (CurveBandName(band) == name) {
            return band;
        }
    }
    return std::nullopt;
}

// With the present table this gives 26, the first row that names a hole shape.
int FirstLevelWithHoles() {
    for (const LevelDesign& design : kCurve) {
        if (design.Holes != HoleShape::NONE) {
            return design.Level;
        }
    }
    // Without a holed board the answer is one past the last level, 101, so a test such as level <
    // FirstLevelWithHoles() stays true for the whole curve.
    return CurveLastLevel + 1;
}

// KindsBy(5) collects WET from level 1, ROCK from level 3 and DRY from level 5. A level below 1
// gives an empty list, and from level 20 on the list holds all eight kinds.
std::vector<GoalKind> KindsBy(int level) {
    std::vector<GoalKind> kinds;
    for (const LevelDesign& design : kCurve) {
        // Stopping at the first later row relies on the rows rising by level; a row out of order
        // would cut off the kinds that follow it.
        if (design.Level > level) {
            break;
        }
        if (design.NewKind) {
            kinds.push_back(*design.NewKind);
        }
    }
    return kinds;
}
