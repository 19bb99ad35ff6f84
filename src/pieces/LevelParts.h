#pragma once

class BinController;
class CreatorWellController;
class GameManager;
class MapManager;
class SpawnerManager;
struct LevelData;

// The parts of the level being played, for code that is not handed them: the running world's level
// manager and what the first world wired into it (the board, the spawner, the summoning well, the
// bin, the level's description). The one way to find them: each is null when the world has none
// (a bare test world), and nothing is ever created to answer. The profile is
// Facade::CurrentPlayerData() and the screens UIManager::Existing(), found the same way.
class LevelParts final {
public:
    LevelParts() = delete;

    [[nodiscard]] static GameManager* Manager();
    [[nodiscard]] static MapManager* Board();
    [[nodiscard]] static SpawnerManager* Spawner();
    [[nodiscard]] static CreatorWellController* Well();
    [[nodiscard]] static BinController* Bin();
    [[nodiscard]] static LevelData* Data();
};
