/*
 * Turns the JSON text of the cell type table into a GridConfig, or gives null at the first
 * problem. LoadFile fetches the text and hands it to LoadText, which parses it and passes the
 * document to ReadGridConfig; that reads the entries one by one and then checks the table as a
 * whole. One JsonFieldReader travels through these steps, so the error line names the source and
 * only the first problem is logged.
 */
#include "flow/GridConfigJson.h"

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>

#include "flow/JsonFieldReader.h"

namespace {
using Json = JsonFieldReader::Json;

constexpr std::string_view kListPath = "ListGridData";

bool ReadEntry(JsonFieldReader& reader, const Json& entry, const std::string& entryPath,
               GridProperties& out) {
    if (!reader.ExpectObject(entry, entryPath) ||
        !reader.ReadEnum(entry, entryPath, "GRID_TYPE", out.GRID_TYPE) ||
        !reader.ReadInt(entry, entryPath, "Hp", out.Hp) ||
        !reader.ReadInt(entry, entryPath, "Atk", out.Atk)) {
        return false;
    }
    // Refused here so that the message names the entry; CheckTable could only report a gap in the
    // table. Atk has no such limit.
    if (out.Hp < 0) {
        return reader.Fail(JsonFieldReader::Join(entryPath, "Hp"),
                           std::to_string(out.Hp) + " is negative");
    }
    return true;
}

// The lookups the board relies on, checked on the whole table.
bool CheckTable(JsonFieldReader& reader, const GridConfig& config) {
    for (const GRID_TYPE gridType : EnumUtil::FromEnumToArray<GRID_TYPE>()) {
        if (config.GetGridProperty(gridType) == nullptr) {
            return reader.Fail(kListPath,
                               "no entry for " + std::string(EnumUtil::ToName(gridType)));
        }
    }
    // The set sorts the hit points and drops repeats: 0, 0, 1, 2 is walked as 0, 1, 2 and passes,
    // while 0, 1, 3 stops at 3 because 2 was expected.
    std::set<int> hitPoints;
    for (const auto& entry : config.ListGridData) {
        hitPoints.insert(entry->Hp);
    }
    int expected = 0;
    for (const int hp : hitPoints) {
        if (hp != expected) {
            return reader.Fail(kListPath, "no entry with Hp " + std::to_string(expected) +
                                              ", below the highest Hp " +
                                              std::to_string(*hitPoints.rbegin()));
        }
        ++expected;
    }
    // Not null at this point: the type check proved that the table has entries, and the walk above
    // only passes when the smallest Hp is 0.
    const auto lowest = config.GetGridProperty(0);
    if (lowest->GRID_TYPE != GRID_TYPE::NORMAL) {
        return reader.Fail(kListPath, "the first entry with Hp 0 is " +
                                          std::string(EnumUtil::ToName(lowest->GRID_TYPE)) +
                                          ", not NORMAL");
    }
    return true;
}

std::unique_ptr<GridConfig> ReadGridConfig(JsonFieldReader& reader, const Json& document) {
    if (!reader.ExpectObject(document, "")) {
        return nullptr;
    }
    const Json* entries = reader.ArrayMember(document, "", kListPath);
    if (entries == nullptr) {
        return nullptr;
    }
    auto config = std::make_unique<GridConfig>();
    // Where each type was first listed, by type number; a second entry could never be found.
    std::array<std::optional<std::size_t>, EnumUtil::Count<GRID_TYPE>()> listedAt{};
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const std::string entryPath = JsonFieldReader::Index(kListPath, i);
        auto entry = std::make_shared<GridProperties>();
        if (!ReadEntry(reader, (*entries)[i], entryPath, *entry)) {
            return nullptr;
        }
        // The type's number serves as the index, so the numbers of GRID_TYPE have to stay below
        // its Count.
        auto& first = listedAt[static_cast<std::size_t>(entry->GRID_TYPE)];
        if (first) {
            reader.Fail(JsonFieldReader::Join(entryPath, "GRID_TYPE"),
                        std::string(EnumUtil::ToName(entry->GRID_TYPE)) + " is already listed at " +
                            JsonFieldReader::Index(kListPath, *first));
            return nullptr;
        }
        first = i;
        config->ListGridData.push_back(std::move(entry));
    }
    // Has to wait for the last entry, since a missing type or an Hp gap shows only in the full
    // table.
    if (!CheckTable(reader, *config)) {
        return nullptr;
    }
    return config;
}
}  // namespace

std::unique_ptr<GridConfig> GridConfigJson::LoadFile(const std::filesystem::path& path) {
    const std::optional<std::string> text = JsonFieldReader::ReadFile(path);
    if (!text) {
        return nullptr;
    }
    return LoadText(*text, path.generic_string());
}

std::unique_ptr<GridConfig> GridConfigJson::LoadText(std::string_view text,
                                                     std::string_view sourceName) {
    JsonFieldReader reader(sourceName);
    const std::optional<Json> document = reader.Parse(text);
    if (!document) {
        return nullptr;
    }
    return ReadGridConfig(reader, *document);
}
