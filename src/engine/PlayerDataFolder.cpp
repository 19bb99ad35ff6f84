/*
 * Picks a folder path from a process-wide override and two environment variables, taking the first
 * usable one.
 */
#include "engine/PlayerDataFolder.h"

#include <cstdlib>

namespace engine {

namespace {

constexpr const char* FOLDER_NAME = "slimewell";

// Built on first use, so it is ready even for a caller that runs during static initialisation.
std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}

// The variable's value, or empty when it is unset.
std::filesystem::path Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path PlayerDataFolder() {
    if (!Override().empty()) {
        return Override();
    }
    const std::filesystem::path xdgDataHome = Environment("XDG_DATA_HOME");
    // An unset variable arrives as an empty path, which is not absolute, so one test covers unset,
    // empty and relative.
    if (xdgDataHome.is_absolute()) {
        return xdgDataHome / FOLDER_NAME;
    }
    const std::filesystem::path home = Environment("HOME");
    if (!home.empty()) {
        return home / ".local" / "share" / FOLDER_NAME;
    }
    return std::filesystem::path(".") / "slimewell-data";
}

void SetPlayerDataFolderOverride(const std::filesystem::path& folder) {
    Override() = folder;
}

}  // namespace engine
