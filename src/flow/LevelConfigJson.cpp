/*
 * Converts levels between JSON text and LevelConfig in both directions. Loading runs from LoadFile
 * through LoadText to ReadLevelConfig, whose helpers fill the config field by field and stop at
 * the first problem, so the caller gets a complete level or null. Saving builds a document with
 * the ToJson overloads, runs it through the same ReadLevelConfig and writes it only when that
 * accepts it. A new level field therefore needs both a reader and a writer, and a new loading rule
 * also limits what can be saved.
 */
#include "flow/LevelConfigJson.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "flow/JsonFieldReader.h"
#include "flow/level/TargetData.h"
#include "foundation/persistence/SafeFile.h"

namespace {
using Json = JsonFieldReader::Json;

// A cell as the error messages show it, for example "(3, 12)".
std::string PositionText(int posX, int posZ) {
    return "(" + std::to_string(posX) + ", " + std::to_string(posZ) + ")";
}

// Enums are stored as their numbers; ReadEnum turns them back into values when the level is
// loaded.
template <class E>
int Number(E value) {
    return static_cast<int>(value);
}

bool ReadGridPosition(JsonFieldReader& reader, const Json& record, const std::string& recordPath,
                      GridPosition& out) {
    const Json* position = reader.ObjectMember(record, recordPath, "GridPosition");
    if (position == nullptr) {
        return false;
    }
    const std::string path = JsonFieldReader::Join(recordPath, "GridPosition");
    // Both numbers go into locals first, so the caller's position is replaced only when the pair
    // is complete.
    int posX = 0;
    int posZ = 0;
    if (!reader.ReadInt(*position, path, "m_PosX", posX) ||
        !reader.ReadInt(*position, path, "m_PosZ", posZ)) {
        return false;
    }
    out = GridPosition(posX, posZ);
    return true;
}

bool ReadMapTargetData(JsonFieldReader& reader, const Json& record, const std::string& recordPath,
                       MapTargetData& out) {
    if (!reader.ExpectObject(record, recordPath)) {
        return false;
    }
    // The record's own position can be absent, as the test in ToJson shows, so it is read into a
    // plain local and assigned once the other fields have been read too.
    GridPosition position;
    if (!ReadGridPosition(reader, record, recordPath, position) ||
        !reader.ReadEnum(record, recordPath, "GRID_TYPE", out.GRID_TYPE) ||
        !reader.ReadEnum(record, recordPath, "TARGET_TYPE", out.TARGET_TYPE) ||
        !reader.ReadInt(record, recordPath, "LevelTarget", out.LevelTarget)) {
        return false;
    }
    out.GridPosition = position;
    // Without a target the level number is not range-checked: LevelTarget must still be present
    // and a whole number, but 0 or -5 is accepted.
    if (out.TARGET_TYPE == TARGET_TYPE::NONE) {
        return true;
    }
    // A target is placed from its level's template; there is none outside 1..MaxLevel.
    if (out.LevelTarget < 1) {
        return reader.Fail(JsonFieldReader::Join(recordPath, "LevelTarget"),
                           std::to_string(out.LevelTarget) + " is below 1");
    }
    if (out.LevelTarget > TargetData::MaxLevel) {
        return reader.Fail(JsonFieldReader::Join(recordPath, "LevelTarget"),
                           std::to_string(out.LevelTarget) + " is above " +
                               std::to_string(TargetData::MaxLevel) +
                               ", the highest level a target has");
    }
    return true;
}

// The three type fields are required whatever the kind of goal, so an item cannot leave out one
// that it does not use. A Number of 0 is accepted.
bool ReadCollectItem(JsonFieldReader& reader, const Json& item, const std::string& itemPath,
                     CollectItem& out) {
    if (!reader.ExpectObject(item, itemPath) ||
        !reader.ReadEnum(item, itemPath, "WIN_TARGET_TYPE", out.WIN_TARGET_TYPE) ||
        !reader.ReadEnum(item, itemPath, "TARGET_TYPE", out.TARGET_TYPE) ||
        !reader.ReadEnum(item, itemPath, "GRID_TYPE", out.GRID_TYPE) ||
        !reader.ReadInt(item, itemPath, "Number", out.Number)) {
        return false;
    }
    if (out.Number < 0) {
        return reader.Fail(JsonFieldReader::Join(itemPath, "Number"),
                           std::to_string(out.Number) + " is negative");
    }
    return true;
}

// Keeps a board side within 1..MaxBoardSize. ReadLevelData depends on both bounds: it multiplies
// the sides to size its cell table and uses them to limit positions, so a zero or negative side
// must not get past this point.
bool ReadBoardSize(JsonFieldReader& reader, const Json& levelData, std::string_view key, int& out) {
    if (!reader.ReadInt(levelData, "LevelData", key, out)) {
        return false;
    }
    if (out < 1 || out > LevelConfigJson::MaxBoardSize) {
        return reader.Fail(JsonFieldReader::Join("LevelData", key),
                           std::to_string(out) + " is outside 1.." +
                               std::to_string(LevelConfigJson::MaxBoardSize));
    }
    return true;
}

// A whole number within 32-bit signed range, found at `path` (an element of an array).
bool ReadWholeNumber(JsonFieldReader& reader, const Json& value, const std::string& path,
                     int& out) {
    // The rules are those of JsonFieldReader::ReadInt, which cannot be used here because it looks
    // a member up by key and an array element has none. A change to the range or the messages
    // belongs in both places.
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    // Comes first because is_number_integer is true for unsigned numbers too, and a very large one
    // would wrap to a negative value if it were read as signed.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kMax)) {
            return reader.Fail(path, std::to_string(number) + " is out of range");
        }
        out = static_cast<int>(number);
        return true;
    }
    // A parsed number arrives here only when it is negative, but ToJson stores its ints as signed,
    // so the check before saving takes this branch for positive numbers as well.
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < kMin || number > kMax) {
            return reader.Fail(path, std::to_string(number) + " is out of range");
        }
        out = static_cast<int>(number);
        return true;
    }
    return reader.Fail(path, "expected a whole number, found " + JsonFieldReader::Describe(value));
}

