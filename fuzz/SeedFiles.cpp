// slimewell-fuzz-seeds STORED_FOLDER PREFERENCES_FOLDER: the seed files of the fuzz targets that
// cannot be copied from the shipped data, written by the game's own writers: stored object files
// by DataPersistent and preference stores by SqlitePreferenceStore.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "StoredSample.h"
#include "engine/SqlitePreferenceStore.h"
#include "foundation/persistence/DataPersistent.h"

namespace {

namespace fs = std::filesystem;

bool WriteStoredObjects(const fs::path& folder) {
    const StoredSample profile{"Mira", 1250, 0.8f, false, {3, 2, 3, 1}, {{"Coin", 3}, {"Life", 5}}};
    const StoredSample fresh{};
    const StoredOther other{{"first line", "second line"}};
    return DataPersistent::SaveDataNoWait((folder / "profile.dat").string(), &profile, false) &&
           DataPersistent::SaveDataNoWait((folder / "fresh.dat").string(), &fresh, false) &&
           DataPersistent::SaveDataNoWait((folder / "other.dat").string(), &other, false);
}

// A store as a player's profile leaves it, and one just created.
bool WritePreferenceStores(const fs::path& folder) {
    {
        const auto store = engine::SqlitePreferenceStore::Open(folder / "profile.db");
        if (!store->IsPersistent()) {
            return false;
        }
        store->SetInt("Coin", 1250);
        store->SetInt("CurrentLevel", 7);
        store->SetInt("CurrentLife", 4);
        store->SetInt("Stars1", 3);
        store->SetInt("Stars2", 2);
        store->SetString("SysTime", "2026-12-23 10:00:00");
        store->DeleteKey("Stars2");
    }
    const auto empty = engine::SqlitePreferenceStore::Open(folder / "empty.db");
    return empty->IsPersistent();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: slimewell-fuzz-seeds STORED_FOLDER PREFERENCES_FOLDER\n");
        return 2;
    }
    const fs::path stored = argv[1];
    const fs::path preferences = argv[2];
    std::error_code error;
    fs::create_directories(stored, error);
    fs::create_directories(preferences, error);
    if (!WriteStoredObjects(stored)) {
        std::fprintf(stderr, "could not write the stored object seeds to %s\n", argv[1]);
        return 1;
    }
    if (!WritePreferenceStores(preferences)) {
        std::fprintf(stderr, "could not write the preference store seeds to %s\n", argv[2]);
        return 1;
    }
    // A closed store leaves its journal files only when it could not fold them in: such a seed
    // would not be the one file the target reads.
    for (const auto& entry : fs::directory_iterator(preferences)) {
        if (entry.path().extension() != ".db") {
            std::fprintf(stderr, "a preference store left %s behind\n", entry.path().c_str());
            return 1;
        }
    }
    return 0;
}
