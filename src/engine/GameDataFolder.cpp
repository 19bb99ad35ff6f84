/*
 * Finds the game's data by probing folders near the executable for one marker file, with the
 * build-time folder as the last resort.
 */
#include "engine/GameDataFolder.h"

#include <system_error>

namespace engine {

namespace {

// The file every data folder of the game holds.
constexpr const char* kMarker = "GridConfig.json";

// With the error code overload a folder that is missing or cannot be read counts as a no instead
// of throwing.
bool HoldsGameData(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / kMarker, error);
}

}  // namespace

std::filesystem::path GameDataFolder(const std::filesystem::path& executable,
                                     const std::filesystem::path& built) {
    if (executable.empty()) {
        return built;
    }
    const std::filesystem::path folder = executable.parent_path();
    // For /opt/bin/game this tries /opt/bin/data, then /opt/share/slimewell/data.
    for (const std::filesystem::path& candidate :
         {folder / "data", folder.parent_path() / "share" / "slimewell" / "data"}) {
        if (HoldsGameData(candidate)) {
            return candidate.lexically_normal();
        }
    }
    return built;
}

std::filesystem::path RunningExecutable() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

}  // namespace engine
