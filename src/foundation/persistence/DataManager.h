#pragma once

// Names of the game's data files.
class DataManager {
public:
    // The inventory file, a name below the player's data folder.
    static constexpr const char* pathInventory = "Inventory";
};
