/*
 * Exercises DataController's text file functions and its JSON parsing against a scratch data
 * folder. Text goes out through WriteToFile and is checked both as raw bytes on disk and through
 * ReadFromFile. Failures are expected to come back as false, empty text or an empty optional, with
 * the log telling the causes apart. The log gathers lines during a test, so loops that count lines
 * per case clear it first.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "PersistenceFixture.h"
#include "foundation/persistence/DataController.h"
#include "foundation/persistence/DataManager.h"

namespace {

class DataControllerTest : public PersistenceTest {};

TEST_F(DataControllerTest, FilePathIsTheDataFolderAndTheName) {
    EXPECT_EQ(DataController::GetFilePath(DataManager::pathInventory), DataFolder() / "Inventory");
    EXPECT_EQ(DataController::GetFilePath("saves/slot1.txt").string(),
              DataFolder().string() + "/saves/slot1.txt");
}

TEST_F(DataControllerTest, WrittenTextIsStoredAsIsAndReadBack) {
    struct Case {
        const char* Name;
        const char* FileName;
        std::string Text;
    };
    // The text with a NUL is built with an explicit length of 6 (a, CR, LF, b, NUL, c); from a
    // plain literal it would end at the NUL. CR LF shows that line endings are not translated in
    // either direction.
    const Case cases[] = {
        {"plain text", "notes.txt", "hello"},
        {"UTF-8 without a byte-order mark", "accents.txt", "d\xC3\xA9j\xC3\xA0 vu \xE2\x9C\x93"},
        {"empty text", "empty.txt", ""},
        {"text with line breaks and NUL", "lines.txt", std::string("a\r\nb\0c", 6)},
        {"a file in a subfolder", "saves/slot1.txt", "{\"level\":3}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(DataController::WriteToFile(c.FileName, c.Text));
        // Reads the bytes without DataController, so that a change made on writing and undone on
        // reading would still be noticed.
        EXPECT_EQ(ScratchDirectory::Read(DataFolder() / c.FileName), c.Text);
        EXPECT_TRUE(DataController::IsExist(c.FileName));
        EXPECT_EQ(DataController::ReadFromFile(c.FileName), c.Text);
    }
    EXPECT_EQ(LogLines(), 0);
}

TEST_F(DataControllerTest, WritingReplacesTheWholeOldContent) {
    ASSERT_TRUE(DataController::WriteToFile("notes.txt", "a much longer first text"));
    ASSERT_TRUE(DataController::WriteToFile("notes.txt", "short"));

    EXPECT_EQ(DataController::ReadFromFile("notes.txt"), "short");
    // The listing also proves that replacing the content left no second file behind.
    EXPECT_EQ(AllFiles(), std::vector<std::string>{"player/notes.txt"});
}

TEST_F(DataControllerTest, MissingFileReadsAsEmptyWithOneWarning) {
    EXPECT_FALSE(DataController::IsExist("missing.txt"));
    // Empty text is also what an existing empty file gives, so the result alone cannot tell the
    // two apart; IsExist or the warning can.
    EXPECT_EQ(DataController::ReadFromFile("missing.txt"), "");
    EXPECT_EQ(Log().Count(engine::LogLevel::WARNING, "File not found!"), 1);
    EXPECT_EQ(LogLines(), 1);
}

TEST_F(DataControllerTest, UnreadableFileReadsAsEmptyWithAnErrorNamingIt) {
    // A folder under the file's name: the path exists but cannot be read as text. IsExist reports
    // false for it, just as for a missing path, while the log message differs.
    std::filesystem::create_directories(DataFolder() / "folder.txt");

    EXPECT_FALSE(DataController::IsExist("folder.txt"));
    EXPECT_EQ(DataController::ReadFromFile("folder.txt"), "");
    EXPECT_EQ(Log().Count(
                  engine::LogLevel::ERROR,
                  "Cannot read " + (DataFolder() / "folder.txt").string() + ": not a regular file"),
              1);
    EXPECT_EQ(Log().Count(engine::LogLevel::WARNING, "File not found!"), 0);
}

TEST_F(DataControllerTest, WriteThatCannotHappenReportsFailure) {
    // A file where the folder should be.
    m_Scratch.Write("player/saves", "in the way");

    EXPECT_FALSE(DataController::WriteToFile("saves/slot1.txt", "lost?"));
    EXPECT_EQ(
        Log().CountContaining(engine::LogLevel::ERROR,
                              "Cannot write " + (DataFolder() / "saves" / "slot1.txt").string()),
        1);
    // The obstacle must survive: a failed write may not delete or replace what stood in its way.
    EXPECT_EQ(ScratchDirectory::Read(DataFolder() / "saves"), "in the way");
}

TEST_F(DataControllerTest, ParsesJsonTextIntoANewObject) {
    const std::string text = R"({"Name":"Mira","Coins":3,"Levels":[4,5]})";
    const Profile expected{"Mira", 3, {4, 5}};
    // Serves only to select the type. Its values differ from the text's in every field, so a value
    // leaking into the result would show, as would a change to the argument itself.
    const Profile typeOnly{"ignored", 1, {9}};

    EXPECT_EQ(DataController::ParseTo<Profile>(text), expected);
    EXPECT_EQ(DataController::ParseTo(typeOnly, text), expected);
    EXPECT_EQ(typeOnly, (Profile{"ignored", 1, {9}}));
}

TEST_F(DataControllerTest, NestingIsBoundedBeforeTheTextIsParsed) {
    struct Case {
        const char* Name;
        std::size_t Depth;
        bool Parses;
    };
    // The note's arrays lie inside the object, one level more.
    const Case cases[] = {
        {"nested 100000 deep", 100000, false},
        {"one level past the limit", 64, false},
        {"at the limit", 63, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Log().Clear();
        // The enclosing object counts as a level: 63 brackets make 64 levels and pass, 64 make 65
        // and fail. "Note" is not part of the expected Profile, so the passing case also shows
        // that an unknown key does not stop the parse.
        const std::string text = R"({"Note":)" + std::string(c.Depth, '[') +
                                 std::string(c.Depth, ']') +
                                 R"(,"Name":"Mira","Coins":3,"Levels":[4,5]})";
        const std::optional<Profile> parsed = DataController::ParseTo<Profile>(text);
        if (c.Parses) {
            EXPECT_EQ(parsed, (Profile{"Mira", 3, {4, 5}}));
            EXPECT_EQ(LogLines(), 0);
        } else {
            EXPECT_EQ(parsed, std::nullopt);
            EXPECT_EQ(Log().Count(engine::LogLevel::ERROR,
                                  "DataController.ParseTo: nested deeper than 64 levels"),
                      1);
            // A refusal gives exactly one line, so the depth error is not followed by a second one
            // from the parser.
            EXPECT_EQ(LogLines(), 1);
        }
    }
}

TEST_F(DataControllerTest, TextThatIsNotTheTypeParsesToNothingWithAnError) {
    struct Case {
        const char* Name;
        const char* Text;
    };
    // The cases fail at different stages: the first is not valid JSON, while the others are valid
    // but do not match Profile. A missing Coins is an error and is not filled with a default.
    const Case cases[] = {
        {"not JSON", "{\"Name\":"},
        {"a field of the wrong kind", R"({"Name":7,"Coins":3,"Levels":[]})"},
        {"a missing field", R"({"Name":"Mira","Levels":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Log().Clear();
        EXPECT_EQ(DataController::ParseTo<Profile>(c.Text), std::nullopt);
        // Checks only the common prefix, since the rest of the message depends on the kind of
        // failure.
        EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "DataController.ParseTo: "), 1);
    }
}

}  // namespace
