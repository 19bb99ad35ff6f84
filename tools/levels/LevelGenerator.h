#pragma once

#include <cstdint>
#include <vector>

#include "DifficultyCurve.h"
#include "flow/level/LevelConfig.h"

class GridConfig;

// Proposes levels from their design on the difficulty curve. A proposal is a pure function of the
// design, the seed and the number of goal pieces: the same three give the same level on every
// machine.
//
// The board is Width x Height with the holes of the design's shape. The goal kinds are the design's
// count of the kinds the game has brought in by then, the newest always among them; the pieces are
// shared out evenly between them. Cell kinds lie in patches (each new cell of a kind most often
// beside one already painted), targets stand scattered on plain cells, every target at level 1 (the
// goal row counts targets placed at level 1 only, and an ally placed higher is harvested at once or
// missing from the goals). On level 1 the cells of the first lesson stay plain and free.
//
// The level is what the map maker would save: the records in its cell order (row by row, column
// fastest) and the goals it derives from them. CreateNumber is left for the caller to tune.

// The most goal pieces a board of `cells` cells holds: enough room stays for the slimes.
[[nodiscard]] int MostPieces(int cells);

// The holes of `shape` on a board of `width` x `height`, column by column, each once.
[[nodiscard]] std::vector<GridPosition> HoleCells(HoleShape shape, int width, int height);
// The cells of the design's board that are not holes.
[[nodiscard]] int OpenCells(const LevelDesign& design);

[[nodiscard]] LevelConfig ProposeLevel(const LevelDesign& design, uint64_t seed, int pieces);

// The fewest summons a shipped level may start with: half as many again as the droplet hits its
// goals take at the least, plus one for every cell a record takes.
[[nodiscard]] int FewestSummons(const LevelData& level, const GridConfig& cells);
// The most summons a shipped level may start with.
inline constexpr int MostSummons = 150;

// The cells the first lesson and its end place slimes on: plain on level 1.
[[nodiscard]] const std::vector<GridPosition>& LessonCells();
