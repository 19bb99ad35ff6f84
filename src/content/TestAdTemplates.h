#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

// Draw order of the local test ad: above every screen of the game.
inline constexpr int TestAdOrder = 100;

// The full-screen picture of the local test ad service, registered as its overlay template.
void BuildTestAdOverlay(engine::GameObject& root);
void RegisterTestAdTemplates(engine::World& world);
