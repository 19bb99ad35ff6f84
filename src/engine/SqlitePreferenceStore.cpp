#include "engine/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// One row per key. `kind` says which of the two value columns holds the value.
constexpr const char* TABLE_NAME = "preferences";
constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE preferences ("
    " key TEXT NOT NULL PRIMARY KEY,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " int_value INTEGER,"
    " text_value TEXT)";
constexpr int KIND_INT = 0;
constexpr int KIND_STRING = 1;

struct ExpectedColumn {
    const char* Name;
    const char* Type;
    bool PrimaryKey;
};
constexpr ExpectedColumn EXPECTED_COLUMNS[] = {
    {"key", "TEXT", true},
    {"kind", "INTEGER", false},
    {"int_value", "INTEGER", false},
    {"text_value", "TEXT", false},
};

constexpr int BUSY_TIMEOUT_MS = 2000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

std::string ErrorText(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

// Binds text by length, so keys and values may hold any bytes; an empty view binds '' (not NULL).
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(),
                               static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

Statement Prepare(sqlite3* db, const char* sql, std::string& problem) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        problem = ErrorText(db);
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

// Runs a statement that returns at most one interesting row and gives its first column as text.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, std::string& problem) {
    Statement statement = Prepare(db, sql, problem);
    if (!statement) {
        return std::nullopt;
    }
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        return std::string(ColumnText(statement.get(), 0));
    }
    if (rc == SQLITE_DONE) {
        return std::string();
    }
    problem = ErrorText(db);
    return std::nullopt;
}

bool Execute(sqlite3* db, const char* sql, std::string& problem) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        problem = message != nullptr ? message : ErrorText(db);
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Checks that an opened file is a database whose tables are ours (or that it has no tables yet).
// Leaves `hasTable` telling whether the preferences table is already there.
bool CheckSchema(sqlite3* db, bool& hasTable, std::string& problem) {
    const std::optional<std::string> integrity = QueryText(db, "PRAGMA quick_check", problem);
    if (!integrity) {
        return false;
    }
    if (*integrity != "ok") {
        problem = "integrity check failed: " + *integrity;
        return false;
    }

    Statement tables = Prepare(
        db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
        problem);
    if (!tables) {
        return false;
    }
    hasTable = false;
    std::string otherTable;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
        const std::string_view name = ColumnText(tables.get(), 0);
        if (name == TABLE_NAME) {
            hasTable = true;
        } else if (otherTable.empty()) {
            otherTable = std::string(name);
        }
    }
    if (rc != SQLITE_DONE) {
        problem = ErrorText(db);
        return false;
    }
    if (!hasTable) {
        if (!otherTable.empty()) {
            problem = "it holds a table \"" + otherTable + "\" and no table \"preferences\"";
            return false;
        }
        return true;
    }

    Statement columns = Prepare(db, "PRAGMA table_info(preferences)", problem);
    if (!columns) {
        return false;
    }
    size_t index = 0;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        // table_info rows: cid, name, type, notnull, dflt_value, pk.
        const std::string_view name = ColumnText(columns.get(), 1);
        const std::string_view type = ColumnText(columns.get(), 2);
        const bool primaryKey = sqlite3_column_int(columns.get(), 5) != 0;
        if (index >= std::size(EXPECTED_COLUMNS) || name != EXPECTED_COLUMNS[index].Name ||
            !EqualsIgnoreCase(type, EXPECTED_COLUMNS[index].Type) ||
            primaryKey != EXPECTED_COLUMNS[index].PrimaryKey) {
            problem =
                "table \"preferences\" has an unexpected column \"" + std::string(name) + "\"";
            return false;
        }
        ++index;
    }
    if (rc != SQLITE_DONE) {
        problem = ErrorText(db);
        return false;
    }
    if (index != std::size(EXPECTED_COLUMNS)) {
        problem = "table \"preferences\" lacks the column \"" +
                  std::string(EXPECTED_COLUMNS[index].Name) + "\"";
        return false;
    }
    return true;
}

std::string LocalStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return "00000000-000000";
    }
    char text[32] = {};
    if (std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local) == 0) {
        return "00000000-000000";
    }
    return text;
}

