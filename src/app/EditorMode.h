#pragma once

#include <glm/vec2.hpp>
#include <optional>

namespace engine {
class World;
}

// The game binary's level editor mode (`--edit N`): the first world with the map maker opened on
// Levels/N.json of the data folder over it. Run the world as usual afterwards (window, headless
// or screenshot); the map maker's PLAY starts the level and Escape comes back.
namespace EditorMode {

// Registers the map maker's templates, runs the first frame (the game's screens and pools come
// into being) and opens the map maker on `level`. `board` (width x height) and `summons` shape a
// level that has no file yet; without them it is 8 x 8 with 10 summons. False, with the reason
// logged, when the map maker cannot open.
bool Start(engine::World& world, int level, std::optional<glm::ivec2> board,
           std::optional<int> summons, float firstFrameSeconds);

}  // namespace EditorMode
