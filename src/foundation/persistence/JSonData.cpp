/*
 * Turns a configuration name into a path below the player's folder and carries JSON values to and
 * from disk. Saving resolves the path, then builds the whole text, and only then writes, so a
 * refused name or a value that cannot be converted leaves an existing file as it was.
 */
#include "foundation/persistence/JSonData.h"

#include "engine/PlayerDataFolder.h"
#include "foundation/persistence/LogSystem.h"
#include "foundation/persistence/SafeFile.h"

std::optional<std::filesystem::path> JSonData::SavingPath(std::string_view nameFile) {
    std::string fileName(nameFile);
    fileName += ".json";
    return SafeFile::JoinBelow(engine::PlayerDataFolder() / "ConfigFile", fileName);
}

bool JSonData::SaveValue(std::string_view nameFile, const nlohmann::json& value) {
    const std::optional<std::filesystem::path> path = SavingPath(nameFile);
    if (!path) {
        return false;
    }
    const std::optional<std::string> text = JsonConvert::Dump(value, path->string());
    if (!text) {
        return false;
    }
    LogSystem::LogSuccess(*text);
    if (!SafeFile::WriteAtomic(*path, *text)) {
        return false;
    }
    LogSystem::LogSuccess("Saving data to " + path->string() + " done!");
    return true;
}

std::optional<nlohmann::json> JSonData::ReadValue(const std::filesystem::path& dataPath) {
    const SafeFile::ReadResult read = SafeFile::ReadAll(dataPath);
    if (!read.Ok()) {
        JsonConvert::Report(dataPath.string(), read.Error);
        return std::nullopt;
    }
    // A view over the bytes just read, with no copy made; `read` stays in scope until the parse is
    // done.
    const std::string_view text(reinterpret_cast<const char*>(read.Bytes.data()),
                                read.Bytes.size());
    return JsonConvert::Parse(text, dataPath.string());
}