bool PathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// A "file:" address for the path, every byte but the unreserved ones and '/' percent-encoded, so
// no character of a folder's name ('?', '#', '%') can add or change an open option.
std::string FileUri(const fs::path& file, std::string_view options) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec) {
        absolute = file;
    }
    constexpr char HEX[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : absolute.string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += HEX[byte >> 4];
            uri += HEX[byte & 0x0F];
        }
    }
    uri += '?';
    uri += options;
    return uri;
}

// Why this user cannot save at `file` (an existing file, or one to be made in its folder): its
// folder or the file refuses writing. Empty when both allow it.
std::optional<std::string> WriteRefusal(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK) != 0) {
        return "its folder " + folder.string() +
               " cannot be written: " + std::error_code(errno, std::generic_category()).message();
    }
    if (::access(file.c_str(), W_OK) != 0 && errno != ENOENT) {
        return "the file cannot be written: " +
               std::error_code(errno, std::generic_category()).message();
    }
    return std::nullopt;
}

bool NonEmptyFile(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return !ec && size > 0;
}

}  // namespace

// The open connection and the statements every write uses. Statements are declared after the
// connection so they are finalized before it closes.
struct SqlitePreferenceStore::Database {
    DbHandle Db;
    Statement SetInt;
    Statement SetString;
    Statement Delete;
    Statement DeleteAll;
};

namespace {

// Reads every row into `values`. A row whose value does not match its kind is skipped (it then
// reads as the default) and named in a warning.
bool LoadRows(sqlite3* db, const fs::path& file, MemoryPreferenceStore& values,
              std::string& problem) {
    Statement rows =
        Prepare(db, "SELECT key, kind, int_value, text_value FROM preferences", problem);
    if (!rows) {
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const std::string_view key = ColumnText(rows.get(), 0);
        const int kind = sqlite3_column_int(rows.get(), 1);
        if (kind == KIND_INT && sqlite3_column_type(rows.get(), 2) == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(rows.get(), 2);
            if (value >= std::numeric_limits<int32_t>::min() &&
                value <= std::numeric_limits<int32_t>::max()) {
                values.SetInt(key, static_cast<int32_t>(value));
                continue;
            }
        } else if (kind == KIND_STRING && sqlite3_column_type(rows.get(), 3) == SQLITE_TEXT) {
            values.SetString(key, ColumnText(rows.get(), 3));
            continue;
        }
        Log::Warning("Preferences: " + file.string() + ": entry \"" + std::string(key) +
                     "\" holds no readable value; it reads as its default");
    }
    if (rc != SQLITE_DONE) {
        problem = ErrorText(db);
        return false;
    }
    values.ResetWriteCount();
    return true;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const fs::path& file) {
    return Open(file, std::chrono::system_clock::now());
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(
    const fs::path& file, std::chrono::system_clock::time_point now) {
    const auto inMemory = [&file](const std::string& why) {
        Log::Error("Preferences: " + why + "; keeping preferences in memory for this session");
        return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(file, nullptr));
    };
    const auto persistent = [&file](std::unique_ptr<Database> db, MemoryPreferenceStore values) {
        auto store =
            std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(file, std::move(db)));
        store->m_Values = std::move(values);
        return store;
    };

    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            return inMemory("could not create the folder " + file.parent_path().string() + " (" +
                            ec.message() + ")");
        }
    }

    // Someone protected the file or its folder on purpose, or the disk is mounted read-only:
    // play with the stored profile, keep changes for the session and leave the files as they
    // are. Such a store is read without the write-ahead log's companion files, which a folder
    // that cannot be written cannot hold and which must not appear next to a protected file.
    const std::optional<std::string> refusal = WriteRefusal(file);
    const auto readOnlySession = [&](MemoryPreferenceStore stored, const std::string& why) {
        auto store = inMemory(file.string() + " is read-only (" + refusal.value_or(why) +
                              "): the profile cannot be saved, its stored values are loaded");
        store->m_Values = std::move(stored);
        return store;
    };
    if (refusal && PathExists(file)) {
        if (MemoryPreferenceStore stored; ReadWithoutWriting(file, stored)) {
            return readOnlySession(std::move(stored), *refusal);
        }
    }

    MemoryPreferenceStore values;
    std::string problem;
    bool readOnly = false;
    std::unique_ptr<Database> db = TryOpen(file, values, problem, readOnly);
    if (db) {
        return persistent(std::move(db), std::move(values));
    }
    if (readOnly) {
        return readOnlySession(std::move(values), problem);
    }
    if (!PathExists(file)) {
        return inMemory("could not create a store at " + file.string() + " (" +
                        refusal.value_or(problem) + ")");
    }
    // Refused for another reason (the disk mounted read-only, another program's lock): a store
    // that reads well is still not to be moved aside.
    if (MemoryPreferenceStore stored; !refusal && ReadWithoutWriting(file, stored)) {
        return readOnlySession(std::move(stored), problem);
    }

    // Keep the unreadable file (and its journal files, which belong to it and must not be
    // replayed into the fresh store) for inspection, then start again from defaults.
    const fs::path aside = AsidePath(file, now);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        return inMemory(file.string() + " is not a readable store (" + problem +
                        ") and could not be moved aside to " + aside.string() + " (" +
                        ec.message() + ")");
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path companion = WithSuffix(file, suffix);
        if (PathExists(companion)) {
            std::error_code companionError;
            fs::rename(companion, WithSuffix(aside, suffix), companionError);
            if (companionError) {
                fs::remove_all(companion, companionError);
            }
        }
    }
    Log::Error("Preferences: " + file.string() + " is not a readable store (" + problem +
               "); moved it to " + aside.string() + " and started a fresh store");

    values = MemoryPreferenceStore();
    db = TryOpen(file, values, problem, readOnly);
    if (!db) {
        return inMemory("could not create a store at " + file.string() + " (" + problem + ")");
    }
    return persistent(std::move(db), std::move(values));
}

