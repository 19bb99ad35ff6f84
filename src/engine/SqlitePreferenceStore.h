#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/IPreferenceStore.h"
#include "engine/MemoryPreferenceStore.h"

struct sqlite3_stmt;

namespace engine {

// The desktop preference store: one SQLite file in the player's data folder.
//
// Every setter is one committed write (autocommit, WAL journal, synchronous=FULL): once a setter
// returns, the value survives a crash of the game and a power cut alike. Writes are rare (a few
// per level), so the extra sync per commit costs nothing the player notices, and the values at
// stake are coins spent and levels won. Reads are served from a copy of the table kept in step
// with every write, so they never touch the disk and cannot fail.
//
// Opening never fails. A file that is not a readable store is renamed aside and a fresh store
// starts from defaults in its place; if no store can be created at all, the store keeps the
// session's values in memory (IsPersistent() is false) so the game still runs. A sound store
// that can only be read (a write-protected file, a folder that cannot be written, a read-only
// disk) is loaded and left untouched: one error line names the file and why it cannot be saved,
// and changes hold for the session only, in memory, with no further message. A write that
// fails is logged once per kind of failure; the value is still kept for the rest of the session.
class SqlitePreferenceStore final : public IPreferenceStore {
public:
    // Opens (or creates, with its parent folders) the store at `file`.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file);
    // Same; `now` is the moment used to name the aside copy of an unreadable file
    // (`<name>.corrupt-<YYYYMMDD-HHMMSS>` in local time, then `-1`, `-2`... if that name is
    // taken), so tests can predict it.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file,
                                                       std::chrono::system_clock::time_point now);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    [[nodiscard]] bool HasKey(std::string_view key) const override;
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // False when the store could not open or create its file and keeps values in memory only.
    [[nodiscard]] bool IsPersistent() const { return m_Db != nullptr; }
    [[nodiscard]] const std::filesystem::path& File() const { return m_File; }

private:
    struct Database;

    // The aside name for an unreadable `file` at `now`: the first of `<name>.corrupt-<stamp>`,
    // `<name>.corrupt-<stamp>-1`, ... that does not exist yet.
    [[nodiscard]] static std::filesystem::path AsidePath(const std::filesystem::path& file,
                                                         std::chrono::system_clock::time_point now);

    SqlitePreferenceStore(std::filesystem::path file, std::unique_ptr<Database> db);

    // Opens `file` as a store and reads its rows into `values`; on failure returns null with
    // `problem` saying why. A sound store that can only be read also returns null, with its rows
    // read and `readOnly` set.
    static std::unique_ptr<Database> TryOpen(const std::filesystem::path& file,
                                             MemoryPreferenceStore& values, std::string& problem,
                                             bool& readOnly);

    // Reads a sound store without writing anything next to it (for a file or folder that cannot
    // be written) into `values`. False when it is no readable store.
    static bool ReadWithoutWriting(const std::filesystem::path& file,
                                   MemoryPreferenceStore& values);

    // Steps a bound write statement, resets it and reports a failure.
    void RunWrite(sqlite3_stmt* statement, std::string_view key);

    std::filesystem::path m_File;
    MemoryPreferenceStore m_Values;
    std::unique_ptr<Database> m_Db;
    // Extended SQLite result codes already reported, so a failing disk logs once, not per write.
    std::set<int> m_ReportedFailures;
};

}  // namespace engine