// The optional "StarSummons": [two, three], both whole numbers, not negative, the second not
// below the first. Absent: the level keeps none and its counts follow from CreateNumber.
bool ReadStarSummons(JsonFieldReader& reader, const Json& levelData, LevelData& out) {
    // Cleared before the lookup, so that counts already in the LevelData do not survive when the
    // field is absent.
    out.StarSummons.reset();
    // Looked up directly and not through reader.Member, which would log the absent field as an
    // error and make the remaining reads fail.
    const auto found = levelData.find("StarSummons");
    if (found == levelData.end()) {
        return true;
    }
    const std::string path = "LevelData.StarSummons";
    const Json& counts = *found;
    // Only leaving the field out counts as absent; an explicit null is present and is refused
    // here.
    if (!counts.is_array()) {
        return reader.Fail(path, "expected an array of two whole numbers, found " +
                                     JsonFieldReader::Describe(counts));
    }
    if (counts.size() != 2) {
        return reader.Fail(path,
                           "expected two whole numbers, found " + std::to_string(counts.size()));
    }
    StarThresholds thresholds;
    // Ties the array's order to the named fields: element 0 fills TwoStars and element 1 fills
    // ThreeStars. The size check above keeps the loop within these two pointers.
    int* targets[] = {&thresholds.TwoStars, &thresholds.ThreeStars};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const std::string elementPath = JsonFieldReader::Index(path, i);
        if (!ReadWholeNumber(reader, counts[i], elementPath, *targets[i])) {
            return false;
        }
        if (*targets[i] < 0) {
            return reader.Fail(elementPath, std::to_string(*targets[i]) + " is negative");
        }
    }
    // Equal counts are accepted: [4, 4] passes, while [5, 3] is refused.
    if (thresholds.ThreeStars < thresholds.TwoStars) {
        return reader.Fail(path, "3 stars need " + std::to_string(thresholds.ThreeStars) +
                                     " summons left, fewer than the " +
                                     std::to_string(thresholds.TwoStars) + " of 2 stars");
    }
    // Stored only after both numbers and their order have been checked, so the level never holds
    // half a pair.
    out.StarSummons = thresholds;
    return true;
}