std::unique_ptr<SqlitePreferenceStore::Database> SqlitePreferenceStore::TryOpen(
    const fs::path& file, MemoryPreferenceStore& values, std::string& problem, bool& readOnly) {
    readOnly = false;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        problem = "it is not a regular file";
        return nullptr;
    }

    sqlite3* raw = nullptr;
    const int openResult =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    if (openResult != SQLITE_OK) {
        problem = ErrorText(db.get());
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), BUSY_TIMEOUT_MS);
    // Until the file has proven to be ours, closing must not checkpoint (and so delete) a
    // write-ahead log found next to it: a rejected file is kept aside with its log as it was.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool hasTable = false;
    if (!CheckSchema(db.get(), hasTable, problem)) {
        return nullptr;
    }
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        problem = "the file is read-only";
        readOnly = !hasTable || LoadRows(db.get(), file, values, problem);
        return nullptr;
    }

    const std::optional<std::string> mode = QueryText(db.get(), "PRAGMA journal_mode=WAL", problem);
    if (!mode) {
        return nullptr;
    }
    if (!EqualsIgnoreCase(*mode, "wal")) {
        // Still a working store, only without the write-ahead log (e.g. a file system without
        // shared memory support).
        Log::Warning("Preferences: " + file.string() +
                     " could not use the WAL journal (mode is \"" + *mode + "\")");
    }
    if (!Execute(db.get(), "PRAGMA synchronous=FULL", problem)) {
        return nullptr;
    }
    if (!hasTable && !Execute(db.get(), CREATE_TABLE_SQL, problem)) {
        return nullptr;
    }

    auto database = std::make_unique<SqlitePreferenceStore::Database>();
    database->SetInt = Prepare(db.get(),
                               "INSERT OR REPLACE INTO preferences (key, kind, int_value, "
                               "text_value) VALUES (?1, 0, ?2, NULL)",
                               problem);
    database->SetString = Prepare(db.get(),
                                  "INSERT OR REPLACE INTO preferences (key, kind, int_value, "
                                  "text_value) VALUES (?1, 1, NULL, ?2)",
                                  problem);
    database->Delete = Prepare(db.get(), "DELETE FROM preferences WHERE key = ?1", problem);
    database->DeleteAll = Prepare(db.get(), "DELETE FROM preferences", problem);
    if (!database->SetInt || !database->SetString || !database->Delete || !database->DeleteAll) {
        return nullptr;
    }
    if (!LoadRows(db.get(), file, values, problem)) {
        return nullptr;
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    database->Db = std::move(db);
    return database;
}

