#pragma once

namespace engine {
class World;
}
struct FirstWorld;

// Objects of the first world beyond the board: the ads and analytics services, and the tutorial.
// Each is wired to the objects of `built`.
void BuildServiceObjects(engine::World& world, FirstWorld& built);
void BuildTutorialObjects(engine::World& world, FirstWorld& built);
