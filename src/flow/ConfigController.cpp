/*
 * Reads the cell type table once on waking, and wipes the stored preferences on request.
 */
#include "flow/ConfigController.h"

#include "engine/IPreferenceStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "flow/GridConfigJson.h"

void ConfigController::Awake() {
    const auto path = GetWorld().GetResources().DataPath(GridConfigPath);
    if (path) {
        GridConfig = GridConfigJson::LoadFile(*path);
    }
    // Reached both when no path was found and when the loader gave null, so either failure is
    // logged here.
    if (!GridConfig) {
        engine::Log::Error(std::string("The cell type table ") + GridConfigPath +
                           " could not be loaded; cells cannot be shown");
    }
}

void ConfigController::RemoveAllData() {
    GetWorld().GetPreferences().DeleteAll();
}
