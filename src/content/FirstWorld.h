#pragma once

namespace engine {
class World;
}

class Facade;
class GameManager;
class IdleHint;

// The objects of the first world and their wiring, and the templates of the resources folder.
// Call on a fresh world whose data root and preference store are already set: the profile loads
// while the root wakes.
struct FirstWorld {
    Facade* Root = nullptr;
    GameManager* LevelManager = nullptr;
    IdleHint* Hint = nullptr;

    static FirstWorld Build(engine::World& world);
    // Only the templates ("CreateController", "ObjectPooling"), for worlds built piece by piece.
    static void RegisterTemplates(engine::World& world);
};
