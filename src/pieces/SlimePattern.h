#pragma once

#include <span>

#include "pieces/BaseMonsterController.h"

class GridPosition;

// A step from a slime's own cell: the cell at (PosX + dx, PosZ + dz).
struct GridOffset {
    int dx = 0;
    int dz = 0;
};

// How often a fixed pattern is repeated at a level (higher levels hit the same cells again
// instead of widening the pattern): 0 at level 0 or below, 1, 1, 2, then 3 from level 4 on.
[[nodiscard]] int PatternRepetitions(int Level);
// How many nearest targets the special slime seeks at a level: 0 at level 0 or below, then the
// level itself up to 4.
[[nodiscard]] int SpecialSlimeTargets(int Level);

// The common rule of the four slimes that act on a fixed pattern of cells around their own:
// the list for a level is the base pattern appended PatternRepetitions(level) times; cells off
// the board are left out of every repetition.
class FixedPatternSlime : public BaseMonsterController {
public:
    void LoadObjToDoEffectByLevel(int Level) override;
    void LoadObjToDoEffect() override;
    void DoSkill() override;
    // Appends the four cells of the base pattern, in pattern order.
    void LoadObjsLv01();
    // Appends the board's cell at `Grid`; nothing when the board has no cell there.
    void AddGridToList(const GridPosition& Grid);

    // The four offsets of the pattern, in the order they are appended.
    [[nodiscard]] virtual std::span<const GridOffset> BasePattern() const = 0;

private:
    void AppendPattern(int Level);
};
