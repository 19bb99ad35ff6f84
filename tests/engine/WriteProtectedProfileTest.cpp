// A profile the player cannot write (its folder, its file or both protected) is still the
// player's profile: it is read, played with for the session, and left as it was.
//
// File permissions do not stop root, and CI runs as root: there the store is opened by a probe
// program run as `nobody` (through runuser), in folders nobody may read but not write, so these
// cases run everywhere instead of being skipped.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "ScratchFolder.h"
#include "engine/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferenceStore;
using preferencetest::ScratchFolder;

struct ProbeRun {
    int ExitCode = -1;
    std::vector<std::string> Lines;
};

std::optional<std::string> RunuserPath() {
    for (const char* candidate :
         {"/usr/sbin/runuser", "/sbin/runuser", "/usr/bin/runuser", "/bin/runuser"}) {
        if (::access(candidate, X_OK) == 0) {
            return std::string(candidate);
        }
    }
    return std::nullopt;
}

// Runs `argv` (no shell in between) and collects its standard output, line by line.
ProbeRun RunProgram(const std::vector<std::string>& argv) {
    ProbeRun run;
    int pipeEnds[2] = {-1, -1};
    if (::pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe for the probe";
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof(buffer))) > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.ExitCode = WEXITSTATUS(status);
    }
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        run.Lines.push_back(line);
    }
    return run;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

int CountStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

// What the probe's user may do.
enum class Writable { NOTHING, FILE_ONLY, FOLDER_ONLY };

// What the folder holds when it is protected.
enum class Profile {
    NONE,
    CLOSED,  // the game quit: everything is in the file
    KILLED,  // the game was killed: the latest changes are only in the write-ahead log
};

struct Case {
    const char* Name;
    Profile Stored;
    Writable Allowed;
    // Part of the one error line: why nothing is saved.
    const char* Reason;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.Name;
}

class WriteProtectedProfileTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        m_AsRoot = ::geteuid() == 0;
        fs::create_directories(Folder());
        // The probe runs from the scratch folder, which any user can reach, wherever the build is.
        fs::create_directories(m_Scratch.Path() / "bin");
        fs::copy_file(SLIMEWELL_STORE_PROBE, Probe());
        fs::permissions(m_Scratch.Path() / "bin",
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
        if (m_AsRoot) {
            const std::optional<std::string> runuser = RunuserPath();
            ASSERT_TRUE(runuser.has_value())
                << "the tests run as root, where permissions stop nothing, and there is no "
                   "runuser to run the probe as nobody";
            m_Runuser = *runuser;
            const passwd* nobody = ::getpwnam("nobody");
            ASSERT_NE(nobody, nullptr) << "no user nobody to run the probe as";
            m_NobodyUid = nobody->pw_uid;
            m_NobodyGid = nobody->pw_gid;
        }
    }

    [[nodiscard]] fs::path Folder() const { return m_Scratch.Path() / "profile"; }
    [[nodiscard]] fs::path File() const { return Folder() / "preferences.db"; }
    // The store's file and its companions, whatever the folder holds.
    [[nodiscard]] std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder())) {
            files.push_back(entry.path());
        }
        return files;
    }
    [[nodiscard]] fs::path Probe() const { return m_Scratch.Path() / "bin" / "probe"; }

    // Takes the write permission the case says away from the probe's user.
    void Protect(Writable allowed) {
        const bool fileWritable = allowed == Writable::FILE_ONLY;
        const bool folderWritable = allowed == Writable::FOLDER_ONLY;
        const fs::perms readable =
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        const fs::perms traversable =
            readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        if (m_AsRoot) {
            // Root keeps everything; nobody may write only what it owns.
            fs::permissions(Folder(), traversable | fs::perms::owner_write);
            if (folderWritable) {
                ASSERT_EQ(::chown(Folder().c_str(), m_NobodyUid, m_NobodyGid), 0);
            }
            for (const fs::path& file : Files()) {
                fs::permissions(file, readable | fs::perms::owner_write);
                if (fileWritable) {
                    ASSERT_EQ(::chown(file.c_str(), m_NobodyUid, m_NobodyGid), 0);
                }
            }
        } else {
            fs::permissions(Folder(),
                            traversable | (folderWritable ? fs::perms::owner_write : fs::perms{}));
            for (const fs::path& file : Files()) {
                fs::permissions(file,
                                readable | (fileWritable ? fs::perms::owner_write : fs::perms{}));
            }
        }
    }

    void Unprotect() {
        fs::permissions(Folder(), fs::perms::owner_all, fs::perm_options::add);
        for (const fs::path& file : Files()) {
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add);
        }
    }

    ProbeRun RunProbe(const std::vector<std::string>& requests) {
        std::vector<std::string> argv;
        if (m_AsRoot) {
            argv = {m_Runuser, "-u", "nobody", "--"};
        }
        argv.push_back(Probe().string());
        argv.push_back(File().string());
        argv.insert(argv.end(), requests.begin(), requests.end());
        return RunProgram(argv);
    }

    ScratchFolder m_Scratch;
    bool m_AsRoot = false;
    std::string m_Runuser;
    uid_t m_NobodyUid = 0;
    gid_t m_NobodyGid = 0;
};