bool SqlitePreferenceStore::ReadWithoutWriting(const fs::path& file,
                                               MemoryPreferenceStore& values) {
    // As a file nobody changes (no locks, no log, nothing made next to it), unless a log holds
    // changes never folded back into the file (the game was killed): then first as any reader
    // would, which reads the log but may need to make its shared-memory file. Read as unchanging,
    // such a store misses the log's changes, and says so.
    const bool unfoldedLog = NonEmptyFile(WithSuffix(file, "-wal"));
    const std::string_view unchanging = "mode=ro&immutable=1";
    const std::vector<std::string_view> attempts =
        unfoldedLog ? std::vector<std::string_view>{"mode=ro", unchanging}
                    : std::vector<std::string_view>{unchanging};
    for (const std::string_view options : attempts) {
        sqlite3* raw = nullptr;
        const int openResult = sqlite3_open_v2(FileUri(file, options).c_str(), &raw,
                                               SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        DbHandle db(raw);
        if (openResult != SQLITE_OK) {
            continue;
        }
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), BUSY_TIMEOUT_MS);
        std::string problem;
        bool hasTable = false;
        MemoryPreferenceStore read;
        if (!CheckSchema(db.get(), hasTable, problem) ||
            (hasTable && !LoadRows(db.get(), file, read, problem))) {
            continue;
        }
        if (unfoldedLog && options == unchanging) {
            Log::Warning("Preferences: " + WithSuffix(file, "-wal").string() +
                         " holds changes that cannot be read without writing; the values are "
                         "those saved before them");
        }
        values = std::move(read);
        return true;
    }
    return false;
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, std::unique_ptr<Database> db)
    : m_File(std::move(file)), m_Db(std::move(db)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

fs::path SqlitePreferenceStore::AsidePath(const fs::path& file,
                                          std::chrono::system_clock::time_point now) {
    const fs::path base = WithSuffix(file, ".corrupt-" + LocalStamp(now));
    fs::path candidate = base;
    for (int counter = 1; PathExists(candidate); ++counter) {
        candidate = WithSuffix(base, "-" + std::to_string(counter));
    }
    return candidate;
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return m_Values.HasKey(key);
}

int32_t SqlitePreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return m_Values.GetInt(key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(std::string_view key,
                                             std::string_view defaultValue) const {
    return m_Values.GetString(key, defaultValue);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int32_t value) {
    m_Values.SetInt(key, value);
    if (m_Db) {
        sqlite3_stmt* statement = m_Db->SetInt.get();
        BindText(statement, 1, key);
        sqlite3_bind_int(statement, 2, value);
        RunWrite(statement, key);
    }
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    m_Values.SetString(key, value);
    if (m_Db) {
        sqlite3_stmt* statement = m_Db->SetString.get();
        BindText(statement, 1, key);
        BindText(statement, 2, value);
        RunWrite(statement, key);
    }
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    m_Values.DeleteKey(key);
    if (m_Db) {
        sqlite3_stmt* statement = m_Db->Delete.get();
        BindText(statement, 1, key);
        RunWrite(statement, key);
    }
}

void SqlitePreferenceStore::DeleteAll() {
    m_Values.DeleteAll();
    if (m_Db) {
        RunWrite(m_Db->DeleteAll.get(), {});
    }
}

void SqlitePreferenceStore::RunWrite(sqlite3_stmt* statement, std::string_view key) {
    const int rc = sqlite3_step(statement);
    const std::string message = rc == SQLITE_DONE ? std::string() : ErrorText(m_Db->Db.get());
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) {
        return;
    }
    if (!m_ReportedFailures.insert(rc).second) {
        return;
    }
    const std::string what = statement == m_Db->DeleteAll.get()
                                 ? std::string("the removal of every key")
                                 : "\"" + std::string(key) + "\"";
    Log::Error("Preferences: could not write " + what + " to " + m_File.string() + " (" + message +
               "); the change holds for this session only");
}

}  // namespace engine
