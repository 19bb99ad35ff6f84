#pragma once

#include <cstddef>

#include "engine/Routine.h"
#include "engine/TweenHandle.h"

namespace engine {
class Component;
}

// The one boundary between two levels. Work that belongs to the level being played (the board's
// explosion, the well's fill and its rewards, the turn's count-down, the combo window) is started
// through here, and every pooled copy that is out (cells, pieces, droplets, effects, flying goal
// icons) belongs to the level that took it.
//
// Close runs once when the level's board is despawned, before anything of the next level exists,
// and ends all of it at once: the level's routines and tweens stop without running their
// callbacks, and every copy still out goes back to its pool, which stops the copy's own tweens
// and, by deactivating it, its routines. A copy taken again starts clean from its enable hook (and
// a cell from its layout). So nothing of one level can act on the next: no droplet lands on the
// next board, no delayed call marks one of its cells, no fill spends its summons.
class LevelScope final {
public:
    LevelScope() = delete;

    // Starts `routine` on `owner` (at once, up to its first wait) as work of the current level.
    // The owner can still stop it itself; Close stops it when the level goes.
    static engine::RoutineHandle Start(engine::Component& owner, engine::Routine routine);
    // Counts a running tween as work of the current level; returns it for chaining.
    static engine::TweenHandle Keep(engine::TweenHandle tween);

    // Ends the level's work and takes back every pooled copy that is out (see above).
    static void Close();

    // Routines and tweens of the level that are still running.
    [[nodiscard]] static std::size_t RunningCount();
};