TEST_P(WriteProtectedProfileTest, StoredValuesAreReadChangesHeldAndNothingWritten) {
    const Case& c = GetParam();
    const bool hasProfile = c.Stored != Profile::NONE;
    if (hasProfile) {
        // A killed game's files are those of a store still open: copied while it is.
        const fs::path live = c.Stored == Profile::KILLED ? m_Scratch.Path() / "live" : Folder();
        auto store = SqlitePreferenceStore::Open(live / File().filename());
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("Coin", 640);
        store->SetInt("CurrentLevel", 12);
        store->SetString("SysTime", "-8584035988254775808");
        if (c.Stored == Profile::KILLED) {
            for (const char* suffix : {"", "-wal", "-shm"}) {
                const fs::path from = live / (File().filename().string() + suffix);
                ASSERT_TRUE(fs::exists(from)) << from;
                fs::copy_file(from, Folder() / from.filename());
            }
            ASSERT_GT(fs::file_size(Folder() / (File().filename().string() + "-wal")), 0u);
        }
    }
    Protect(c.Allowed);
    if (HasFatalFailure()) {
        return;
    }
    const std::set<std::string> filesBefore = Entries(Folder());
    const std::string bytesBefore = hasProfile ? ReadBytes(File()) : std::string();

    const ProbeRun run =
        RunProbe({"get", "Coin", "get", "CurrentLevel", "text", "SysTime", "set", "Coin", "1",
                  "set", "CurrentLife", "4", "get", "Coin", "get", "CurrentLife"});

    ASSERT_EQ(run.ExitCode, 0) << "the probe did not run";
    std::vector<std::string> expected;
    const std::string file = File().string();
    if (hasProfile) {
        expected = {"persistent 0",        "int Coin 640",
                    "int CurrentLevel 12", "text SysTime -8584035988254775808",
                    "int Coin 1",          "int CurrentLife 4"};
    } else {
        expected = {"persistent 0",    "missing Coin", "missing CurrentLevel",
                    "missing SysTime", "int Coin 1",   "int CurrentLife 4"};
    }
    std::vector<std::string> answers;
    std::vector<std::string> logLines;
    for (const std::string& line : run.Lines) {
        (line.rfind("log ", 0) == 0 ? logLines : answers).push_back(line);
    }
    EXPECT_EQ(answers, expected);

    // One line, at the opening, however many writes follow.
    ASSERT_EQ(logLines.size(), 1u) << testing::PrintToString(logLines);
    const std::string& line = logLines.front();
    EXPECT_EQ(CountStartingWith(logLines, "log error Preferences: "), 1) << line;
    EXPECT_NE(line.find(file), std::string::npos) << line;
    EXPECT_NE(line.find(c.Reason), std::string::npos) << line;
    EXPECT_NE(line.find(hasProfile ? "the profile cannot be saved" : "could not create a store"),
              std::string::npos)
        << line;

    // Left exactly as it was: no log files, no aside copy, the same bytes.
    EXPECT_EQ(Entries(Folder()), filesBefore);
    if (hasProfile) {
        EXPECT_EQ(ReadBytes(File()), bytesBefore);
        Unprotect();
        EXPECT_EQ(SqlitePreferenceStore::Open(File())->GetInt("Coin", 100), 640);
    }
}

INSTANTIATE_TEST_SUITE_P(ProtectedByPermissions, WriteProtectedProfileTest,
                         testing::Values(Case{"FolderReadOnlyFileWritable", Profile::CLOSED,
                                              Writable::FILE_ONLY, "its folder"},
                                         Case{"FolderAndFileReadOnly", Profile::CLOSED,
                                              Writable::NOTHING, "its folder"},
                                         Case{"FileReadOnlyFolderWritable", Profile::CLOSED,
                                              Writable::FOLDER_ONLY, "the file cannot be written"},
                                         Case{"FolderReadOnlyAfterTheGameWasKilled",
                                              Profile::KILLED, Writable::NOTHING, "its folder"},
                                         Case{"FolderReadOnlyWithoutProfile", Profile::NONE,
                                              Writable::NOTHING, "its folder"}),
                         CaseName);

}  // namespace
