/*
 * Resolves names to paths below the player's data folder and moves whole texts through SafeFile.
 * An empty path stands for a refused name, and each operation stops at it before touching the
 * disk. A read gives an empty string for an empty file as well as for a failure, so the result
 * alone cannot tell them apart.
 */
#include "foundation/persistence/DataController.h"

#include <system_error>

#include "engine/Log.h"
#include "engine/PlayerDataFolder.h"
#include "foundation/persistence/SafeFile.h"

std::filesystem::path DataController::GetFilePath(std::string_view fileName) {
    return SafeFile::JoinBelow(engine::PlayerDataFolder(), fileName)
        .value_or(std::filesystem::path());
}

bool DataController::WriteToFile(std::string_view fileName, std::string_view data) {
    const std::filesystem::path path = GetFilePath(fileName);
    if (path.empty()) {
        return false;
    }
    return SafeFile::WriteAtomic(path, data);
}

std::string DataController::ReadFromFile(std::string_view fileName) {
    const std::filesystem::path path = GetFilePath(fileName);
    if (path.empty()) {
        return {};
    }
    SafeFile::ReadResult read = SafeFile::ReadAll(path);
    // Tested first so that an absent file gets the warning and not the error line below.
    if (read.Missing) {
        engine::Log::Warning("File not found!");
        return {};
    }
    if (!read.Ok()) {
        engine::Log::Error("Cannot read " + path.string() + ": " + read.Error);
        return {};
    }
    return {read.Bytes.begin(), read.Bytes.end()};
}

bool DataController::IsExist(std::string_view fileName) {
    const std::filesystem::path path = GetFilePath(fileName);
    std::error_code error;
    // The error_code overload turns a failed query into false instead of an exception; a folder of
    // that name also gives false.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}
