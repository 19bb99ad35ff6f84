#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "flow/GameEnums.h"

// The difficulty curve of levels 1 to 100: for each level the band the aiming bot's win rate
// should land in, and what the level generator builds it from.
//
// The shape: levels 1 to 20 are easy; a first spike runs from 21 to 30; from then on each block
// of ten rises, has one hard level with a relief level right after it, and ends on a super hard
// level, followed by the relief that opens the next block. Boards grow from 7 x 7 to the largest
// board the shipped levels may have (10 x 10, the last two blocks: the camera frames it whole
// with the well and the bin on a portrait phone, and a cell stays a fingertip wide); a relief
// level may be a row or a column smaller.
// The goal kinds enter one at a time, each on an easy level, and stay in the mix afterwards;
// holes in the board (cells of type NONE, which no piece ever takes) come last, on an easy level
// of their own, and then shape about four levels in every ten.

// How hard a level should play, easiest first. The bands do not overlap.
enum class CurveBand { EASY, STEADY, TOUGH, HARD, SUPER_HARD };

// A band of win rates: from Low up to High, High itself left to the next band up (a band that
// reaches 1 holds 1).
struct WinBand {
    double Low = 0.0;
    double High = 1.0;

    [[nodiscard]] bool Holds(double rate) const {
        return rate >= Low && (rate < High || (High >= 1.0 && rate <= 1.0));
    }
};

// The goal kinds, in the order they enter the game.
enum class GoalKind { WET, ROCK, DRY, POISONED, SMALL_FLAME, CARROT, WATERMELON, WHEAT };
inline constexpr int GoalKindCount = 8;

// Where a board has holes. A shape is laid out on the board's own size (see HoleCells).
enum class HoleShape {
    NONE,
    // The four corner cells.
    CORNERS,
    // The middle cell of the board, or its middle two or four when a side has an even length.
    CENTRE,
    // The middle cell (or two) of the left and of the right column.
    SIDES,
    CORNERS_AND_CENTRE,
};

// The cell type a goal kind paints, NONE for a target kind; the target it places, NONE for a cell
// kind.
[[nodiscard]] ::GRID_TYPE CellOf(GoalKind kind);
[[nodiscard]] ::TARGET_TYPE TargetOf(GoalKind kind);
[[nodiscard]] std::string_view GoalKindName(GoalKind kind);
[[nodiscard]] std::string_view CurveBandName(CurveBand band);
[[nodiscard]] WinBand BandRates(CurveBand band);
// Every band, easiest first.
inline constexpr CurveBand AllCurveBands[] = {CurveBand::EASY, CurveBand::STEADY, CurveBand::TOUGH,
                                              CurveBand::HARD, CurveBand::SUPER_HARD};
// The band that holds `rate`; a rate below every band is super hard all the same.
[[nodiscard]] CurveBand BandOf(double rate);
// The band named `name` as CurveBandName writes it; none for another name.
[[nodiscard]] std::optional<CurveBand> ParseCurveBand(std::string_view name);

// One level of the curve.
struct LevelDesign {
    int Level = 0;
    CurveBand Band = CurveBand::EASY;
    int Width = 7;
    int Height = 7;
    // The goal kind this level brings into the game, if any.
    std::optional<GoalKind> NewKind;
    // How many goal kinds the level asks for (1 to 4: the goal row shows four), drawn from the
    // kinds the game has brought in so far; the newest one always among them.
    int Kinds = 1;
    // How many goal pieces (special cells and targets) the board holds, to begin with: the
    // generator takes fewer to make a level harder. Few pieces play hard on the fewest summons a
    // level may have, a board full of them plays easily (every droplet finds a goal).
    int Pieces = 4;
    HoleShape Holes = HoleShape::NONE;
};

inline constexpr int CurveFirstLevel = 1;
inline constexpr int CurveLastLevel = 100;

// Every level of the curve, 1 to 100 in order.
[[nodiscard]] std::span<const LevelDesign> DifficultyCurve();
// The design of `level`; none outside 1..100.
[[nodiscard]] std::optional<LevelDesign> DesignOf(int level);
// The goal kinds the game has brought in by `level` (its own new kind included), in the order
// they entered.
[[nodiscard]] std::vector<GoalKind> KindsBy(int level);
// The first level of the curve with holes in its board.
[[nodiscard]] int FirstLevelWithHoles();