// Fills the level in a fixed order: Width and Height must be known before the records, because
// positions are checked against them. A failure leaves what was read so far in the output, so the
// caller has to discard it, as ReadLevelConfig does.
bool ReadLevelData(JsonFieldReader& reader, const Json& levelData, LevelData& out) {
    if (!reader.ReadInt(levelData, "LevelData", "Level", out.Level) ||
        !ReadBoardSize(reader, levelData, "Width", out.Width) ||
        !ReadBoardSize(reader, levelData, "Height", out.Height) ||
        !reader.ReadInt(levelData, "LevelData", "CreateNumber", out.CreateNumber)) {
        return false;
    }
    // Both ends of the range are checked, so the accepted values are 0 to MaxCreateNumber
    // inclusive.
    if (out.CreateNumber < 0) {
        return reader.Fail("LevelData.CreateNumber",
                           std::to_string(out.CreateNumber) + " is negative");
    }
    if (out.CreateNumber > LevelConfigJson::MaxCreateNumber) {
        return reader.Fail("LevelData.CreateNumber",
                           std::to_string(out.CreateNumber) + " is above " +
                               std::to_string(LevelConfigJson::MaxCreateNumber));
    }
    if (!ReadStarSummons(reader, levelData, out)) {
        return false;
    }

    const std::string recordsPath = "LevelData.ListMapTargetData";
    const Json* records = reader.ArrayMember(levelData, "LevelData", "ListMapTargetData");
    if (records == nullptr) {
        return false;
    }
    // Index of the record that holds each cell, column by column; -1 for none.
    std::vector<int> recordAt(static_cast<std::size_t>(out.Width * out.Height), -1);
    out.ListMapTargetData.clear();
    out.ListMapTargetData.reserve(records->size());
    for (std::size_t i = 0; i < records->size(); ++i) {
        const std::string recordPath = JsonFieldReader::Index(recordsPath, i);
        MapTargetData record;
        if (!ReadMapTargetData(reader, (*records)[i], recordPath, record)) {
            return false;
        }
        // Present for certain, since ReadMapTargetData sets the position before it returns true.
        const int posX = record.GridPosition->PosX();
        const int posZ = record.GridPosition->PosZ();
        const std::string positionPath = JsonFieldReader::Join(recordPath, "GridPosition");
        // Positions count from 1. This check has to come before the index is computed, because a
        // position off the board could land outside the table or on another cell: on a board 7
        // high, (1, 8) would give the same index as (2, 1).
        if (posX < 1 || posX > out.Width || posZ < 1 || posZ > out.Height) {
            return reader.Fail(positionPath, PositionText(posX, posZ) + " lies outside the " +
                                                 std::to_string(out.Width) + " x " +
                                                 std::to_string(out.Height) + " board");
        }
        // On a board 5 wide and 7 high, cell (3, 2) gives (3 - 1) * 7 + (2 - 1) = 15, and the last
        // cell (5, 7) gives 34 in a table of 35. It is a reference, so the assignment further down
        // marks the cell as taken.
        int& holder = recordAt[static_cast<std::size_t>((posX - 1) * out.Height + (posZ - 1))];
        // A cell can have one record at most, and the message points to the earlier one. Cells
        // without a record are not reported, so the list need not cover the board.
        if (holder >= 0) {
            return reader.Fail(
                positionPath,
                PositionText(posX, posZ) + " is also held by " +
                    JsonFieldReader::Index("ListMapTargetData", static_cast<std::size_t>(holder)));
        }
        holder = static_cast<int>(i);
        out.ListMapTargetData.push_back(record);
    }

    // The object and its list are both required, but the list may be empty.
    const Json* winTargetData = reader.ObjectMember(levelData, "LevelData", "WinTargetData");
    if (winTargetData == nullptr) {
        return false;
    }
    const std::string itemsPath = "LevelData.WinTargetData.ListCollectItem";
    const Json* items =
        reader.ArrayMember(*winTargetData, "LevelData.WinTargetData", "ListCollectItem");
    if (items == nullptr) {
        return false;
    }
    // Collected in a local and moved over at the end, so the level's goals are not replaced by a
    // list that failed halfway.
    WinTargetData goals;
    goals.ListCollectItem.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        CollectItem item;
        if (!ReadCollectItem(reader, (*items)[i], JsonFieldReader::Index(itemsPath, i), item)) {
            return false;
        }
        goals.ListCollectItem.push_back(item);
    }
    out.WinTargetData = std::move(goals);
    return true;
}

