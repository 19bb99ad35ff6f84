#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/persistence/JsonConvert.h"

// Plain text files in the player's data folder (engine::PlayerDataFolder(), which survives
// updates of the game), and JSON text turned into objects. File names are relative to that
// folder; a name that is absolute or climbs out with ".." is refused with an error line.
class DataController {
public:
    // The data folder + "/" + `fileName`; empty when the name is refused.
    [[nodiscard]] static std::filesystem::path GetFilePath(std::string_view fileName);

    // Replaces the file's content with `data` as UTF-8 text, no byte-order mark (missing folders
    // are created). The old content stays whole until the new one is on the disk. False, with an
    // error line naming the file, when the name is refused or the write fails.
    static bool WriteToFile(std::string_view fileName, std::string_view data);

    // The file's whole text. A missing file logs the warning "File not found!" and gives "";
    // any other failure (refused name, unreadable or oversized file) logs an error line naming
    // the file and gives "".
    [[nodiscard]] static std::string ReadFromFile(std::string_view fileName);

    [[nodiscard]] static bool IsExist(std::string_view fileName);

    // A new T parsed from JSON text; nothing, with an error line, when the text is not JSON or
    // does not describe a T.
    template <class T>
    [[nodiscard]] static std::optional<T> ParseTo(std::string_view text) {
        constexpr std::string_view source = "DataController.ParseTo";
        const std::optional<nlohmann::json> value = JsonConvert::Parse(text, source);
        if (!value) {
            return std::nullopt;
        }
        return JsonConvert::To<T>(*value, source);
    }
    // The same; `typeOnly` only names T and is neither read nor filled.
    template <class T>
    [[nodiscard]] static std::optional<T> ParseTo(const T& /*typeOnly*/, std::string_view text) {
        return ParseTo<T>(text);
    }
};
