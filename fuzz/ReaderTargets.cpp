/*
 * Feeds raw bytes to the game's file readers and checks what each makes of them. A caller finds an
 * entry in one constant table, by name or by walking it, and gets back an empty string or a
 * sentence saying which promise broke. For most readers a refusal must leave an error line naming
 * the source, so a log capture is opened before the reader runs. Accepted levels and stored
 * objects are also written out and read again, while tables and scripts have their contents
 * checked. Only the preference entry touches the disk, in a folder it empties before each read.
 */
#include "ReaderTargets.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "StoredSample.h"
#include "engine/Log.h"
#include "engine/SqlitePreferenceStore.h"
#include "flow/GridConfigJson.h"
#include "flow/LevelConfigJson.h"
#include "foundation/EnumUtil.h"
#include "foundation/persistence/DataPersistent.h"
#include "foundation/persistence/PersistFileFormat.h"
#include "harness/ScriptFile.h"

namespace {

namespace fs = std::filesystem;

// The names the readers are told the text came from, as the game names its files.
constexpr std::string_view kLevelSource = "Levels/1.json";
// Handed to the reader and then searched for in the log, so both uses must keep the same text.
constexpr std::string_view kCellTableSource = "GridConfig.json";
constexpr std::string_view kScriptName = "run.txt";

// All() hands the entries out in this order, and Named() compares the names exactly.
constexpr ReaderTarget kTargets[] = {
    {"level", &ReaderTargets::ReadLevelFile},
    {"cells", &ReaderTargets::ReadCellTable},
    {"script", &ReaderTargets::ReadScript},
    {"stored", &ReaderTargets::ReadStoredObject},
    {"preferences", &ReaderTargets::ReadPreferenceFile},
};

// A view without a copy: the text has no closing zero, may contain zero bytes, and is valid only
// as long as the input.
std::string_view AsText(std::span<const uint8_t> input) {
    return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// Empty when the log holds an error line naming `source`: the reason a refusal must give.
std::string RefusalReason(const engine::LogCapture& log, std::string_view source,
                          std::string_view what) {
    // Only lines at error level count; a warning that names the source does not give the reason.
    if (log.CountContaining(engine::LogLevel::ERROR, source) > 0) {
        return {};
    }
    return "a refused " + std::string(what) + " logs no error line naming " + std::string(source);
}

// The last error line, to say what a second read refused.
std::string LastError(const engine::LogCapture& log) {
    // Searched from the newest entry, because the capture also spans the first read.
    for (auto entry = log.Entries().rbegin(); entry != log.Entries().rend(); ++entry) {
        if (entry->Level == engine::LogLevel::ERROR) {
            return entry->Message;
        }
    }
    return "(no error line)";
}

// ReadScript checks the cell of these verbs only, so a new verb that names a cell belongs here
// too, or its cell goes unchecked.
bool UsesCells(ScriptVerb verb) {
    return verb == ScriptVerb::TAP_CELL || verb == ScriptVerb::DRAG ||
           verb == ScriptVerb::DRAG_TO_BIN;
}

// The folder a preference read works in: below the memory file system where there is one, so
// the store's syncs cost nothing, and one per process, so parallel runs never share it.
const fs::path& PreferenceFolder() {
    static const fs::path folder = [] {
        std::error_code error;
        const fs::path shared = "/dev/shm";
        // With the error code, a folder that cannot be looked at counts as absent and does not
        // throw.
        const fs::path base = fs::is_directory(shared, error) ? shared : fs::temp_directory_path();
        return base / ("slimewell-fuzz-preferences-" + std::to_string(::getpid()));
    }();
    return folder;
}

bool WriteWhole(const fs::path& file, std::span<const uint8_t> bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The stream buffers, so a failed write may show only at the flush. A file that did not open
    // gives false here as well.
    return static_cast<bool>(out.flush());
}

}  // namespace

std::span<const ReaderTarget> ReaderTargets::All() {
    return kTargets;
}

// The reference points into the constant table, so callers may keep it for the whole run.
const ReaderTarget& ReaderTargets::Named(std::string_view name) {
    for (const ReaderTarget& target : kTargets) {
        if (target.Name == name) {
            return target;
        }
    }
    std::fprintf(stderr, "There is no reader target named \"%.*s\"\n",
                 static_cast<int>(name.size()), name.data());
    std::abort();
}

std::string ReaderTargets::ReadLevelFile(std::span<const uint8_t> input) {
    engine::LogCapture log;
    const std::unique_ptr<LevelConfig> level =
        LevelConfigJson::LoadText(AsText(input), kLevelSource);
    if (level == nullptr) {
        return RefusalReason(log, kLevelSource, "level");
    }
    // The loaded levels are compared and not the texts, since the input may be laid out
    // differently from what ToText writes.
    const std::string written = LevelConfigJson::ToText(*level);
    const std::unique_ptr<LevelConfig> again = LevelConfigJson::LoadText(written, kLevelSource);
    if (again == nullptr) {
        return "a level that loaded does not load from its own text: " + LastError(log);
    }
    if (!(*again == *level)) {
        return "a level that loaded reads back from its own text as another level";
    }
    return {};
}

std::string ReaderTargets::ReadCellTable(std::span<const uint8_t> input) {
    engine::LogCapture log;
    const std::unique_ptr<GridConfig> table =
        GridConfigJson::LoadText(AsText(input), kCellTableSource);
    if (table == nullptr) {
        return RefusalReason(log, kCellTableSource, "cell table");
    }
    // The table is looked up in two ways, by type and by Hp. Here every value of the enum must
    // find an entry.
    for (const GRID_TYPE gridType : EnumUtil::FromEnumToArray<GRID_TYPE>()) {
        if (table->GetGridProperty(gridType) == nullptr) {
            return "a cell table that loaded has no entry for " +
                   std::string(EnumUtil::ToName(gridType));
        }
    }
    // Each Hp below an entry's own must exist: an entry with Hp 3 asks for 2, 1 and 0. One with Hp
    // 0 asks for nothing.
    for (const auto& entry : table->ListGridData) {
        for (int hp = entry->Hp - 1; hp >= 0; --hp) {
            if (table->GetGridProperty(hp) == nullptr) {
                return "a cell table that loaded has no entry for Hp " + std::to_string(hp) +
                       ", below an entry with Hp " + std::to_string(entry->Hp);
            }
        }
    }
    // Asked for separately, as the loop above never reaches 0 when no entry has an Hp above it.
    const auto lowest = table->GetGridProperty(0);
    if (lowest == nullptr || lowest->GRID_TYPE != GRID_TYPE::NORMAL) {
        return "a cell table that loaded does not lower its cells to NORMAL";
    }
    return {};
}

// A bad line does not refuse the whole script, so messages and kept actions are both checked.
// Messages come from the script itself, so no log capture is needed.
std::string ReaderTargets::ReadScript(std::span<const uint8_t> input) {
    const ScriptFile script = ScriptFile::Parse(AsText(input), std::string(kScriptName));
    const std::string prefix = std::string(kScriptName) + ":";
    for (const std::string& error : script.Errors()) {
        if (!error.starts_with(prefix)) {
            return "a script message does not start with the script's name: " + error;
        }
    }
    double previousTime = 0.0;
    int previousLine = 0;
    for (const ScriptAction& action : script.Actions()) {
        const std::string where = script.Where(action);
        // Times may repeat: 1.5, 1.5, 2.0 passes and 1.5, 1.0 does not. Starting from 0 rules out
        // negative times, and the finite check is needed because NaN is not less than anything.
        if (!std::isfinite(action.Time) || action.Time < previousTime) {
            return where + ": a kept action's time " + std::to_string(action.Time) +
                   " is not a time after " + std::to_string(previousTime);
        }
        // Strictly rising, so one line gives at most one action and the first line number is at
        // least 1.
        if (action.Line <= previousLine) {
            return where + ": kept actions are out of the file's order";
        }
        if (UsesCells(action.Verb) && (action.Cell.x < 1 || action.Cell.y < 1)) {
            return where + ": a kept action names a cell below 1";
        }
        if (action.Verb == ScriptVerb::DRAG && (action.ToCell.x < 1 || action.ToCell.y < 1)) {
            return where + ": a kept drag ends on a cell below 1";
        }
        previousTime = action.Time;
        previousLine = action.Line;
    }
    return {};
}

std::string ReaderTargets::ReadStoredObject(std::span<const uint8_t> input) {
    engine::LogCapture log;
    const std::optional<StoredSample> sample = DataPersistent::ReadDataExist<StoredSample>(input);
    if (!sample) {
        // A whole header for another type is passed over without a word, by design.
        const PersistFileFormat::Decoded decoded =
            PersistFileFormat::Decode(input, PersistTagOf<StoredSample>());
        if (decoded.Result == PersistFileFormat::Outcome::OTHER_TYPE) {
            return {};
        }
        return RefusalReason(log, "byte array", "stored object");
    }
    const std::vector<uint8_t> written =
        PersistFileFormat::Encode(PersistTagOf<StoredSample>(), nlohmann::json(*sample));
    const std::optional<StoredSample> again = DataPersistent::ReadDataExist<StoredSample>(written);
    if (!again) {
        return "a stored object that read does not read from its own bytes: " + LastError(log);
    }
    // Both sides are the writer's own output. The input is left out of the comparison, as the same
    // object may be spelled differently there.
    if (PersistFileFormat::Encode(PersistTagOf<StoredSample>(), nlohmann::json(*again)) !=
        written) {
        return "a stored object that read reads back from its own bytes as another object";
    }
    return {};
}

std::string ReaderTargets::ReadPreferenceFile(std::span<const uint8_t> input) {
    const fs::path& folder = PreferenceFolder();
    std::error_code error;
    // Clears the whole folder and not just the database, so that files SQLite may have left beside
    // it cannot mix with the new input.
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    const fs::path file = folder / "preferences.db";
    if (error || !WriteWhole(file, input)) {
        return "could not lay out " + file.string() + " to read";
    }

    // Outlives the block below, whose end closes the store first and the capture after it; the
    // folder is removed only once both are gone.
    std::string broken;
    {
        engine::LogCapture log;
        // A fixed moment, so the name an unreadable file is moved aside to is the same each run.
        const auto moment = std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000));
        const std::unique_ptr<engine::SqlitePreferenceStore> store =
            engine::SqlitePreferenceStore::Open(file, moment);
        // The values do not matter: damaged content may show only when a key is looked up, so the
        // reads are there to reach it.
        static_cast<void>(store->GetInt("Coin", 0));
        static_cast<void>(store->GetInt("CurrentLevel", 1));
        static_cast<void>(store->GetString("SysTime", ""));
        static_cast<void>(store->HasKey("Stars1"));
        if (!store->IsPersistent() &&
            log.CountContaining(engine::LogLevel::ERROR, folder.string()) == 0) {
            broken = "a store that keeps its values in memory only logs no error line naming " +
                     folder.string();
        }
    }
    fs::remove_all(folder, error);
    return broken;
}