// The empty path stands for the document itself, so a message about the top level carries no field
// name and one about the member starts at "LevelData".
std::unique_ptr<LevelConfig> ReadLevelConfig(JsonFieldReader& reader, const Json& document) {
    if (!reader.ExpectObject(document, "")) {
        return nullptr;
    }
    const Json* levelData = reader.ObjectMember(document, "", "LevelData");
    if (levelData == nullptr) {
        return nullptr;
    }
    // Owned by this function until the reading has succeeded; on failure the half-filled level is
    // freed on return and the caller sees only null.
    auto config = std::make_unique<LevelConfig>();
    if (!ReadLevelData(reader, *levelData, config->LevelData)) {
        return nullptr;
    }
    return config;
}

// Json keeps its keys in insertion order, so the order of these assignments is the order of the
// fields in the stored text.
Json ToJson(const CollectItem& item) {
    Json json = Json::object();
    json["WIN_TARGET_TYPE"] = Number(item.WIN_TARGET_TYPE);
    json["TARGET_TYPE"] = Number(item.TARGET_TYPE);
    json["GRID_TYPE"] = Number(item.GRID_TYPE);
    json["Number"] = item.Number;
    return json;
}

Json ToJson(const MapTargetData& record) {
    Json json = Json::object();
    if (record.GridPosition) {
        Json position = Json::object();
        position["m_PosX"] = record.GridPosition->PosX();
        position["m_PosZ"] = record.GridPosition->PosZ();
        json["GridPosition"] = std::move(position);
    } else {
        // The loader expects an object here, so a record without a position can be turned into
        // text but is refused by SaveFile.
        json["GridPosition"] = nullptr;
    }
    json["GRID_TYPE"] = Number(record.GRID_TYPE);
    json["TARGET_TYPE"] = Number(record.TARGET_TYPE);
    json["LevelTarget"] = record.LevelTarget;
    return json;
}

Json ToJson(const LevelConfig& config) {
    const LevelData& level = config.LevelData;
    Json levelJson = Json::object();
    levelJson["Level"] = level.Level;
    levelJson["Width"] = level.Width;
    levelJson["Height"] = level.Height;
    levelJson["CreateNumber"] = level.CreateNumber;
    // Only a level that sets its own star counts stores them; the others keep their old text.
    if (level.StarSummons) {
        levelJson["StarSummons"] =
            Json::array({level.StarSummons->TwoStars, level.StarSummons->ThreeStars});
    }
    Json records = Json::array();
    for (const MapTargetData& record : level.ListMapTargetData) {
        records.push_back(ToJson(record));
    }
    levelJson["ListMapTargetData"] = std::move(records);
    // A level without goals is written without the field, which the loader refuses; SaveFile
    // therefore never stores one.
    if (level.WinTargetData) {
        Json items = Json::array();
        for (const CollectItem& item : level.WinTargetData->ListCollectItem) {
            items.push_back(ToJson(item));
        }
        Json goals = Json::object();
        goals["ListCollectItem"] = std::move(items);
        levelJson["WinTargetData"] = std::move(goals);
    }
    Json document = Json::object();
    document["LevelData"] = std::move(levelJson);
    return document;
}

