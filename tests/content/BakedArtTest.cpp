/*
 * The baked art is loaded through the real decoder and checked for what the game needs from it:
 * every key present, sensible pixels, sizes and pivots, and clear errors for missing or damaged
 * files. The key lists are built from the enums and ArtKeys, so a new type or level is expected in
 * the atlases as soon as it exists there. The picture tests look a sprite up, copy its pixels out
 * of the atlas page and measure them with the small helpers at the top. The fixture loads both
 * atlases anew for each test and captures the log from before the loading on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/ArtKeys.h"
#include "content/BakedArt.h"
#include "engine/Atlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/sdl/Png.h"
#include "flow/GameEnums.h"
#include "flow/ScratchDirectory.h"
#include "foundation/EnumUtil.h"

namespace {

// The pixels of one sprite, copied out of its atlas page.
engine::Image PixelsOf(const engine::Sprite& sprite) {
    // The rectangle gives the sprite's place on the page, so pixel (0, 0) of the copy is (X, Y) of
    // the page. The copy is independent of the atlas.
    const engine::PixelRect& rect = sprite.GetRect();
    const engine::Image& page = sprite.GetTexture()->GetImage();
    engine::Image pixels(rect.Width, rect.Height);
    for (int y = 0; y < rect.Height; ++y) {
        for (int x = 0; x < rect.Width; ++x) {
            pixels.SetPixel(x, y, page.GetPixel(rect.X + x, rect.Y + y));
        }
    }
    return pixels;
}

// A threshold of 255 counts the fully opaque pixels, and a threshold of 1 counts all that are not
// completely clear.
int CountAlphaAtLeast(const engine::Image& image, uint8_t alpha) {
    int count = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            count += image.GetPixel(x, y).A >= alpha ? 1 : 0;
        }
    }
    return count;
}

// Alpha-weighted mean colour of the fully opaque pixels.
struct MeanColor {
    // The channels keep their range of 0 to 255, and all three stay 0 when no pixel is fully
    // opaque.
    double R = 0.0;
    double G = 0.0;
    double B = 0.0;
};

MeanColor MeanOfOpaque(const engine::Image& image) {
    MeanColor mean;
    int count = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const engine::Color32 c = image.GetPixel(x, y);
            // Half-transparent pixels, such as soft edges, are left out so that they do not pull
            // the mean away from the body colour.
            if (c.A == 255) {
                mean.R += c.R;
                mean.G += c.G;
                mean.B += c.B;
                ++count;
            }
        }
    }
    // A picture without opaque pixels would otherwise divide by zero.
    if (count > 0) {
        mean.R /= count;
        mean.G /= count;
        mean.B /= count;
    }
    return mean;
}

// Columns from the leftmost to the rightmost fully opaque pixel.
int OpaqueWidth(const engine::Image& image) {
    // The bounds start crossed, so the first opaque pixel sets both. Columns 10 to 20 give 20 - 10
    // + 1 = 11, while a picture 128 wide without opaque pixels gives -1 - 128 + 1 = -128, which no
    // width check accepts.
    int left = image.Width();
    int right = -1;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.GetPixel(x, y).A == 255) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right - left + 1;
}

// The lowest row (from the top) holding a fully opaque pixel; -1 for none.
int LowestOpaqueRow(const engine::Image& image) {
    // Going upwards from the last row makes the first hit the answer, so the rows above it need
    // not be read.
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.GetPixel(x, y).A == 255) {
                return y;
            }
        }
    }
    return -1;
}

// Levels count from 1: "ROCK" with a highest level of 3 gives ROCK_1, ROCK_2 and ROCK_3. The
// format is spelt out here without ArtKeys::LevelKey, so a change in that helper would not change
// the expected keys along with it.
std::vector<std::string> LevelKeys(std::string_view name, int maxLevel) {
    std::vector<std::string> keys;
    for (int level = 1; level <= maxLevel; ++level) {
        keys.push_back(std::string(name) + "_" + std::to_string(level));
    }
    return keys;
}

// The keys of the pieces that stand on the ground; the pivot test relies on this list holding
// nothing else.
std::vector<std::string> StandingPieceKeys() {
    std::vector<std::string> keys = {"Well", "Bin"};
    for (const std::string_view name : EnumUtil::FromEnumToStringArray<MONSTER_TYPE>()) {
        for (const std::string& key : LevelKeys(name, ArtKeys::MaxMonsterLevel)) {
            keys.push_back(key);
        }
    }
    for (const TARGET_TYPE type : EnumUtil::FromEnumToArray<TARGET_TYPE>()) {
        // NONE is the absence of a target and has no picture for any level.
        if (type != TARGET_TYPE::NONE) {
            for (const std::string& key :
                 LevelKeys(EnumUtil::ToName(type), ArtKeys::MaxTargetLevel)) {
                keys.push_back(key);
            }
        }
    }
    return keys;
}

// No key may appear twice here, because the length of this list is compared directly with the
// number of sprites. The cell type NONE is included, as the hole has a tile of its own, though an
// empty one.
std::vector<std::string> GameplayKeys() {
    std::vector<std::string> keys;
    for (const std::string_view name : EnumUtil::FromEnumToStringArray<GRID_TYPE>()) {
        keys.emplace_back(name);
    }
    for (const std::string& key : StandingPieceKeys()) {
        keys.push_back(key);
    }
    for (const char* effect : {"Droplets", "SummonCircle", "VFXSlime", "VFXLevelUp", "VFXMagicAura",
                               "Particle", "HintGlow"}) {
        keys.emplace_back(effect);
    }
    return keys;
}

// The list can hold a key twice, since both enums add NONE; it has to be made unique before it is
// counted.
std::vector<std::string> UIKeys() {
    std::vector<std::string> keys;
    for (const std::string_view name : EnumUtil::FromEnumToStringArray<TARGET_TYPE>()) {
        keys.emplace_back(name);
    }
    for (const std::string_view name : EnumUtil::FromEnumToStringArray<GRID_TYPE>()) {
        keys.emplace_back(name);  // NONE is shared with the target types
    }
    for (int level = 1; level <= ArtKeys::StarBadgeCount; ++level) {
        keys.push_back("Star" + std::to_string(level));
    }
    for (const char* chrome :
         {"Button",    "ButtonGreen",  "ButtonRed", "ButtonBlue", "ButtonGrey", "Panel",
          "PanelDark", "TopBar",       "Coin",      "Heart",      "Hand",       "FocusFrame",
          "ComboMark", "ComboMarkLit", "IconHome",  "IconFlag",   "IconClose",  "IconPlus",
          "IconAd",    "Backdrop",     "Logo",      "Tick",       "Trophy",     "NumberPlate"}) {
        keys.emplace_back(chrome);
    }
    // A won level's rating, a star earned and not.
    keys.emplace_back("RatingStar");
    keys.emplace_back("RatingStarEmpty");
    return keys;
}

// Expected side lengths, in pixels, of the square tiles, pieces and icons. Pictures of other sizes
// state theirs in the size table.
constexpr int kTileSize = 128;
constexpr int kPieceSize = 128;
constexpr int kIconSize = 96;

// The game's own baked art, read as a world reads it.
std::unique_ptr<engine::Atlas> LoadBaked(std::string_view name,
                                         const std::filesystem::path& root = SLIMEWELL_DATA_DIR) {
    // The decoder lives only as long as this call, so the atlas that is returned must not need it
    // any more.
    const engine::sdl::ImageFileDecoder decoder;
    return BakedArt::LoadAtlas(root, name, decoder);
}

class BakedArtTest : public ::testing::Test {
protected:
    // Declared before the atlases, because members are initialised in this order: the capture is
    // already running when they load, and anything logged then is seen. It is also destroyed last.
    engine::LogCapture m_Log;
    std::unique_ptr<engine::Atlas> m_UI = LoadBaked(ArtKeys::UIAtlasName);
    std::unique_ptr<engine::Atlas> m_Gameplay = LoadBaked(ArtKeys::GameplayAtlasName);

    [[nodiscard]] const engine::Atlas& Gameplay() const { return *m_Gameplay; }
    [[nodiscard]] const engine::Atlas& UI() const { return *m_UI; }
};

// The names are written out, as they also appear in file names and log messages that other tests
// expect.
TEST_F(BakedArtTest, AtlasesCarryTheirNames) {
    EXPECT_EQ(Gameplay().GetName(), "SourceGameplay");
    EXPECT_EQ(UI().GetName(), "SourceUI");
}

// Each key is checked on its own with its name in the trace, so one run reports every missing
// picture and not just the first.
TEST_F(BakedArtTest, GameplayAtlasHoldsEveryKeyTheBoardLooksUp) {
    for (const std::string& key : GameplayKeys()) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(Gameplay().Contains(key));
    }
}

TEST_F(BakedArtTest, UIAtlasHoldsEveryKeyTheScreensLookUp) {
    for (const std::string& key : UIKeys()) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(UI().Contains(key));
    }
}

// One step past either end of the levels must find nothing, and so must a level of NONE. Contains
// is used because Find would log a warning for each absent key.
TEST_F(BakedArtTest, LevelsBeyondTheLastHaveNoPicture) {
    EXPECT_FALSE(Gameplay().Contains("SLIME_" + std::to_string(ArtKeys::MaxMonsterLevel + 1)));
    EXPECT_FALSE(Gameplay().Contains("ROCK_" + std::to_string(ArtKeys::MaxTargetLevel + 1)));
    EXPECT_FALSE(Gameplay().Contains("NONE_1"));
    EXPECT_FALSE(Gameplay().Contains("SLIME_0"));
}

TEST_F(BakedArtTest, EveryPictureButTheHoleShowsSomething) {
    for (const engine::Atlas* atlas : {&Gameplay(), &UI()}) {
        for (const engine::Sprite* sprite : atlas->Sprites()) {
            // Only the gameplay atlas may have an empty NONE; the interface has a picture of that
            // name too, and it must show something.
            if (atlas == &Gameplay() && sprite->GetName() == "NONE") {
                continue;
            }
            SCOPED_TRACE(atlas->GetName() + " " + sprite->GetName());
            const engine::Image pixels = PixelsOf(*sprite);
            // At least a small dot's worth of clearly visible pixels.
            EXPECT_GT(CountAlphaAtLeast(pixels, 200), 40);
        }
    }
}

TEST_F(BakedArtTest, CellTilesAreOpaqueAndTheHoleIsEmpty) {
    for (const GRID_TYPE type : EnumUtil::FromEnumToArray<GRID_TYPE>()) {
        const std::string_view name = EnumUtil::ToName(type);
        SCOPED_TRACE(std::string(name));
        const engine::Sprite* tile = Gameplay().Find(name);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Size(), glm::ivec2(kTileSize, kTileSize));
        const engine::Image pixels = PixelsOf(*tile);
        const int opaque = CountAlphaAtLeast(pixels, 255);
        // The hole may not have even a faint pixel, so the threshold is 1. Each other tile must
        // cover its whole square: 128 x 128 = 16384 opaque pixels, without gaps between
        // neighbouring cells.
        if (type == GRID_TYPE::NONE) {
            EXPECT_EQ(CountAlphaAtLeast(pixels, 1), 0);
        } else {
            EXPECT_EQ(opaque, pixels.Width() * pixels.Height());
        }
    }
}

// The exceptions go by name and apply to both atlases, so interface pictures that share a name
// with a tile are passed over as well.
TEST_F(BakedArtTest, PicturesOtherThanTilesAndBackdropHaveClearCorners) {
    std::vector<std::string> filled;
    for (const std::string_view name : EnumUtil::FromEnumToStringArray<GRID_TYPE>()) {
        filled.emplace_back(name);
    }
    filled.emplace_back("Backdrop");
    for (const engine::Atlas* atlas : {&Gameplay(), &UI()}) {
        for (const engine::Sprite* sprite : atlas->Sprites()) {
            const std::string& key = sprite->GetName();
            if (std::find(filled.begin(), filled.end(), key) != filled.end()) {
                continue;
            }
            SCOPED_TRACE(atlas->GetName() + " " + key);
            const engine::Image pixels = PixelsOf(*sprite);
            const int right = pixels.Width() - 1;
            // Rows count from the top, so the last row is the bottom edge.
            const int bottom = pixels.Height() - 1;
            EXPECT_EQ(pixels.GetPixel(0, bottom).A, 0);
            EXPECT_EQ(pixels.GetPixel(right, bottom).A, 0);
            if (key != "TopBar") {  // the bar hangs from the top edge of the screen
                EXPECT_EQ(pixels.GetPixel(0, 0).A, 0);
                EXPECT_EQ(pixels.GetPixel(right, 0).A, 0);
            }
        }
    }
}

TEST_F(BakedArtTest, NoTwoKeysOfAnAtlasShareAPicture) {
    for (const engine::Atlas* atlas : {&Gameplay(), &UI()}) {
        // A new map for each atlas: the same picture may appear once in both, but not twice in
        // one.
        std::map<std::string, std::string> keyByPixels;
        for (const engine::Sprite* sprite : atlas->Sprites()) {
            const engine::Image pixels = PixelsOf(*sprite);
            std::string bytes(pixels.Bytes().begin(), pixels.Bytes().end());
            // The size is added to the bytes because shape is not part of them. A plain picture of
            // 256 x 64 and one of 128 x 128 have the same 16384 pixels and would otherwise look
            // equal.
            bytes += std::to_string(pixels.Width()) + "x" + std::to_string(pixels.Height());
            // An insertion that fails leaves the earlier entry in place, so the message can name
            // both keys.
            const auto [it, fresh] = keyByPixels.emplace(std::move(bytes), sprite->GetName());
            EXPECT_TRUE(fresh) << atlas->GetName() << ": " << sprite->GetName()
                               << " looks exactly like " << it->second;
        }
    }
}

TEST_F(BakedArtTest, SlimeTypesWearTheirOwnColours) {
    // Which channels dominate the body colour of each type.
    struct Case {
        MONSTER_TYPE Type;
        std::function<bool(const MeanColor&)> Looks;
        const char* Description;
    };
    // The margins ask for a clear lead and not just the highest channel. A mean of (40, 180, 60)
    // is green, as 180 is more than 40 + 30 and 60 + 30. Yellow needs red and green both well
    // above blue, and purple needs red and blue both above green.
    const Case cases[] = {
        {MONSTER_TYPE::SLIME, [](const MeanColor& c) { return c.G > c.R + 30 && c.G > c.B + 30; },
         "green"},
        {MONSTER_TYPE::SLIME_TYPE2, [](const MeanColor& c) { return c.B > c.R + 30 && c.B > c.G; },
         "blue"},
        {MONSTER_TYPE::SLIME_TYPE3,
         [](const MeanColor& c) { return c.R > c.G + 50 && c.R > c.B + 50; }, "red"},
        {MONSTER_TYPE::SLIME_TYPE4,
         [](const MeanColor& c) { return c.R > c.B + 60 && c.G > c.B + 40; }, "yellow"},
        {MONSTER_TYPE::SLIME_TYPE5,
         [](const MeanColor& c) { return c.R > c.G + 20 && c.B > c.G + 20; }, "purple"},
    };
    for (const Case& row : cases) {
        // The colour has to hold at each level, so that a grown slime can still be recognised as
        // its type.
        for (int level = 1; level <= ArtKeys::MaxMonsterLevel; ++level) {
            const std::string key = ArtKeys::LevelKey(EnumUtil::ToName(row.Type), level);
            SCOPED_TRACE(key + " should look " + row.Description);
            const engine::Sprite* slime = Gameplay().Find(key);
            ASSERT_NE(slime, nullptr);
            const MeanColor mean = MeanOfOpaque(PixelsOf(*slime));
            EXPECT_TRUE(row.Looks(mean))
                << "mean colour " << mean.R << ", " << mean.G << ", " << mean.B;
        }
    }
}

TEST_F(BakedArtTest, SlimesGrowWithTheirLevel) {
    for (const std::string_view name : EnumUtil::FromEnumToStringArray<MONSTER_TYPE>()) {
        // Starts again for each type, as widths are compared only within one. The first level is
        // compared with 0, so a picture without opaque pixels fails as well.
        int previous = 0;
        for (const std::string& key : LevelKeys(name, ArtKeys::MaxMonsterLevel)) {
            SCOPED_TRACE(key);
            const engine::Sprite* slime = Gameplay().Find(key);
            ASSERT_NE(slime, nullptr);
            const int width = OpaqueWidth(PixelsOf(*slime));
            // Strictly wider: two levels of equal width would not be told apart by size.
            EXPECT_GT(width, previous);
            previous = width;
        }
    }
}

TEST_F(BakedArtTest, StandingPiecesPivotWhereTheyMeetTheGround) {
    for (const std::string& key : StandingPieceKeys()) {
        SCOPED_TRACE(key);
        const engine::Sprite* piece = Gameplay().Find(key);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetPivot(), ArtKeys::GroundPivot);
        // The pivot is measured from the bottom; rows count from the top.
        const float pivotRow =
            static_cast<float>(piece->Size().y) * (1.0f - ArtKeys::GroundPivot.y);
        // A pivot height of 0.25 on a picture 128 high would, for example, put the ground at row
        // 128 x 0.75 = 96. The lowest opaque row may lie up to 8 pixels above or below the ground
        // row. An empty picture gives -1.
        const auto lowest = static_cast<float>(LowestOpaqueRow(PixelsOf(*piece)));
        EXPECT_NEAR(lowest, pivotRow, 8.0f);
    }
}

TEST_F(BakedArtTest, EffectsAndInterfacePicturesPivotOnTheirCentre) {
    for (const char* key : {"Droplets", "SummonCircle", "VFXSlime", "VFXLevelUp", "VFXMagicAura",
                            "Particle", "HintGlow"}) {
        SCOPED_TRACE(key);
        const engine::Sprite* effect = Gameplay().Find(key);
        ASSERT_NE(effect, nullptr);
        // One half is exact in floating point, so the pivots can be compared without a tolerance.
        EXPECT_EQ(effect->GetPivot(), glm::vec2(0.5f, 0.5f));
    }
    const engine::Sprite* button = UI().Find("ButtonGreen");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetPivot(), glm::vec2(0.5f, 0.5f));
}

TEST_F(BakedArtTest, PicturesHaveTheirStatedSizes) {
    // Each row names its atlas, because some keys exist in both with different pictures.
    struct Case {
        const engine::Atlas* Atlas;
        const char* Key;
        glm::ivec2 Size;
    };
    // One or more examples of each kind of picture, with width before height.
    const Case cases[] = {
        {&Gameplay(), "SLIME_TYPE3_2", {kPieceSize, kPieceSize}},
        {&Gameplay(), "Well", {kPieceSize, kPieceSize}},
        {&Gameplay(), "Droplets", {64, 64}},
        {&UI(), "ROCK", {kIconSize, kIconSize}},
        {&UI(), "Star3", {kIconSize, kIconSize}},
        {&UI(), "ButtonBlue", {256, 96}},
        {&UI(), "ButtonGrey", {256, 96}},
        {&UI(), "Panel", {256, 256}},
        {&UI(), "Backdrop", {64, 256}},
        {&UI(), "Trophy", {256, 256}},
        {&UI(), "NumberPlate", {128, 64}},
        {&UI(), "RatingStar", {128, 128}},
        {&UI(), "RatingStarEmpty", {128, 128}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Key);
        const engine::Sprite* sprite = row.Atlas->Find(row.Key);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Size(), row.Size);
    }
}

TEST_F(BakedArtTest, BackdropIsAnOpaqueTopToBottomGradient) {
    const engine::Sprite* backdrop = UI().Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    const engine::Image pixels = PixelsOf(*backdrop);
    // Behind the whole screen there is nothing else to show through, so no pixel may be even
    // partly clear.
    EXPECT_EQ(CountAlphaAtLeast(pixels, 255), pixels.Width() * pixels.Height());
    // Every row is one colour, and the top differs from the bottom.
    for (int y = 0; y < pixels.Height(); ++y) {
        // Comparing both ends of a row shows any colour that slopes sideways. The assertion ends
        // the test at the first bad row, which keeps one mistake from filling the output with up
        // to 256 failures.
        ASSERT_EQ(pixels.GetPixel(0, y), pixels.GetPixel(pixels.Width() - 1, y)) << "row " << y;
    }
    EXPECT_NE(pixels.GetPixel(0, 0), pixels.GetPixel(0, pixels.Height() - 1));
}

// Each lookup of an absent key returns null, but the warning is logged only for the first. A key
// that is missing while the game runs would otherwise repeat its line at every lookup.
TEST_F(BakedArtTest, MissingKeyFindsNothingAndWarnsOnce) {
    EXPECT_EQ(Gameplay().Find("SLIME_TYPE9_1"), nullptr);
    EXPECT_EQ(Gameplay().Find("SLIME_TYPE9_1"), nullptr);
    EXPECT_EQ(
        m_Log.Count(engine::LogLevel::WARNING, "Sprite not found: SLIME_TYPE9_1 in SourceGameplay"),
        1);
}

TEST_F(BakedArtTest, EachLoadHasItsOwnTexturesWithTheSamePixels) {
    // A second load of the same files, as another world in the same process would make it.
    std::unique_ptr<engine::Atlas> other = LoadBaked(ArtKeys::GameplayAtlasName);
    const engine::Sprite* mine = Gameplay().Find("WET");
    const engine::Sprite* theirs = other->Find("WET");
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    // Different textures with equal bytes show that the pixels were read again and not shared.
    EXPECT_NE(mine->GetTexture(), theirs->GetTexture());
    EXPECT_EQ(PixelsOf(*mine).Bytes(), PixelsOf(*theirs).Bytes());

    // Frees the second atlas and with it the sprite behind theirs, which must not be used from
    // here on. The sprite of the first atlas has to keep its texture.
    other.reset();
    ASSERT_NE(mine->GetTexture(), nullptr);
    // WET is a full tile, so all 16384 pixels must still be there and opaque.
    EXPECT_EQ(CountAlphaAtLeast(PixelsOf(*mine), 255), kTileSize * kTileSize);
}

TEST_F(BakedArtTest, AtlasesHoldExactlyTheListedPicturesAndBuildSilently) {
    // Listed and counted: nothing refused while packing, nothing unexpected added.
    const std::vector<std::string> gameplay = GameplayKeys();
    std::vector<std::string> ui = UIKeys();
    // Removing repeats works only on neighbours, so the list is sorted first; this drops the
    // second NONE.
    std::sort(ui.begin(), ui.end());
    ui.erase(std::unique(ui.begin(), ui.end()), ui.end());
    // Together with the tests that find every listed key, an equal count means that there is no
    // sprite outside the list.
    EXPECT_EQ(Gameplay().SpriteCount(), gameplay.size());
    EXPECT_EQ(UI().SpriteCount(), ui.size());
    EXPECT_TRUE(m_Log.Entries().empty());
}

// Baked files that are missing or damaged: one error line naming the file, and an atlas of
// that name without the pictures it could not read.
TEST(BakedArtFilesTest, AMissingOrBrokenFileIsNamedOnceAndItsPicturesAreLeftOut) {
    namespace fs = std::filesystem;
    // The real index is copied for the page rows, so the index itself is valid and only the page
    // it names is at fault.
    const fs::path realIndex = BakedArt::IndexPath(SLIMEWELL_DATA_DIR, ArtKeys::UIAtlasName);
    struct Case {
        const char* Name;
        // Receives the empty baked directory of a new scratch root and puts it into the state the
        // row describes. The first row leaves it empty.
        std::function<void(const fs::path& baked)> Damage;
        std::string NamedFile;  // below the scratch root
        const char* Says;
    };
    const Case cases[] = {
        {"no index", [](const fs::path&) {}, "baked/SourceUI.json", "Art index missing: "},
        {"index not JSON",
         [](const fs::path& baked) { std::ofstream(baked / "SourceUI.json") << "{\"atlas\": "; },
         "baked/SourceUI.json", "Art index broken: "},
        {"page missing",
         [&realIndex](const fs::path& baked) { fs::copy_file(realIndex, baked / "SourceUI.json"); },
         "baked/SourceUI-0.png", "Art page unreadable: "},
        {"page damaged",
         [&realIndex](const fs::path& baked) {
             fs::copy_file(realIndex, baked / "SourceUI.json");
             std::ofstream(baked / "SourceUI-0.png") << "not a picture";
         },
         "baked/SourceUI-0.png", "Art page unreadable: "},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        // A new directory for each row, so no file of an earlier row can hide or cause an error.
        ScratchDirectory root;
        fs::create_directories(root.Path() / "baked");
        row.Damage(root.Path() / "baked");
        // The capture is created for each row too, so the count below covers a single load.
        engine::LogCapture log;

        const std::unique_ptr<engine::Atlas> atlas = LoadBaked(ArtKeys::UIAtlasName, root.Path());

        const std::string expected = row.Says + (root.Path() / row.NamedFile).string();
        // Exactly one line, even though many pictures are left out because of the one file. The
        // test stops here otherwise, as the next lines read entry 0.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].Level, engine::LogLevel::ERROR);
        // Only the beginning has to match; the message may go on with details after the file name.
        EXPECT_EQ(log.Entries()[0].Message.rfind(expected, 0), 0u) << log.Entries()[0].Message;
        // A failed load still returns an atlas and not null, so callers can ask it for sprites as
        // usual.
        EXPECT_EQ(atlas->GetName(), "SourceUI");
        EXPECT_EQ(atlas->SpriteCount(), 0u);
        // Asked last, because looking for an absent key logs a warning of its own and would upset
        // the count of log entries.
        EXPECT_EQ(atlas->Find("Coin"), nullptr);
    }
}

// A file repaired on disk is read again by the next world.
TEST(BakedArtFilesTest, ArtReadAgainOnceTheFilesAreThere) {
    namespace fs = std::filesystem;
    ScratchDirectory root;
    engine::LogCapture log;
    // The scratch directory is still empty, so the first load finds no pictures. The atlas is
    // dropped at once, and the failure must not be remembered for this path.
    EXPECT_EQ(LoadBaked(ArtKeys::UIAtlasName, root.Path())->SpriteCount(), 0u);

    const fs::path baked = root.Path() / "baked";
    fs::create_directories(baked);
    // Copies the index and its pages together under their own names, since the index refers to the
    // pages by file name.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(SLIMEWELL_DATA_DIR) / "baked")) {
        fs::copy_file(entry.path(), baked / entry.path().filename());
    }
    const std::unique_ptr<engine::Atlas> atlas = LoadBaked(ArtKeys::UIAtlasName, root.Path());

    // The same path that gave nothing before now has the picture, so the files were really read a
    // second time.
    EXPECT_NE(atlas->Find("Coin"), nullptr);
}

}  // namespace
