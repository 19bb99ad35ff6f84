#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/persistence/JsonConvert.h"

// JSON configuration files. Saved files go to "ConfigFile/<name>.json" below the player's data
// folder (engine::PlayerDataFolder()): the game writes nothing into its installed data at run
// time, so that folder stands in for the application's data folder. Names that are absolute or
// climb out with ".." are refused with an error line. Reading takes the caller's own path as is.
class JSonData {
public:
    // The file SavingData writes for `nameFile`; nothing, with an error line, for a refused name.
    [[nodiscard]] static std::optional<std::filesystem::path> SavingPath(std::string_view nameFile);

    // Writes `input` as compact JSON (UTF-8). Logs the text as a success line, then, once it is
    // written, the success line "Saving data to " + path + " done!". False, with an error line,
    // when the name is refused, `input` cannot be converted, or the write fails.
    template <class T>
    static bool SavingData(std::string_view nameFile, const T& input) {
        const std::optional<nlohmann::json> value = JsonConvert::From(input, "JSonData.SavingData");
        return value && SaveValue(nameFile, *value);
    }

    // A new T parsed from the JSON file at `dataPath`. Nothing, with an error line naming the
    // file and the reason, when it cannot be read, is not JSON or does not describe a T.
    template <class T>
    [[nodiscard]] static std::optional<T> ReadData(const std::filesystem::path& dataPath) {
        const std::optional<nlohmann::json> value = ReadValue(dataPath);
        if (!value) {
            return std::nullopt;
        }
        return JsonConvert::To<T>(*value, dataPath.string());
    }

private:
    static bool SaveValue(std::string_view nameFile, const nlohmann::json& value);
    static std::optional<nlohmann::json> ReadValue(const std::filesystem::path& dataPath);
};
