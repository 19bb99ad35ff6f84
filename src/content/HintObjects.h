#pragma once

namespace engine {
class World;
}
struct FirstWorld;
class IdleHint;

// The hint after idling. Made first, before the interface is installed: it watches the pointer
// queue before the touch dispatcher empties it.
IdleHint& MakeIdleHint(engine::World& world);
// Its glows and its links to the level flow, the board and the profile of `built` (the screens
// are linked when they are built).
void BuildHintObjects(engine::World& world, FirstWorld& built);
