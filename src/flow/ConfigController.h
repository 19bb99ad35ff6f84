#pragma once

#include <memory>

#include "engine/Component.h"
#include "flow/GridConfig.h"

// Holds the cell type table, read from the data folder when the component wakes.
class ConfigController : public engine::Component {
public:
    static constexpr const char* GridConfigPath = "GridConfig.json";

    // Null when the table is missing or malformed (the loader has said why).
    std::unique_ptr<::GridConfig> GridConfig;

    // Deletes the whole player profile from the preference store (a tool for testers; the
    // running game never calls it).
    void RemoveAllData();

protected:
    void Awake() override;
};
