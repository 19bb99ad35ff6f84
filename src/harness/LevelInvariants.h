#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

// What must hold right after a level has started, whatever the level before it was doing when it
// was left: every cell's piece is the one piece standing on it, no two pieces share a cell,
// nothing of the previous level is active (no piece, droplet or effect still out, no tween on a
// pooled copy, no held slime), the well shows the level's summons, every goal shows what the
// board holds, the turn is not running and the level's own work (LevelScope) has not begun.
//
// For tests and for tools that play many levels in a row. Scans the world: not for a per-frame
// path.
class LevelInvariants final {
public:
    LevelInvariants() = delete;

    // One line per broken rule, naming what is wrong; empty when the start is clean.
    [[nodiscard]] static std::vector<std::string> AfterStart(engine::World& world);
};
