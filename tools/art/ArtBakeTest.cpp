/*
 * Runs whole bakes in a scratch directory and checks the files that come out. A test writes SVGs
 * and manifests below m_Art with WriteFile, calls Bake, and reads the results in m_Out back
 * through Index and Page, which use the engine's own parser and decoder. The real SVG renderer is
 * started, so colours and sizes are checked from source to packed page. Bad input is checked
 * through the error lines, together with what was still baked.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ArtBake.h"
#include "engine/AtlasLayout.h"
#include "engine/PngCodec.h"
#include "flow/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

// A square of one colour: the simplest picture whose pixels can be checked after the bake.
std::string Square(int size, const char* colour) {
    const std::string side = std::to_string(size);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side +
           "\" viewBox=\"0 0 " + side + " " + side + "\"><rect width=\"" + side + "\" height=\"" +
           side + "\" fill=\"" + colour + "\"/></svg>\n";
}

// Reads in binary mode because Page uses it for PNG bytes too. A file that cannot be opened gives
// an empty string, which then shows up as a parse or decode failure in the caller.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a scratch directory of its own, so no test sees another's sources or baked
// files.
class ArtBakeTest : public ::testing::Test {
protected:
    // Has to stay the first member: the two paths below are built from it, and members are
    // initialised in the order they are declared.
    ScratchDirectory m_Folder;
    fs::path m_Art = m_Folder.Path() / "art";
    fs::path m_Out = m_Folder.Path() / "baked";

    // Creates the parent folders as needed and replaces an existing file, which lets a test
    // rewrite its manifest between bakes.
    void WriteFile(const fs::path& relative, const std::string& text) {
        const fs::path file = m_Art / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Leaves Progress unset, so these bakes also cover a run without a callback. The output folder
    // need not exist, since Run creates it.
    ArtBake::Result Bake(float scale = 1.0f) {
        ArtBake::Options options;
        options.ArtFolder = m_Art;
        options.OutputFolder = m_Out;
        options.Renderer = RSVG_CONVERT;
        options.Scale = scale;
        return ArtBake::Run(options);
    }

    engine::AtlasLayout Index(const std::string& atlas) {
        engine::AtlasLayout::Parsed parsed =
            engine::AtlasLayout::FromJson(ReadText(m_Out / (atlas + ".json")));
        // An ASSERT cannot be used in a function that returns a value, so after a failure here the
        // test goes on with whatever layout came back.
        EXPECT_TRUE(parsed.Ok()) << parsed.Error;
        return parsed.Layout;
    }

    engine::Image Page(const std::string& file) {
        const std::string bytes = ReadText(m_Out / file);
        engine::PngCodec::Decoded decoded = engine::PngCodec::Decode(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_TRUE(decoded.Ok()) << decoded.Error;
        return decoded.Pixels;
    }
};

// The pointer reaches into the layout passed in, so callers keep that layout in a named variable
// while they use it. An unknown key gives null, which the tests assert against before reading the
// entry.
const engine::AtlasLayout::Entry* Find(const engine::AtlasLayout& layout, std::string_view key) {
    for (const engine::AtlasLayout::Entry& entry : layout.Sprites) {
        if (entry.Key == key) {
            return &entry;
        }
    }
    return nullptr;
}

// Covers two atlases at once: Board has one entry with a pivot and one without, and Screens
// borrows Board's red picture.
TEST_F(ArtBakeTest, BakesEachAtlasIntoPagesAndAnIndexWithTheManifestsSizesAndPivots) {
    WriteFile("Board/red.svg", Square(16, "#ff0000"));
    WriteFile("Board/blue.svg", Square(16, "#0000ff"));
    WriteFile("Board/atlas.json", R"({"sprites": [
        {"key": "Red", "file": "Board/red.svg", "size": [32, 32], "pivot": [0.5, 0.125]},
        {"key": "Blue", "file": "Board/blue.svg", "size": [8, 24]}]})");
    // One atlas may use another's pictures, at a size of its own.
    WriteFile("Screens/atlas.json",
              R"({"sprites": [{"key": "RedIcon", "file": "Board/red.svg", "size": [12, 12]}]})");

    const ArtBake::Result result = Bake();

    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(result.Ok()) << result.Errors.front();
    EXPECT_EQ(result.Written.size(), 2u);
    const engine::AtlasLayout board = Index("Board");
    EXPECT_EQ(board.Name, "Board");
    // Stops the test before Pages[0] is read below if the count is wrong.
    ASSERT_EQ(board.Pages.size(), 1u);
    const auto* red = Find(board, "Red");
    const auto* blue = Find(board, "Blue");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(red->Rect.Width, 32);
    EXPECT_EQ(red->Rect.Height, 32);
    EXPECT_EQ(red->Pivot, glm::vec2(0.5f, 0.125f));
    EXPECT_EQ(blue->Rect.Width, 8);
    EXPECT_EQ(blue->Rect.Height, 24);
    // Blue's entry gives no pivot, so this is the default centre.
    EXPECT_EQ(blue->Pivot, glm::vec2(0.5f, 0.5f));

    const engine::Image page = Page(board.Pages[0]);
    // Samples the middle, half of each side in from the rectangle's corner: 16 and 16 for the 32
    // by 32 picture, 4 and 12 for the 8 by 24 one. That stays clear of edges, where smoothing
    // could blend the colour.
    const engine::Color32 redMiddle = page.GetPixel(red->Rect.X + 16, red->Rect.Y + 16);
    const engine::Color32 blueMiddle = page.GetPixel(blue->Rect.X + 4, blue->Rect.Y + 12);
    EXPECT_EQ(redMiddle, (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(blueMiddle, (engine::Color32{0, 0, 255, 255}));
    // Pictures are apart: the pixel beside a picture is transparent padding.
    EXPECT_EQ(page.GetPixel(red->Rect.X - 1, red->Rect.Y + 16).A, 0);

    // The same SVG is 32 wide in Board and 12 here, which shows that the size comes from the entry
    // and not from the file.
    const engine::AtlasLayout screens = Index("Screens");
    const auto* icon = Find(screens, "RedIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Rect.Width, 12);
}

// The sides differ, so swapped width and height would be noticed: 20 by 10 at scale 2 has to come
// out as 40 by 20.
TEST_F(ArtBakeTest, AScaleRendersEveryPictureLargerAndIsRecordedInTheIndex) {
    WriteFile("Board/red.svg", Square(16, "#ff0000"));
    WriteFile("Board/atlas.json",
              R"({"sprites": [{"key": "Red", "file": "Board/red.svg", "size": [20, 10]}]})");

    ASSERT_TRUE(Bake(2.0f).Ok());

    const engine::AtlasLayout board = Index("Board");
    EXPECT_EQ(board.Scale, 2.0f);
    EXPECT_EQ(board.Sprites.at(0).Rect.Width, 40);
    EXPECT_EQ(board.Sprites.at(0).Rect.Height, 20);
}

// Six entries, of which only the first is good. Outside, NoSize and the second Red fail while the
// manifest is read; Gone and Broken pass that stage and fail at rendering.
TEST_F(ArtBakeTest, EachBadPictureIsNamedAndTheRestStillBake) {
    WriteFile("Board/red.svg", Square(16, "#ff0000"));
    WriteFile("Board/broken.svg", "<svg this is not xml");
    WriteFile("Board/atlas.json", R"({"sprites": [
        {"key": "Red", "file": "Board/red.svg", "size": [16, 16]},
        {"key": "Gone", "file": "Board/gone.svg", "size": [16, 16]},
        {"key": "Broken", "file": "Board/broken.svg", "size": [16, 16]},
        {"key": "Outside", "file": "../secret.svg", "size": [16, 16]},
        {"key": "NoSize", "file": "Board/red.svg"},
        {"key": "Red", "file": "Board/red.svg", "size": [16, 16]}]})");

    const ArtBake::Result result = Bake();

    EXPECT_FALSE(result.Ok());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Gone", "the file is missing"},      {"Broken", "the renderer refused it"},
        {"Outside", "must be an .svg below"}, {"NoSize", "the size must be"},
        {"Red", "the key is given twice"},
    };
    // Together with the search below, the exact count shows that no picture is reported twice and
    // that no unexpected error slips in.
    ASSERT_EQ(result.Errors.size(), expected.size());
    // Looks for the lines in any order, because manifest errors are listed before rendering
    // errors: Outside comes ahead of Gone although its entry stands later.
    for (const auto& [key, reason] : expected) {
        const bool named = std::any_of(result.Errors.begin(), result.Errors.end(),
                                       [&key, &reason](const std::string& line) {
                                           return line.find(key) != std::string::npos &&
                                                  line.find(reason) != std::string::npos;
                                       });
        EXPECT_TRUE(named) << key << ": " << reason;
    }
    const engine::AtlasLayout board = Index("Board");
    // The repeated key costs only the second entry; the first Red is still baked.
    ASSERT_EQ(board.Sprites.size(), 1u);
    EXPECT_EQ(board.Sprites[0].Key, "Red");
}

TEST_F(ArtBakeTest, AManifestNestedTooDeepIsNamedBeforeItIsParsed) {
    // Depth counts the note's arrays alone. With the enclosing object, 64 arrays make 65 levels
    // and are refused, while 63 make exactly 64 and bake.
    struct Case {
        const char* Name;
        std::size_t Depth;
        bool Bakes;
    };
    // The note's arrays lie inside the manifest's object, one level more.
    const Case cases[] = {
        {"nested 100000 deep", 100000, false},
        {"one level past the limit", 64, false},
        {"at the limit", 63, true},
    };
    WriteFile("Board/red.svg", Square(16, "#ff0000"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A note the bake does not know, before the sprites: the document holding it grows after
        // the deep value is in.
        WriteFile(
            "Board/atlas.json",
            R"({"note": )" + std::string(c.Depth, '[') + std::string(c.Depth, ']') +
                R"(, "sprites": [{"key": "Red", "file": "Board/red.svg", "size": [16, 16]}]})");

        const ArtBake::Result result = Bake();

        if (c.Bakes) {
            ASSERT_TRUE(result.Ok()) << result.Errors.front();
            ASSERT_EQ(Index("Board").Sprites.size(), 1u);
            EXPECT_EQ(Index("Board").Sprites[0].Key, "Red");
        } else {
            // Comparing the whole list shows that the refusal is the only error: the folder still
            // counts as an atlas folder, and having no pictures adds no line of its own.
            EXPECT_EQ(result.Errors,
                      std::vector<std::string>{(m_Art / "Board" / "atlas.json").string() +
                                               ": nested deeper than 64 levels"});
        }
    }
}

TEST_F(ArtBakeTest, ABakeRemovesPagesTheNewIndexNoLongerNames) {
    WriteFile("Board/red.svg", Square(16, "#ff0000"));
    WriteFile("Board/atlas.json",
              R"({"sprites": [{"key": "Red", "file": "Board/red.svg", "size": [16, 16]}]})");
    // The folder has to exist before the bake so that the old pages can be put there.
    fs::create_directories(m_Out);
    // The content is no real PNG, which does not matter because stale pages are picked by name
    // alone.
    std::ofstream(m_Out / "Board-7.png") << "left by an earlier bake";
    std::ofstream(m_Out / "Other-7.png") << "another atlas's page";

    ASSERT_TRUE(Bake().Ok());

    EXPECT_FALSE(fs::exists(m_Out / "Board-7.png"));
    EXPECT_TRUE(fs::exists(m_Out / "Board-0.png"));
    // Another atlas's page has to survive even though this bake's index does not name it.
    EXPECT_TRUE(fs::exists(m_Out / "Other-7.png"));
}

TEST_F(ArtBakeTest, AFolderWithoutAtlasesIsAnError) {
    // Creates the art folder as well, so the bake reaches the check for atlas folders instead of
    // failing to read the directory.
    fs::create_directories(m_Art / "Empty");

    const ArtBake::Result result = Bake();

    // Asserted first because the next line reads Errors[0].
    ASSERT_EQ(result.Errors.size(), 1u);
    EXPECT_NE(result.Errors[0].find("holds no atlas folder"), std::string::npos);
}

}  // namespace
