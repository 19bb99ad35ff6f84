/*
 * Checks how files are named, written and read below the player's data folder, first through
 * SafeFile itself and then through the classes that save text, objects, images and settings. A
 * name is joined to its folder or refused with a log line. A write goes to a temporary file that
 * then replaces the real one, so a failure must leave the old content and no leftovers.
 * WriteAtomic logs its failure, while TryWriteAtomic and ReadAll hand back a result and leave the
 * wording to the caller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "foundation/persistence/DataController.h"
#include "foundation/persistence/DataPersistent.h"
#include "foundation/persistence/JSonData.h"
#include "foundation/persistence/SafeFile.h"

namespace {

class SafeFileTest : public PersistenceTest {};

TEST_F(SafeFileTest, NamesStayBelowTheirFolder) {
    struct Case {
        const char* Name;
        bool Allowed;
    };
    // What counts is where the whole name leads, not whether it contains dots: a..b is an ordinary
    // name, while saves/.. comes back to the root itself and so names no file in it.
    const Case cases[] = {
        {"profile.dat", true},
        {"saves/slot1.dat", true},
        {"./profile.dat", true},
        {"a..b", true},
        {"", false},
        {"..", false},
        {"../escape", false},
        {"saves/../../escape", false},
        {"saves/..", false},
        {"/etc/passwd", false},
    };
    const std::filesystem::path root = "/data/root";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Log().Clear();
        const std::optional<std::filesystem::path> joined = SafeFile::JoinBelow(root, c.Name);
        EXPECT_EQ(joined.has_value(), c.Allowed);
        if (c.Allowed) {
            // Paths compare element by element, so the joined path must keep the name as given:
            // ./profile.dat gives /data/root/./profile.dat, not a tidied form.
            EXPECT_EQ(joined, root / c.Name);
        }
        EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "Refused file name"),
                  c.Allowed ? 0 : 1);
    }
}

TEST_F(SafeFileTest, EveryFacilityRefusesANameThatClimbsOut) {
    const Profile profile{"Mira", 1, {}};
    struct Case {
        const char* Name;
        std::function<bool()> Write;
    };
    // Config files lie one folder deeper, in ConfigFile, so their name needs two steps up to leave
    // the data folder where the others need one.
    const Case cases[] = {
        {"text file", [] { return DataController::WriteToFile("../escape", "x"); }},
        {"object file",
         [&] { return DataPersistent::SaveDataNoWait("../escape", &profile, true); }},
        {"image file",
         [] { return DataPersistent::SaveTexture2D("../escape", engine::Image(1, 1), true); }},
        {"config file", [&] { return JSonData::SavingData("../../escape", profile); }},
        {"absolute object path",
         [&] {
             // Joining an absolute path with the / operator of std::filesystem drops the left
             // side, so without a refusal this would name a file in the outside folder.
             return DataPersistent::SaveDataNoWait((Outside() / "escape").string(), &profile, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Log().Clear();
        EXPECT_FALSE(c.Write());
        // The listing covers the whole scratch folder and not just player, so a file that had
        // climbed one level out would show up here.
        EXPECT_TRUE(AllFiles().empty());
        EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "Refused file name"), 1);
    }

    // Cleared once for all three calls, so the count of 3 at the end means one refusal each. Each
    // call also reports it in its own return value: an empty string, no object or false.
    Log().Clear();
    EXPECT_EQ(DataController::ReadFromFile("../escape"), "");
    EXPECT_EQ(DataPersistent::ReadDataExist<Profile>("../escape", true), std::nullopt);
    EXPECT_FALSE(DataPersistent::ClearData("../escape", true));
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "Refused file name"), 3);
}

TEST_F(SafeFileTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::filesystem::path file = DataFolder() / "slot.dat";
    // The data folder does not exist yet, so this write also has to make it.
    ASSERT_TRUE(SafeFile::WriteAtomic(file, "old"));
    // A folder where the file should go cannot be replaced by the rename.
    const std::filesystem::path blocked = DataFolder() / "blocked";
    std::filesystem::create_directories(blocked / "inside");

    EXPECT_FALSE(SafeFile::WriteAtomic(blocked, "new"));
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "Cannot write " + blocked.string()),
              1);
    // Only regular files are listed: the folders blocked and inside do not appear, but a leftover
    // temporary file would.
    EXPECT_EQ(AllFiles(), std::vector<std::string>{"player/slot.dat"});
    EXPECT_EQ(ScratchDirectory::Read(file), "old");
}

TEST_F(SafeFileTest, TemporaryBesideTheFileIsReusedAndWhateverElseIsThereStays) {
    using Step = SafeFile::WriteResult::Step;
    namespace fs = std::filesystem;
    struct Case {
        const char* Name;
        std::function<void(const fs::path& file, const fs::path& temporary)> Prepare;
        Step Failed;
        const char* Reason;
    };
    const Case cases[] = {
        {"nothing in the way", [](const fs::path&, const fs::path&) {}, Step::NONE, ""},
        {"a stray temporary of an interrupted write",
         [this](const fs::path&, const fs::path&) {
             // The old text is longer than the new on purpose. Written over without being cut to
             // length, it would leave its tail behind, as in "newf a level, ...".
             m_Scratch.Write("player/5.json.tmp", "half a level, longer than the new one");
         },
         Step::NONE, ""},
        {"a folder at the temporary's name",
         [](const fs::path&, const fs::path& temporary) { fs::create_directories(temporary); },
         Step::CREATE, "Is a directory"},
        {"a link at the temporary's name",
         [this](const fs::path&, const fs::path& temporary) {
             // A write that followed this link would change target.txt in the outside folder; the
             // check for "untouched" below would catch that.
             fs::create_symlink(Outside() / "target.txt", temporary);
         },
         Step::CREATE, "Too many levels of symbolic links"},
        {"the file is a folder",
         [](const fs::path& file, const fs::path&) {
             // The regular file must go first, as a folder cannot be created below a name that is
             // a file.
             fs::remove(file);
             fs::create_directories(file / "inside");
         },
         Step::REPLACE, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case leaves folders, links or changed files behind, so both trees are rebuilt.
        // remove_all deletes a link itself and not what it points to.
        fs::remove_all(DataFolder());
        fs::remove_all(Outside());
        const fs::path file = DataFolder() / "5.json";
        const fs::path temporary = DataFolder() / "5.json.tmp";
        m_Scratch.Write("player/5.json", "old");
        m_Scratch.Write("outside/target.txt", "untouched");
        c.Prepare(file, temporary);
        // Taken after Prepare, to compare with afterwards. symlink_status looks at the link
        // itself, where status would report the type of its target.
        const fs::file_type before = fs::symlink_status(temporary).type();
        Log().Clear();

        SafeFile::WriteOptions options;
        // BESIDE gives the temporary a predictable name, 5.json.tmp next to 5.json, which is what
        // lets the cases put something in its way.
        options.Temporary = SafeFile::TemporaryName::BESIDE;
        options.CreateFolders = false;
        const SafeFile::WriteResult result = SafeFile::TryWriteAtomic(file, "new", options);

        EXPECT_EQ(result.Failed, c.Failed);
        EXPECT_EQ(result.Reason, c.Reason);
        if (!result.Ok()) {
            // The subject is the path the failed step worked on: the temporary when it could not
            // be created, the file itself when it could not be replaced.
            EXPECT_EQ(result.Subject, c.Failed == Step::REPLACE ? file : temporary);
        }
        EXPECT_EQ(LogLines(), 0) << "the caller words the failure";
        EXPECT_EQ(ScratchDirectory::Read(Outside() / "target.txt"), "untouched");
        if (result.Ok()) {
            EXPECT_EQ(ScratchDirectory::Read(file), "new");
            EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
        } else {
            // In the REPLACE case the file is a folder and has no text to compare. There the
            // temporary was made by the write and must be gone, while after CREATE the obstacle
            // must still be there with its type unchanged.
            if (fs::is_regular_file(file)) {
                EXPECT_EQ(ScratchDirectory::Read(file), "old");
            }
            // Only what the write made itself is taken away.
            EXPECT_EQ(fs::symlink_status(temporary).type(),
                      c.Failed == Step::CREATE ? before : fs::file_type::not_found);
        }
    }
}

TEST_F(SafeFileTest, MissingFolderIsMadeOnlyWhenAsked) {
    const std::filesystem::path file = DataFolder() / "Levels" / "5.json";
    for (const bool createFolders : {false, true}) {
        SCOPED_TRACE(createFolders ? "folders made" : "folders not made");
        // This removes player as well as Levels, so the successful case has to make both folders.
        std::filesystem::remove_all(DataFolder());
        SafeFile::WriteOptions options;
        options.Temporary = SafeFile::TemporaryName::BESIDE;
        options.CreateFolders = createFolders;
        const SafeFile::WriteResult result = SafeFile::TryWriteAtomic(file, "new", options);
        EXPECT_EQ(result.Ok(), createFolders);
        if (createFolders) {
            EXPECT_EQ(ScratchDirectory::Read(file), "new");
        } else {
            EXPECT_EQ(result.Failed, SafeFile::WriteResult::Step::CREATE);
            EXPECT_EQ(result.Reason, "No such file or directory");
            EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
        }
    }
}

TEST_F(SafeFileTest, ReadAllTellsAMissingFileFromOtherFailures) {
    const std::filesystem::path file = m_Scratch.Write("player/small.txt", "12345");
    struct Case {
        const char* Name;
        std::filesystem::path File;
        // The limit is inclusive: the five bytes pass with a limit of 5 and are refused with 4.
        std::uintmax_t MaxBytes;
        // Set only when nothing is there, so a caller can treat that apart from a failure; a
        // folder at the path is an error but not missing.
        bool Missing;
        const char* Error;  // empty: read
    };
    const Case cases[] = {
        {"whole file", file, 5, false, ""},
        {"missing file", DataFolder() / "none.txt", 5, true, "no such file"},
        {"folder", DataFolder(), 5, false, "not a regular file"},
        {"larger than allowed", file, 4, false, "larger than the 4 bytes allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const SafeFile::ReadResult read = SafeFile::ReadAll(c.File, c.MaxBytes);
        EXPECT_EQ(read.Error, c.Error);
        EXPECT_EQ(read.Missing, c.Missing);
        // A failed read hands out no bytes at all, not even the first 4 of the file that is too
        // large.
        EXPECT_EQ(std::string(read.Bytes.begin(), read.Bytes.end()), read.Ok() ? "12345" : "");
    }
}

}  // namespace
