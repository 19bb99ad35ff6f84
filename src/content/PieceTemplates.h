#pragma once

#include <vector>

#include "foundation/ObjectPoolItem.h"

namespace engine {
class World;
}
struct FirstWorld;

// The templates of the board's cells, pieces and effects, each added to the resources folder and
// listed (with its preload count) for the pool controller. One function per family.
void RegisterBoardTemplates(engine::World& world, std::vector<ObjectPoolItem>& pool);
void RegisterTargetTemplates(engine::World& world, std::vector<ObjectPoolItem>& pool);
void RegisterMonsterTemplates(engine::World& world, std::vector<ObjectPoolItem>& pool);
void RegisterSpawnerTemplates(engine::World& world, std::vector<ObjectPoolItem>& pool);
// The goal icons "FX_" + target type name ("FX_ROCK"): interface pictures that fly from a
// collected target to the goal tracker.
void RegisterGoalIconTemplates(engine::World& world, std::vector<ObjectPoolItem>& pool);

// The board's objects of the first world (the board manager under the level manager) and the
// spawner, the summoning well and the bin, wired to the level manager of `built`.
void BuildBoardObjects(engine::World& world, FirstWorld& built);
void BuildSpawnerObjects(engine::World& world, FirstWorld& built);
