#pragma once

#include <filesystem>

namespace engine {

// The folder of the game's own data (levels, the cell table, the baked art, the sounds), for a
// binary at `executable`: `<its folder>/data` when that holds the cell table (a game unpacked
// in one folder), else `<its folder>/../share/slimewell/data` when that does (an installed
// game: bin/ and share/ under one prefix), else `built`, the data folder of the source tree the
// binary was built from. An empty `executable` goes straight to `built`.
[[nodiscard]] std::filesystem::path GameDataFolder(const std::filesystem::path& executable,
                                                   const std::filesystem::path& built);

// The running binary's own path (the target of /proc/self/exe); empty when it cannot be read.
[[nodiscard]] std::filesystem::path RunningExecutable();

}  // namespace engine
