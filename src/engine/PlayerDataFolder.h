#pragma once

#include <filesystem>

namespace engine {

// The folder that holds what the game writes for the player (preferences, analytics):
// the override if one is set, else `$XDG_DATA_HOME/slimewell`, else
// `$HOME/.local/share/slimewell`, else `./slimewell-data` in the current directory. An
// XDG_DATA_HOME that is empty or relative is ignored. The environment is read on every call; the
// folder is not created here.
[[nodiscard]] std::filesystem::path PlayerDataFolder();

// Replaces the folder chosen from the environment (the game's `--profile-dir`). An empty path
// removes the override. It is a process setting, not game state: a new world keeps it.
void SetPlayerDataFolderOverride(const std::filesystem::path& folder);

}  // namespace engine
