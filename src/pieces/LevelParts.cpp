/*
 * Looks up the parts of the running level afresh at each call and stores nothing: Well() and Bin()
 * go through Board(), which like Spawner() and Data() starts at Manager(), so a null at one step
 * comes back as null from those built on it.
 */
#include "pieces/LevelParts.h"

#include "board/MapManager.h"
#include "flow/GameManager.h"

GameManager* LevelParts::Manager() {
    return GameManager::Existing();
}

MapManager* LevelParts::Board() {
    GameManager* manager = Manager();
    return manager != nullptr ? manager->MapManager : nullptr;
}

SpawnerManager* LevelParts::Spawner() {
    GameManager* manager = Manager();
    return manager != nullptr ? manager->SpawnerManager : nullptr;
}

CreatorWellController* LevelParts::Well() {
    MapManager* board = Board();
    return board != nullptr ? board->CreatorWellController : nullptr;
}

BinController* LevelParts::Bin() {
    MapManager* board = Board();
    return board != nullptr ? board->BinController : nullptr;
}

LevelData* LevelParts::Data() {
    GameManager* manager = Manager();
    return manager != nullptr ? manager->CurrentLevelData : nullptr;
}
