/*
 * Covers immediate saving, reading and deleting of typed objects, and the storing of images as PNG
 * files. An object is written as a header with a type tag followed by a CBOR payload, and is read
 * back from a path, a byte array or a stream. A file with another type's tag gives nothing and
 * logs nothing, whereas damaged, missing or oversized input gives nothing and logs a reason.
 * Damaged files are made by altering a good one or by building header and payload by hand.
 * Temporary paths come from the fixture, and its log is cleared where lines are counted after a
 * setup step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "engine/Image.h"
#include "foundation/persistence/DataPersistent.h"
#include "foundation/persistence/PersistFileFormat.h"
#include "foundation/persistence/SafeFile.h"

// A type that cannot carry its own tag.
template <>
struct PersistTraits<std::vector<int>> {
    // Specialised outside the unnamed namespace, because a specialisation must be declared in a
    // namespace that encloses the primary template. It must also come before the first use for
    // this type, or the program is ill-formed.
    static constexpr std::string_view Tag = "LevelStars";
};

namespace {

const Profile kProfile{"Mira", 1250, {1, 2, 3, 5, 8}};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    const std::string text = ScratchDirectory::Read(file);
    // The braces pick the iterator-range constructor, since string iterators cannot be converted
    // to uint8_t elements.
    return {text.begin(), text.end()};
}

void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // Truncation matters because the damaged cases reuse one file name: a shorter case would
    // otherwise keep the tail of a longer one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file with a whole header for `tag` around raw payload bytes.
std::vector<uint8_t> PersistFileFormatFile(const std::string& tag,
                                           const std::vector<uint8_t>& payload) {
    // The tag length takes one byte, so a tag longer than 255 characters would be recorded with a
    // wrong length. "Profile" gives 7.
    std::vector<uint8_t> file = {
        'S', 'W', 'P', 'D', PersistFileFormat::Version, static_cast<uint8_t>(tag.size())};
    for (const char c : tag) {  // not a range insert: GCC 12 at -O2 warns about one here
        file.push_back(static_cast<uint8_t>(c));
    }
    const auto size = static_cast<uint32_t>(payload.size());
    // Writes the length in four bytes, lowest first, whatever the machine's byte order: 100001
    // (0x186A1) becomes A1 86 01 00.
    for (int shift = 0; shift < 32; shift += 8) {
        file.push_back(static_cast<uint8_t>(size >> shift));
    }
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

class DataPersistentTest : public PersistenceTest {};

TEST_F(DataPersistentTest, SavedObjectReadsBackFromItsFileBytesAndStream) {
    // Needs no world step: the file is complete when the call returns. The missing "saves" folder
    // is created on the way.
    ASSERT_TRUE(DataPersistent::SaveDataNoWait("saves/profile.dat", &kProfile, true));
    const std::filesystem::path file = DataFolder() / "saves" / "profile.dat";
    EXPECT_EQ(Log().Count(engine::LogLevel::INFO,
                          "<color=green>Saving " + file.string() + " success!</color>"),
              1);

    const std::vector<uint8_t> bytes = ReadBytes(file);
    // The reader takes the stream as a unique_ptr, so ownership passes with the move below and the
    // stream cannot be used here afterwards.
    auto stream = std::make_unique<std::istringstream>(std::string(bytes.begin(), bytes.end()));
    const std::optional<Profile> fromPath =
        DataPersistent::ReadDataExist<Profile>("saves/profile.dat", true);
    const std::optional<Profile> fromBytes = DataPersistent::ReadDataExist<Profile>(bytes);
    const std::optional<Profile> fromStream =
        DataPersistent::ReadDataExist<Profile>(std::move(stream));

    EXPECT_EQ(fromPath, kProfile);
    EXPECT_EQ(fromBytes, kProfile);
    EXPECT_EQ(fromStream, kProfile);
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, ""), 0);
}

TEST_F(DataPersistentTest, TypeTaggedFromOutsideRoundTrips) {
    const std::vector<int> stars = {3, 1, 0, 2};
    ASSERT_TRUE(DataPersistent::SaveDataNoWait("stars.dat", &stars, true));

    EXPECT_EQ(DataPersistent::ReadDataExist<std::vector<int>>("stars.dat", true), stars);
    // The same file asked for as a Profile is rejected by its tag, which shows that the outside
    // tag really reaches the file.
    EXPECT_EQ(DataPersistent::ReadDataExist<Profile>("stars.dat", true), std::nullopt);
}

TEST_F(DataPersistentTest, ClearFlagUsesThePathAsGiven) {
    const std::filesystem::path file = Outside() / "own" / "profile.dat";
    ASSERT_TRUE(DataPersistent::SaveDataNoWait(file.string(), &kProfile, false));

    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    // The data folder must not even be created when the flag is clear.
    EXPECT_FALSE(std::filesystem::exists(DataFolder()));
    EXPECT_EQ(DataPersistent::ReadDataExist<Profile>(file.string(), false), kProfile);
}

TEST_F(DataPersistentTest, SavingReplacesTheOldFileAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(DataPersistent::SaveDataNoWait("profile.dat", &kProfile, true));
    // Encodes to fewer bytes than kProfile, so any remainder of the old file would make the next
    // read fail.
    const Profile poorer{"Mira", 3, {}};
    ASSERT_TRUE(DataPersistent::SaveDataNoWait("profile.dat", &poorer, true));

    EXPECT_EQ(DataPersistent::ReadDataExist<Profile>("profile.dat", true), poorer);
    EXPECT_EQ(AllFiles(), std::vector<std::string>{"player/profile.dat"});
}

TEST_F(DataPersistentTest, AbsentObjectWritesNothing) {
    const Profile* none = nullptr;
    // Having nothing to save counts as success: callers get true, and no empty file appears.
    EXPECT_TRUE(DataPersistent::SaveDataNoWait("profile.dat", none, true));
    EXPECT_TRUE(DataPersistent::SaveDataNoWait("profile.dat", std::shared_ptr<Profile>(), true));

    EXPECT_TRUE(AllFiles().empty());
    EXPECT_EQ(LogLines(), 0);
}

TEST_F(DataPersistentTest, FileOfAnotherTypeGivesNothingWithoutALogLine) {
    ASSERT_TRUE(DataPersistent::SaveDataNoWait("profile.dat", &kProfile, true));
    const std::vector<uint8_t> bytes = ReadBytes(DataFolder() / "profile.dat");
    Log().Clear();

    // A mismatch of type is an ordinary answer, not an error, so a caller can try a file as one
    // type after another without filling the log.
    EXPECT_EQ(DataPersistent::ReadDataExist<Settings>("profile.dat", true), std::nullopt);
    EXPECT_EQ(DataPersistent::ReadDataExist<Settings>(bytes), std::nullopt);
    EXPECT_EQ(LogLines(), 0);
}

TEST_F(DataPersistentTest, DamagedContentGivesNothingAndLogsWhy) {
    ASSERT_TRUE(DataPersistent::SaveDataNoWait("profile.dat", &kProfile, true));
    const std::vector<uint8_t> good = ReadBytes(DataFolder() / "profile.dat");
    // Header of a Profile file: magic, version, tag length, tag, payload length.
    const std::size_t head = 4 + 1 + 1 + 7 + 4;

    struct Case {
        const char* Name;
        std::function<std::vector<uint8_t>()> Content;
        const char* Reason;
    };
    // Each case gets past the checks before the one it aims at, so its reason is the first to
    // apply. The header is 17 bytes long, with the tag in bytes 6 to 12; keeping 9 bytes therefore
    // cuts inside the tag, while dropping the last byte leaves a whole header that promises more
    // payload than follows.
    const Case cases[] = {
        {"empty file", [] { return std::vector<uint8_t>(); }, "truncated"},
        {"cut in the header", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 9); },
         "truncated"},
        {"last byte cut off", [&] { return std::vector<uint8_t>(good.begin(), good.end() - 1); },
         "truncated"},
        {"a byte too many",
         [&] {
             std::vector<uint8_t> longer = good;
             // The length in the header is not updated, so this byte lies beyond the declared
             // payload.
             longer.push_back(0);
             return longer;
         },
         "stray bytes"},
        {"random bytes",
         [] {
             // The fixed seed gives the same bytes on every run and platform, so the expected
             // reason cannot vary.
             std::mt19937 random(20240611u);
             std::vector<uint8_t> noise(300);
             for (uint8_t& b : noise) {
                 b = static_cast<uint8_t>(random());
             }
             return noise;
         },
         "signature"},
        {"written by a newer format",
         [&] {
             std::vector<uint8_t> newer = good;
             // Index 4 is the version byte, right after the four signature characters.
             newer[4] = PersistFileFormat::Version + 1;
             return newer;
         },
         "format version"},
        {"payload is not CBOR",
         [&] {
             std::vector<uint8_t> broken = good;
             broken[head] = 0xFF;  // a "break" byte where a value must start
             return broken;
         },
         "CBOR"},
        {"payload nested without end",
         [] {
             // Arrays of one array each, far deeper than anything saved.
             std::vector<uint8_t> nested(100000, 0x81);
             // 0x81 opens an array of one element and 0xF6 is null, the innermost value. The
             // payload is thus complete, valid CBOR, and its depth is the sole ground for refusing
             // it. A recursive reader without a limit could exhaust the stack here.
             nested.push_back(0xF6);
             return PersistFileFormatFile("Profile", nested);
         },
         "nested deeper"},
        {"payload unfolds into too many values",
         [] {
             // One byte a value on disk, many bytes each in memory.
             std::vector<uint8_t> many(PersistFileFormat::MaxValues + 1, 0xF6);
             // 0x9F opens an array of undeclared length and 0xFF closes it. With no count given up
             // front, the limit has to be enforced while the values are being read.
             many.insert(many.begin(), 0x9F);
             many.push_back(0xFF);
             return PersistFileFormatFile("Profile", many);
         },
         "values"},
        {"payload claims more elements than it has bytes",
         [] {
             // An array of 2^32 values followed by one.
             return PersistFileFormatFile("Profile", {0x9B, 0, 0, 0, 1, 0, 0, 0, 0, 0xF6});
         },
         "claims 4294967296 elements"},
        {"payload claims a map of more pairs than it has bytes",
         [] {
             // 0xBA introduces a map with a four-byte pair count, highest byte first: 00 01 00 00
             // is 65536. One pair follows, the key "a" with null. The claimed count has to be
             // compared with the bytes left before memory is set aside for it.
             return PersistFileFormatFile("Profile", {0xBA, 0, 1, 0, 0, 0x61, 0x61, 0xF6});
         },
         "claims 65536 elements"},
        {"payload is not a Profile",
         [] {
             // Header and CBOR are both valid here, so the failure comes from the last stage,
             // turning the values into a Profile whose Name must be text.
             return PersistFileFormat::Encode("Profile", nlohmann::json{{"Name", 42}});
         },
         "type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Produced once, so that the file and the byte array hold the same content and must fail
        // for the same reason.
        const std::vector<uint8_t> content = c.Content();
        const std::filesystem::path file = DataFolder() / "damaged.dat";
        WriteBytes(file, content);
        Log().Clear();

        EXPECT_EQ(DataPersistent::ReadDataExist<Profile>("damaged.dat", true), std::nullopt);
        EXPECT_EQ(DataPersistent::ReadDataExist<Profile>(content), std::nullopt);
        // One line per read. The checks below tell them apart by the source they name and expect
        // the reason in both.
        ASSERT_EQ(LogLines(), 2);
        EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, file.string() + ": "), 1);
        EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "byte array: "), 1);
        EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, c.Reason), 2);
    }
}

TEST_F(DataPersistentTest, MissingOrOversizedFileGivesNothingAndLogsWhy) {
    const std::filesystem::path big = DataFolder() / "big.dat";
    // Nothing has been saved in this test yet, so the folder has to be made before the file can be
    // opened in it.
    std::filesystem::create_directories(DataFolder());
    { std::ofstream create(big); }
    // Sparse: the size is what matters, and it is refused before any byte is read.
    std::filesystem::resize_file(big, SafeFile::MaxFileBytes + 1);

    EXPECT_EQ(DataPersistent::ReadDataExist<Profile>("missing.dat", true), std::nullopt);
    EXPECT_EQ(DataPersistent::ReadDataExist<Profile>("big.dat", true), std::nullopt);
    // The size limit holds for streams too. A stream has no path to report, so its message begins
    // with "stream".
    EXPECT_EQ(DataPersistent::ReadDataExist<Profile>(std::make_unique<std::ifstream>(big)),
              std::nullopt);

    EXPECT_EQ(Log().Count(engine::LogLevel::ERROR,
                          (DataFolder() / "missing.dat").string() + ": no such file"),
              1);
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, big.string() + ": larger than"), 1);
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "stream: larger than"), 1);
}

TEST_F(DataPersistentTest, ClearDataDeletesTheFileAndAcceptsAMissingOne) {
    ASSERT_TRUE(DataPersistent::SaveDataNoWait("profile.dat", &kProfile, true));
    Log().Clear();

    EXPECT_TRUE(DataPersistent::ClearData("profile.dat", true));
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "profile.dat"));
    // Deleting twice gives true both times: what counts is that the file is gone afterwards, not
    // that this call removed it.
    EXPECT_TRUE(DataPersistent::ClearData("profile.dat", true));
    EXPECT_EQ(LogLines(), 0);

    std::filesystem::create_directories(DataFolder() / "folder");
    // A folder is refused even when it is empty, and it must still be there afterwards.
    EXPECT_FALSE(DataPersistent::ClearData("folder", true));
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder() / "folder"));
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "it is a folder"), 1);
}

TEST_F(DataPersistentTest, ImageRoundTripsThroughAPngFile) {
    engine::Image image(5, 3, {10, 20, 30, 255});
    // The far corner of the 5 by 3 image, so that swapped or mirrored axes would show. It is fully
    // transparent yet coloured: a writer that drops the colour of invisible pixels, or multiplies
    // it by alpha, would fail the comparison of bytes.
    image.SetPixel(4, 2, {200, 100, 50, 0});
    image.SetPixel(0, 1, {1, 2, 3, 128});

    ASSERT_TRUE(DataPersistent::SaveTexture2D("shots/board.png", image, true));
    const std::filesystem::path file = DataFolder() / "shots" / "board.png";
    EXPECT_EQ(Log().Count(engine::LogLevel::INFO,
                          "<color=green>Saving " + file.string() + " success!</color>"),
              1);
    // A PNG file starts with the byte 0x89 followed by these three letters, so the check skips the
    // first byte.
    EXPECT_EQ(ScratchDirectory::Read(file).substr(1, 3), "PNG");

    // The size asked for does not matter: the file's own size wins.
    const std::optional<engine::Image> read =
        DataPersistent::ReadTexture2D("shots/board.png", 2, 2, true);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Width(), 5);
    EXPECT_EQ(read->Height(), 3);
    // Compares all pixels at once, including the partly transparent one at (0, 1).
    EXPECT_EQ(read->Bytes(), image.Bytes());
}

TEST_F(DataPersistentTest, ImageThatCannotBeStoredOrReadGivesNothingAndLogsWhy) {
    // A default-constructed image has no pixels to encode. The refusal must come before a file is
    // created, as the next check confirms.
    EXPECT_FALSE(DataPersistent::SaveTexture2D("empty.png", engine::Image(), true));
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "empty.png"));
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "the image is empty"), 1);

    const std::filesystem::path text = m_Scratch.Write("player/notes.png", "not a picture");
    // The name ends in .png, but the content decides. Wrong content and a missing file both give
    // an empty result, and only the log tells them apart.
    EXPECT_EQ(DataPersistent::ReadTexture2D("notes.png", 4, 4, true), std::nullopt);
    EXPECT_EQ(DataPersistent::ReadTexture2D("none.png", 4, 4, true), std::nullopt);
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, text.string() + ": not a PNG"), 1);
    EXPECT_EQ(Log().CountContaining(engine::LogLevel::ERROR, "none.png: no such file"), 1);
}

}  // namespace
