/*
 * Tests the SQLite preference store on real files in a scratch folder. Most tests prepare or
 * damage the file, open the store, and then judge what it reads, what it logs and what is left on
 * disk. A raw second connection shows what has been committed and plants content directly in the
 * database. Inner blocks close a store or connection before the next step touches its file, so
 * their extent matters. Several tests hand Open a fixed moment, which makes the name given to a
 * file that is moved aside predictable.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "ScratchFolder.h"
#include "engine/Log.h"
#include "engine/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SqlitePreferenceStore;
using preferencetest::ScratchFolder;

// Binary mode keeps the bytes as given, NULs included, and truncation replaces whatever the file
// held before.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, so a comparison with non-empty content
// also fails when the file is missing.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A second, independent connection to a store's file: what another reader of the disk sees.
class RawDatabase {
public:
    // Creates the file when there is none, which the cases that build foreign databases rely on. A
    // failure only marks the test as failed; execution goes on.
    explicit RawDatabase(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(m_Db);
        }
    }
    // SQLite accepts a null handle here, so this also holds when opening gave none.
    ~RawDatabase() { sqlite3_close_v2(m_Db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Execute(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(m_Db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (message != nullptr ? message : "?");
        }
        // SQLite allocates the message, so it must be freed by SQLite too; a null one is ignored.
        sqlite3_free(message);
    }

    // First column of the first row, or empty when there is none.
    std::optional<std::string> QueryText(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(m_Db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied before the finalize below. SQLite
            // converts numbers to text here, which is why tests compare with strings such as "77".
            // An SQL NULL arrives as a null pointer and becomes an empty string, distinct from the
            // empty optional for no row.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result = text != nullptr ? std::string(text) : std::string();
        }
        // Runs on failure as well; finalizing the null statement of a failed prepare does nothing.
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* m_Db = nullptr;
};

// Both texts must stand in the same entry. Two errors that each name one of them count as none.
int CountErrorsNaming(const LogCapture& capture, const std::string& first,
                      const std::string& second) {
    int count = 0;
    for (const engine::LogEntry& entry : capture.Entries()) {
        if (entry.Level == LogLevel::ERROR && entry.Message.find(first) != std::string::npos &&
            entry.Message.find(second) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

class SqlitePreferenceStoreTest : public testing::Test {
protected:
    [[nodiscard]] fs::path File() const { return m_Folder.Path() / "preferences.db"; }

    // The aside name for a given moment, spelled out independently of the store.
    [[nodiscard]] fs::path ExpectedAside(std::time_t when) const {
        // Works in local time, so the expected name fits whatever zone the test runs in. With the
        // zone set to UTC, ASIDE_TIME gives a file name ending in .corrupt-20261223-064100.
        std::tm local{};
        localtime_r(&when, &local);
        char stamp[32] = {};
        std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
        return fs::path(File().string() + ".corrupt-" + stamp);
    }

    // 2026-12-23 06:41:00 UTC.
    static constexpr std::time_t ASIDE_TIME = 1'798'008'060;
    static std::chrono::system_clock::time_point AsideTimePoint() {
        return std::chrono::system_clock::from_time_t(ASIDE_TIME);
    }

    // Outlives the stores, which are locals of the test bodies and so close before this member is
    // destroyed.
    ScratchFolder m_Folder;
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveClosingAndReopening) {
    {
        auto store = SqlitePreferenceStore::Open(File());
        store->SetInt("Coin", 340);
        // A stored zero must not pass for a missing key: the read below offers 5 as its default
        // and still expects 0.
        store->SetInt("CurrentLife", 0);
        store->SetString("SysTime", "-8584035988254775808");
        store->SetString("Gone", "soon");
        store->DeleteKey("Gone");
    }
    // Starts after the first store has closed, so only the reopening has to be silent.
    LogCapture capture;
    auto store = SqlitePreferenceStore::Open(File());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Coin", 100), 340);
    EXPECT_EQ(store->GetInt("CurrentLife", 5), 0);
    EXPECT_EQ(store->GetString("SysTime", ""), "-8584035988254775808");
    // The type is kept too.
    EXPECT_EQ(store->GetString("Coin", "not a string"), "not a string");
    EXPECT_FALSE(store->HasKey("Gone"));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(SqlitePreferenceStoreTest, DeleteAllIsPersisted) {
    {
        auto store = SqlitePreferenceStore::Open(File());
        store->SetInt("Coin", 1);
        store->SetString("BundleVersion", "0.1.0");
        store->DeleteAll();
        // Written after the wipe, to show that DeleteAll clears what was there and leaves later
        // values alone.
        store->SetInt("CurrentLevel", 4);
    }
    auto store = SqlitePreferenceStore::Open(File());
    EXPECT_FALSE(store->HasKey("Coin"));
    EXPECT_FALSE(store->HasKey("BundleVersion"));
    EXPECT_EQ(store->GetInt("CurrentLevel", 1), 4);
}

TEST_F(SqlitePreferenceStoreTest, CreatesMissingParentFolders) {
    const fs::path file = m_Folder.Path() / "a" / "b" / "preferences.db";
    auto store = SqlitePreferenceStore::Open(file);
    store->SetInt("Coin", 1);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(SqlitePreferenceStoreTest, UsesTheWriteAheadLog) {
    auto store = SqlitePreferenceStore::Open(File());
    store->SetInt("Coin", 1);
    RawDatabase raw(File());
    EXPECT_EQ(raw.QueryText("PRAGMA journal_mode"), "wal");
}

// The store stays open throughout. What the second connection reads must therefore come from the
// setter itself and not from a flush on closing.
TEST_F(SqlitePreferenceStoreTest, EverySetterIsCommittedAtOnce) {
    auto store = SqlitePreferenceStore::Open(File());
    RawDatabase raw(File());

    store->SetInt("Coin", 77);
    EXPECT_EQ(raw.QueryText("SELECT int_value FROM preferences WHERE key = 'Coin'"), "77");
    store->SetString("SysTime", "-42");
    EXPECT_EQ(raw.QueryText("SELECT text_value FROM preferences WHERE key = 'SysTime'"), "-42");
    store->DeleteKey("Coin");
    // count(*) returns a row even when nothing matches, so a deleted key shows as "0" and not as
    // an empty optional.
    EXPECT_EQ(raw.QueryText("SELECT count(*) FROM preferences WHERE key = 'Coin'"), "0");
}

TEST_F(SqlitePreferenceStoreTest, KeysAndValuesWithSqlMetacharactersRoundTrip) {
    // Each text serves once as a key and once as a value. The one with a NUL inside needs its
    // explicit length, 3 + 1 + 4 = 8, or the string would end at "nul".
    const std::string texts[] = {
        "'; DROP TABLE preferences; --",
        "\"double\" and 'single' quotes",
        "it's",
        "%_ LIKE wildcards",
        "?1 :name @p $v",
        "back\\slash",
        std::string("nul\0byte", 8),
        "\xf0\x9f\x90\x8c snail",
    };
    {
        auto store = SqlitePreferenceStore::Open(File());
        // Numbering starts at 1, so no expected integer equals the default 0 used when reading
        // back. The second loop must count the same way to find the "value N" keys again.
        int32_t number = 0;
        for (const std::string& text : texts) {
            store->SetInt(text, ++number);
            store->SetString("value " + std::to_string(number), text);
        }
    }
    LogCapture capture;
    auto store = SqlitePreferenceStore::Open(File());
    int32_t number = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ++number;
        EXPECT_EQ(store->GetInt(text, 0), number);
        EXPECT_EQ(store->GetString("value " + std::to_string(number), ""), text);
    }
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(capture.Entries().empty());
}

// Make puts the unreadable thing at the given path. It is a plain function pointer, so the lambdas
// cannot capture anything.
struct UnreadableCase {
    const char* Name;
    void (*Make)(const fs::path& file);
};

const UnreadableCase UNREADABLE_CASES[] = {
    {"garbage bytes",
     [](const fs::path& file) {
         WriteBytes(file,
                    std::string("this is not a database\0\x01\x02", 26) + std::string(4000, 'x'));
     }},
    {"a truncated database",
     [](const fs::path& file) {
         // The 16-byte signature plus 84 bytes fills exactly the 100 bytes of an SQLite header:
         // the file starts like a database, but the header's fields are junk and no page content
         // follows.
         WriteBytes(file, std::string("SQLite format 3\0", 16) + std::string(84, '\xff'));
     }},
    {"a preferences table with other columns",
     [](const fs::path& file) {
         // The connection closes when the lambda returns, so the file is complete before the store
         // opens it.
         RawDatabase raw(file);
         raw.Execute("CREATE TABLE preferences (key TEXT PRIMARY KEY, value INTEGER)");
         raw.Execute("INSERT INTO preferences VALUES ('Coin', 5)");
     }},
    {"another program's tables",
     [](const fs::path& file) {
         // This is a valid database that merely lacks the preferences table. The store is expected
         // to move it aside too, not to add its own table to it.
         RawDatabase raw(file);
         raw.Execute("CREATE TABLE scores (name TEXT, points INTEGER)");
         raw.Execute("INSERT INTO scores VALUES ('Coin', 5)");
     }},
    {"a folder",
     [](const fs::path& file) {
         fs::create_directories(file / "inside");
         WriteBytes(file / "inside" / "note.txt", "kept");
     }},
};

TEST_F(SqlitePreferenceStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    for (const UnreadableCase& unreadable : UNREADABLE_CASES) {
        SCOPED_TRACE(unreadable.Name);
        const fs::path aside = ExpectedAside(ASIDE_TIME);
        unreadable.Make(File());
        // A folder has no bytes to compare, so that case is checked through the note inside it.
        const bool wasFolder = fs::is_directory(File());
        const std::string original = wasFolder ? std::string() : ReadBytes(File());

        LogCapture capture;
        {
            auto store = SqlitePreferenceStore::Open(File(), AsideTimePoint());
            // The space after the path matters: the aside name starts with the same path but goes
            // on with .corrupt-, so it cannot satisfy the first text by itself.
            EXPECT_EQ(CountErrorsNaming(capture, File().string() + " ", aside.string()), 1);
            EXPECT_TRUE(store->IsPersistent());
            // Two of the cases hold a Coin of 5 in their old tables, and none of it may show up in
            // the fresh store.
            EXPECT_FALSE(store->HasKey("Coin"));
            store->SetInt("Coin", 12);
        }
        // The old content is kept as it was.
        ASSERT_TRUE(fs::exists(aside));
        if (wasFolder) {
            EXPECT_EQ(ReadBytes(aside / "inside" / "note.txt"), "kept");
        } else {
            EXPECT_EQ(ReadBytes(aside), original);
        }
        // The fresh store is a working file of its own.
        capture.Clear();
        auto reopened = SqlitePreferenceStore::Open(File());
        EXPECT_EQ(reopened->GetInt("Coin", 0), 12);
        EXPECT_TRUE(capture.Entries().empty());

        // The store must let go of its file before the folder is wiped. The wipe is needed because
        // the next case uses the same path and the same moment, and an aside file left over would
        // change the expected name.
        reopened.reset();
        fs::remove_all(m_Folder.Path());
        fs::create_directories(m_Folder.Path());
    }
}

TEST_F(SqlitePreferenceStoreTest, JournalFilesMoveAsideWithTheirFile) {
    WriteBytes(File(), std::string(2048, '\x7f'));
    // SQLite finds a journal by its file name, so an old one left behind would sit next to the
    // fresh database as if it belonged to it.
    WriteBytes(File().string() + "-wal", "old journal");
    const fs::path aside = ExpectedAside(ASIDE_TIME);

    auto store = SqlitePreferenceStore::Open(File(), AsideTimePoint());

    EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "old journal");
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("Coin"));
}

// Three files are moved aside with the same moment. The first takes the plain name, the next two
// get -1 and -2, and no earlier copy is overwritten.
TEST_F(SqlitePreferenceStoreTest, AsideNameTakenGetsACounter) {
    const fs::path first = ExpectedAside(ASIDE_TIME);
    for (int round = 0; round < 3; ++round) {
        WriteBytes(File(), "garbage round " + std::to_string(round) + std::string(200, '#'));
        LogCapture capture;
        // Closes at the end of the round, after which the next round overwrites its file with
        // garbage.
        auto store = SqlitePreferenceStore::Open(File(), AsideTimePoint());
        EXPECT_EQ(capture.CountContaining(LogLevel::ERROR, "is not a readable store"), 1);
    }
    // The first 15 characters run up to and include the round number; the rest is filler.
    EXPECT_EQ(ReadBytes(first).substr(0, 15), "garbage round 0");
    EXPECT_EQ(ReadBytes(first.string() + "-1").substr(0, 15), "garbage round 1");
    EXPECT_EQ(ReadBytes(first.string() + "-2").substr(0, 15), "garbage round 2");
}

TEST_F(SqlitePreferenceStoreTest, FileWithoutReadPermissionIsMovedAside) {
    {
        auto store = SqlitePreferenceStore::Open(File());
        store->SetInt("Coin", 3);
    }
    fs::permissions(File(), fs::perms::none);
    // Some users, such as root, can read the file whatever its permission bits say. The situation
    // cannot be produced for them, so the test is skipped.
    if (std::ifstream(File()).is_open()) {
        GTEST_SKIP() << "file permissions do not apply to this user";
    }
    const fs::path aside = ExpectedAside(ASIDE_TIME);

    LogCapture capture;
    auto store = SqlitePreferenceStore::Open(File(), AsideTimePoint());

    EXPECT_EQ(CountErrorsNaming(capture, File().string() + " ", aside.string()), 1);
    EXPECT_TRUE(store->IsPersistent());
    // The file holds 3, but it could not be read, so the caller's default comes back.
    EXPECT_EQ(store->GetInt("Coin", 100), 100);
    // Renaming needs rights on the folder, not on the file, which is why an unreadable file can
    // still be moved.
    EXPECT_TRUE(fs::exists(aside));
}

TEST_F(SqlitePreferenceStoreTest, FallsBackToMemoryWhenNoFileCanBeCreated) {
    // A plain file where the folder should be: nothing can be created below it.
    WriteBytes(m_Folder.Path() / "blocked", "a file, not a folder");
    const fs::path file = m_Folder.Path() / "blocked" / "preferences.db";

    LogCapture capture;
    auto store = SqlitePreferenceStore::Open(file);

    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(
        capture.CountContaining(LogLevel::ERROR, "keeping preferences in memory for this session"),
        1);
    store->SetInt("Coin", 55);
    store->SetString("SysTime", "-1");
    EXPECT_EQ(store->GetInt("Coin", 0), 55);
    EXPECT_EQ(store->GetString("SysTime", ""), "-1");
    // The fallback is announced once; the writes and reads after it add no further entries.
    EXPECT_EQ(capture.Entries().size(), 1u);
}

TEST_F(SqlitePreferenceStoreTest, FallsBackToMemoryWhenTheUnreadableFileCannotBeMoved) {
    WriteBytes(File(), std::string(1024, 'g'));
    // Without write permission on the folder, the file can be read but not renamed, and no new
    // file can be created beside it.
    fs::permissions(m_Folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (std::ofstream(m_Folder.Path() / "probe").is_open()) {
        GTEST_SKIP() << "folder permissions do not apply to this user";
    }

    LogCapture capture;
    auto store = SqlitePreferenceStore::Open(File(), AsideTimePoint());

    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(CountErrorsNaming(capture, "could not be moved aside",
                                "keeping preferences in memory for this session"),
              1);
    // With no way to move the file, its content must stay exactly as it was.
    EXPECT_EQ(ReadBytes(File()), std::string(1024, 'g'));
    store->SetInt("Coin", 2);
    EXPECT_EQ(store->GetInt("Coin", 0), 2);
}

TEST_F(SqlitePreferenceStoreTest, WriteProtectedStoreIsLoadedAndLeftUntouched) {
    {
        auto store = SqlitePreferenceStore::Open(File());
        store->SetInt("Coin", 640);
        store->SetString("SysTime", "-8584035988254775808");
    }
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read);
    // Opens for appending, so a probe that succeeds does not empty the file.
    if (std::ofstream(File(), std::ios::app).is_open()) {
        GTEST_SKIP() << "file permissions do not apply to this user";
    }

    LogCapture capture;
    {
        auto store = SqlitePreferenceStore::Open(File(), AsideTimePoint());
        // Values are loaded from the file, yet the store is not persistent: later changes live in
        // memory only.
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(CountErrorsNaming(capture, File().string() + " is read-only",
                                    "keeping preferences in memory for this session"),
                  1);
        EXPECT_EQ(store->GetInt("Coin", 100), 640);
        EXPECT_EQ(store->GetString("SysTime", ""), "-8584035988254775808");
        store->SetInt("Coin", 1);
        EXPECT_EQ(store->GetInt("Coin", 100), 1);
    }
    // A write-protected file is still readable, so it is no reason to move it aside.
    EXPECT_FALSE(fs::exists(ExpectedAside(ASIDE_TIME)));
    // Write permission is given back so that the last open is an ordinary one. It must find 640,
    // not the 1 set during the read-only session.
    fs::permissions(File(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(SqlitePreferenceStore::Open(File())->GetInt("Coin", 100), 640);
}

TEST_F(SqlitePreferenceStoreTest, FailedWriteIsLoggedOnceAndKeptForTheSession) {
    auto store = SqlitePreferenceStore::Open(File());
    store->SetInt("Coin", 1);
    {
        // Someone pulls the table away under the running game.
        RawDatabase raw(File());
        // The store still has its connection open, so it only notices the missing table when it
        // next writes.
        raw.Execute("DROP TABLE preferences");
    }

    LogCapture capture;
    // Five changes follow and each needs the missing table, but only this first one is logged,
    // which is why the message names Coin.
    store->SetInt("Coin", 5);
    store->SetInt("Coin", 6);
    store->SetString("SysTime", "-7");
    store->DeleteKey("Coin");
    store->SetInt("Coin", 8);

    EXPECT_EQ(capture.CountContaining(
                  LogLevel::ERROR, "Preferences: could not write \"Coin\" to " + File().string()),
              1);
    EXPECT_EQ(capture.Entries().size(), 1u);
    // Reads answer from what the session last set, even though none of it reached the disk.
    EXPECT_EQ(store->GetInt("Coin", 0), 8);
    EXPECT_EQ(store->GetString("SysTime", ""), "-7");
}

TEST_F(SqlitePreferenceStoreTest, StoredValueOfTheWrongShapeReadsAsDefault) {
    {
        auto store = SqlitePreferenceStore::Open(File());
        store->SetInt("Coin", 1);
    }
    {
        RawDatabase raw(File());
        // 4294967296 is 2 to the power of 32, one more than 32 bits can hold. Reading it must not
        // wrap round to 0.
        raw.Execute("INSERT INTO preferences VALUES ('Huge', 0, 4294967296, NULL)");
        // SQLite keeps text that is not a number as text, even in an integer column.
        raw.Execute("INSERT INTO preferences VALUES ('Wordy', 0, 'twelve', NULL)");
        raw.Execute("INSERT INTO preferences VALUES ('Blank', 1, NULL, NULL)");
    }

    LogCapture capture;
    auto store = SqlitePreferenceStore::Open(File());

    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Coin", 0), 1);
    for (const char* key : {"Huge", "Wordy", "Blank"}) {
        SCOPED_TRACE(key);
        // An unreadable entry counts as absent, so HasKey and the default of GetInt agree.
        EXPECT_FALSE(store->HasKey(key));
        EXPECT_EQ(store->GetInt(key, -3), -3);
        EXPECT_EQ(capture.Count(LogLevel::WARNING, "Preferences: " + File().string() +
                                                       ": entry \"" + key +
                                                       "\" holds no readable value; it reads "
                                                       "as its default"),
                  1);
    }
    // Overwriting such an entry repairs it.
    store->SetInt("Huge", 4);
    // Closed first, so the value below is read from the file.
    store.reset();
    EXPECT_EQ(SqlitePreferenceStore::Open(File())->GetInt("Huge", 0), 4);
}

// SQLite takes a file of zero bytes for an empty database, so nothing is damaged, moved aside or
// logged.
TEST_F(SqlitePreferenceStoreTest, EmptyFileOpensAsAnEmptyStore) {
    WriteBytes(File(), "");
    LogCapture capture;
    auto store = SqlitePreferenceStore::Open(File(), AsideTimePoint());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_FALSE(fs::exists(ExpectedAside(ASIDE_TIME)));
}

}  // namespace