// The reason is optional: a caller that passes null still gets the result and the log line.
void Explain(std::string* whyNot, const std::string& reason) {
    if (whyNot != nullptr) {
        *whyNot = reason;
    }
}

// A failed write in the words the editor shows: the step and the file it failed on, by name.
std::string WriteFailure(const SafeFile::WriteResult& result) {
    using Step = SafeFile::WriteResult::Step;
    // Only the last part of the path is shown, so "Levels/5.json" becomes "5.json".
    const std::string subject = result.Subject.filename().string();
    switch (result.Failed) {
        case Step::NONE:
            // Leaves the switch and ends in the empty text below. SaveFile asks for a description
            // only when the write has failed.
            break;
        case Step::NAME:
            return "the path names no file";
        case Step::FOLDER:
            return "could not make the folder " + subject + ": " + result.Reason;
        case Step::CREATE:
            return "could not create " + subject + ": " + result.Reason;
        case Step::WRITE:
            return "could not write " + subject + ": " + result.Reason;
        case Step::FLUSH:
            return "could not flush " + subject + ": " + result.Reason;
        case Step::CLOSE:
            return "could not close " + subject + ": " + result.Reason;
        case Step::REPLACE:
            return "could not replace " + subject + ": " + result.Reason;
    }
    return {};
}

}  // namespace

// A missing file gives null with nothing logged, while an unreadable or invalid one gives null
// after an error line. The path doubles as the source name, with forward slashes on all platforms.
std::unique_ptr<LevelConfig> LevelConfigJson::LoadFile(const std::filesystem::path& path) {
    const std::optional<std::string> text = JsonFieldReader::ReadFile(path);
    if (!text) {
        return nullptr;
    }
    return LoadText(*text, path.generic_string());
}

std::unique_ptr<LevelConfig> LevelConfigJson::LoadText(std::string_view text,
                                                       std::string_view sourceName) {
    // The reader and the document end with this call. The returned level holds its own values, and
    // a caller that gets null finds the cause only in the log.
    JsonFieldReader reader(sourceName);
    const std::optional<Json> document = reader.Parse(text);
    if (!document) {
        return nullptr;
    }
    return ReadLevelConfig(reader, *document);
}

// Does no checking, so a level that SaveFile would refuse is still turned into text. The indent of
// two and the final newline match what SaveFile writes; change them together.
std::string LevelConfigJson::ToText(const LevelConfig& config) {
    return ToJson(config).dump(2) + "\n";
}

bool LevelConfigJson::SaveFile(const std::filesystem::path& path, const LevelConfig& config,
                               std::string* whyNot) {
    const std::string name = path.generic_string();
    const Json document = ToJson(config);
    // Refuse what the loader would refuse: a stored level must always load back.
    JsonFieldReader reader(name + " (not saved)");
    // The level read back is only compared with null and then dropped. By this point the reader
    // has logged the problem under the name marked "(not saved)", and the caller gets the same
    // text without that name.
    if (ReadLevelConfig(reader, document) == nullptr) {
        Explain(whyNot, std::string(reader.FirstError()));
        return false;
    }

    // The temporary file keeps a name a person recognises beside the level ("5.json.tmp"); the
    // levels folder is the editor's to make.
    SafeFile::WriteOptions options;
    options.Temporary = SafeFile::TemporaryName::BESIDE;
    options.CreateFolders = false;
    // Writes the very document that was checked above, not a second conversion of the level.
    const SafeFile::WriteResult written =
        SafeFile::TryWriteAtomic(path, document.dump(2) + "\n", options);
    if (written.Ok()) {
        return true;
    }
    // The log line names the whole path, while the step that failed and its cause go only to the
    // caller's text. On success that text is left as it was.
    engine::Log::Error(name + ": could not be written");
    Explain(whyNot, WriteFailure(written));
    return false;
}
