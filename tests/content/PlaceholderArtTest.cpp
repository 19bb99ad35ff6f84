/*
 * Builds the placeholder atlases and checks them from the outside: which keys exist, how large the
 * pictures are, where they pivot and what their pixels look like. Key builders spell out the names
 * expected in each atlas, and pixel helpers copy a sprite off its page and measure opacity, colour
 * and extent. The fixture makes a fresh pair of atlases for each test while capturing the log, and
 * the tests combine these parts. The last test compares the same key lists with the sprite counts,
 * so a picture added to or dropped from an atlas needs a matching change in the lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/PlaceholderArt.h"
#include "engine/Atlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "flow/GameEnums.h"
#include "foundation/EnumUtil.h"

namespace {

// The pixels of one sprite, copied out of its atlas page.
engine::Image PixelsOf(const engine::Sprite& sprite) {
    // The rect is the sprite's place on the page, so reads are shifted by its corner: pixel (0, 0)
    // of the copy comes from (rect.X, rect.Y).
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

// Counts the pixels whose alpha reaches the threshold. The tests pass 255 for fully opaque, 1 for
// anything not completely clear and 200 for clearly visible.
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
            // Soft edge pixels are left out, so the mean describes the solid body of the picture.
            // Since each counted pixel has alpha 255, they all weigh the same.
            if (c.A == 255) {
                mean.R += c.R;
                mean.G += c.G;
                mean.B += c.B;
                ++count;
            }
        }
    }
    // With no opaque pixel the mean stays at zero, which reads as black, instead of becoming NaN
    // from 0.0 / 0.
    if (count > 0) {
        mean.R /= count;
        mean.G /= count;
        mean.B /= count;
    }
    return mean;
}

// Columns from the leftmost to the rightmost fully opaque pixel.
int OpaqueWidth(const engine::Image& image) {
    // Both bounds start outside the image, left past the last column and right before the first,
    // so the first opaque pixel found replaces both.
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
    // Both end columns count: opaque pixels from column 3 to column 10 give 8. Without any opaque
    // pixel the result is minus the image width, which fails the growth check instead of passing
    // as a size.
    return right - left + 1;
}

// The lowest row (from the top) holding a fully opaque pixel; -1 for none.
int LowestOpaqueRow(const engine::Image& image) {
    // Scans upwards from the bottom row, so the first opaque pixel met is already on the lowest
    // row.
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.GetPixel(x, y).A == 255) {
                return y;
            }
        }
    }
    return -1;
}

// Gives name_1 up to name_maxLevel in rising order; ROCK with a maximum of 2 gives ROCK_1 and
// ROCK_2. The growth test relies on that order. The text is put together here rather than by
// PlaceholderArt::LevelKey, so the expected names do not follow a change made there.
std::vector<std::string> LevelKeys(std::string_view name, int maxLevel) {
    std::vector<std::string> keys;
    for (int level = 1; level <= maxLevel; ++level) {
        keys.push_back(std::string(name) + "_" + std::to_string(level));
    }
    return keys;
}

// Keys of the pictures that stand on the ground: the well, the bin, and each monster and target at
// each of its levels. The pivot test walks this list, and the gameplay key list includes it.
std::vector<std::string> StandingPieceKeys() {
    std::vector<std::string> keys = {"Well", "Bin"};
    for (const std::string_view name : EnumUtil::FromEnumToStringArray<MONSTER_TYPE>()) {
        for (const std::string& key : LevelKeys(name, PlaceholderArt::MaxMonsterLevel)) {
            keys.push_back(key);
        }
    }
    for (const TARGET_TYPE type : EnumUtil::FromEnumToArray<TARGET_TYPE>()) {
        // NONE has no levelled pictures; a test below checks that NONE_1 is absent.
        if (type != TARGET_TYPE::NONE) {
            for (const std::string& key :
                 LevelKeys(EnumUtil::ToName(type), PlaceholderArt::MaxTargetLevel)) {
                keys.push_back(key);
            }
        }
    }
    return keys;
}

// The full expected content of the gameplay atlas. Its size is compared directly with the sprite
// count, without removing duplicates, so a key must not be listed twice.
std::vector<std::string> GameplayKeys() {
    std::vector<std::string> keys;
    for (const std::string_view name : EnumUtil::FromEnumToStringArray<GRID_TYPE>()) {
        keys.emplace_back(name);
    }
    for (const std::string& key : StandingPieceKeys()) {
        keys.push_back(key);
    }
    for (const char* effect :
         {"Droplets", "SummonCircle", "VFXSlime", "VFXLevelUp", "VFXMagicAura", "Particle"}) {
        keys.emplace_back(effect);
    }
    return keys;
}

// The expected content of the interface atlas. Unlike the gameplay list it may name a key more
// than once, so the exact-count test removes duplicates before comparing sizes.
std::vector<std::string> UIKeys() {
    std::vector<std::string> keys;
    for (const std::string_view name : EnumUtil::FromEnumToStringArray<TARGET_TYPE>()) {
        keys.emplace_back(name);
    }
    for (const std::string_view name : EnumUtil::FromEnumToStringArray<GRID_TYPE>()) {
        keys.emplace_back(name);  // NONE is shared with the target types
    }
    for (int level = 1; level <= 5; ++level) {
        keys.push_back("Star" + std::to_string(level));
    }
    for (const char* chrome :
         {"Button",     "ButtonGreen", "ButtonRed",    "ButtonBlue", "Panel",
          "PanelDark",  "TopBar",      "Coin",         "Heart",      "Hand",
          "FocusFrame", "ComboMark",   "ComboMarkLit", "IconHome",   "IconFlag",
          "IconClose",  "IconPlus",    "IconAd",       "Backdrop",   "Logo"}) {
        keys.emplace_back(chrome);
    }
    return keys;
}

// Members are initialised in the order they are declared, so the log capture is already running
// when the atlases are built. Swapping the two would let messages from the build go unseen by the
// test that expects a silent log.
class PlaceholderArtTest : public ::testing::Test {
protected:
    engine::LogCapture m_Log;
    PlaceholderArt::Atlases m_Atlases = PlaceholderArt::BuildAtlases();

    [[nodiscard]] const engine::Atlas& Gameplay() const { return *m_Atlases.SourceGameplay; }
    [[nodiscard]] const engine::Atlas& UI() const { return *m_Atlases.SourceUI; }
};

// The missing-key test expects the gameplay name again inside its warning text, so renaming the
// atlas affects both.
TEST_F(PlaceholderArtTest, AtlasesCarryTheirNames) {
    EXPECT_EQ(Gameplay().GetName(), "SourceGameplay");
    EXPECT_EQ(UI().GetName(), "SourceUI");
}

// Checks only that the expected keys are present. Unexpected extra pictures show up in the
// exact-count test at the end.
TEST_F(PlaceholderArtTest, GameplayAtlasHoldsEveryKeyTheBoardLooksUp) {
    for (const std::string& key : GameplayKeys()) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(Gameplay().Contains(key));
    }
}

TEST_F(PlaceholderArtTest, UIAtlasHoldsEveryKeyTheScreensLookUp) {
    for (const std::string& key : UIKeys()) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(UI().Contains(key));
    }
}

// Probes just outside the valid range on both sides: levels run from 1 to the maximum, so level 0
// and the maximum plus one must both be missing.
TEST_F(PlaceholderArtTest, LevelsBeyondTheLastHaveNoPicture) {
    EXPECT_FALSE(
        Gameplay().Contains("SLIME_" + std::to_string(PlaceholderArt::MaxMonsterLevel + 1)));
    EXPECT_FALSE(Gameplay().Contains("ROCK_" + std::to_string(PlaceholderArt::MaxTargetLevel + 1)));
    EXPECT_FALSE(Gameplay().Contains("NONE_1"));
    EXPECT_FALSE(Gameplay().Contains("SLIME_0"));
}

TEST_F(PlaceholderArtTest, EveryPictureButTheHoleShowsSomething) {
    for (const engine::Atlas* atlas : {&Gameplay(), &UI()}) {
        for (const engine::Sprite* sprite : atlas->Sprites()) {
            // The exemption covers only the gameplay atlas. The interface atlas has its own NONE
            // picture, and that one must show something.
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

// Goes through the cell types by enum, so a newly added type is checked without editing this test:
// it needs a tile of the stated size with no clear pixel. NONE is the opposite case, where even an
// alpha of 1 fails.
TEST_F(PlaceholderArtTest, CellTilesAreOpaqueAndTheHoleIsEmpty) {
    for (const GRID_TYPE type : EnumUtil::FromEnumToArray<GRID_TYPE>()) {
        const std::string_view name = EnumUtil::ToName(type);
        SCOPED_TRACE(std::string(name));
        const engine::Sprite* tile = Gameplay().Find(name);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Size(), glm::ivec2(PlaceholderArt::TileSize, PlaceholderArt::TileSize));
        const engine::Image pixels = PixelsOf(*tile);
        const int opaque = CountAlphaAtLeast(pixels, 255);
        if (type == GRID_TYPE::NONE) {
            EXPECT_EQ(CountAlphaAtLeast(pixels, 1), 0);
        } else {
            EXPECT_EQ(opaque, pixels.Width() * pixels.Height());
        }
    }
}

TEST_F(PlaceholderArtTest, PicturesOtherThanTilesAndBackdropHaveClearCorners) {
    // This list is applied to both atlases, so interface pictures named after a cell type are
    // skipped as well, NONE among them.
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

TEST_F(PlaceholderArtTest, NoTwoKeysOfAnAtlasShareAPicture) {
    for (const engine::Atlas* atlas : {&Gameplay(), &UI()}) {
        std::map<std::string, std::string> keyByPixels;
        for (const engine::Sprite* sprite : atlas->Sprites()) {
            const engine::Image pixels = PixelsOf(*sprite);
            std::string bytes(pixels.Bytes().begin(), pixels.Bytes().end());
            // The size is part of the key because raw bytes do not tell shapes apart: a blank 2x8
            // picture and a blank 4x4 one hold the same bytes.
            bytes += std::to_string(pixels.Width()) + "x" + std::to_string(pixels.Height());
            // emplace leaves an existing entry alone, so on a clash the iterator points at the
            // earlier sprite and the message can name both.
            const auto [it, fresh] = keyByPixels.emplace(std::move(bytes), sprite->GetName());
            EXPECT_TRUE(fresh) << atlas->GetName() << ": " << sprite->GetName()
                               << " looks exactly like " << it->second;
        }
    }
}

TEST_F(PlaceholderArtTest, SlimeTypesWearTheirOwnColours) {
    // Which channels dominate the body colour of each type.
    struct Case {
        MONSTER_TYPE Type;
        std::function<bool(const MeanColor&)> Looks;
        const char* Description;
    };
    // The margins are on the 0 to 255 channel scale. A mean of (60, 180, 80) passes as green,
    // since 180 exceeds both 60 + 30 and 80 + 30. Blue needs a margin over red but only has to be
    // above green, and yellow compares red and green with blue, not with each other.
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
        for (int level = 1; level <= PlaceholderArt::MaxMonsterLevel; ++level) {
            const std::string key = PlaceholderArt::LevelKey(EnumUtil::ToName(row.Type), level);
            SCOPED_TRACE(key + " should look " + row.Description);
            const engine::Sprite* slime = Gameplay().Find(key);
            ASSERT_NE(slime, nullptr);
            const MeanColor mean = MeanOfOpaque(PixelsOf(*slime));
            EXPECT_TRUE(row.Looks(mean))
                << "mean colour " << mean.R << ", " << mean.G << ", " << mean.B;
        }
    }
}

TEST_F(PlaceholderArtTest, SlimesGrowWithTheirLevel) {
    for (const std::string_view name : EnumUtil::FromEnumToStringArray<MONSTER_TYPE>()) {
        // Restarts for each type, so sizes are compared only between levels of the same type, and
        // level 1 just has to have some opaque width.
        int previous = 0;
        for (const std::string& key : LevelKeys(name, PlaceholderArt::MaxMonsterLevel)) {
            SCOPED_TRACE(key);
            const engine::Sprite* slime = Gameplay().Find(key);
            ASSERT_NE(slime, nullptr);
            const int width = OpaqueWidth(PixelsOf(*slime));
            // Strictly wider: two neighbouring levels of equal width fail.
            EXPECT_GT(width, previous);
            previous = width;
        }
    }
}

TEST_F(PlaceholderArtTest, StandingPiecesPivotWhereTheyMeetTheGround) {
    for (const std::string& key : StandingPieceKeys()) {
        SCOPED_TRACE(key);
        const engine::Sprite* piece = Gameplay().Find(key);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetPivot(), PlaceholderArt::GroundPivot);
        // The pivot is measured from the bottom; rows count from the top.
        const float pivotRow =
            static_cast<float>(piece->Size().y) * (1.0f - PlaceholderArt::GroundPivot.y);
        const auto lowest = static_cast<float>(LowestOpaqueRow(PixelsOf(*piece)));
        // The lowest solid row may lie up to 8 rows above or below the pivot, which leaves room
        // for differently shaped bases.
        EXPECT_NEAR(lowest, pivotRow, 8.0f);
    }
}

TEST_F(PlaceholderArtTest, EffectsAndInterfacePicturesPivotOnTheirCentre) {
    for (const char* key :
         {"Droplets", "SummonCircle", "VFXSlime", "VFXLevelUp", "VFXMagicAura", "Particle"}) {
        SCOPED_TRACE(key);
        const engine::Sprite* effect = Gameplay().Find(key);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetPivot(), glm::vec2(0.5f, 0.5f));
    }
    const engine::Sprite* button = UI().Find("ButtonGreen");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetPivot(), glm::vec2(0.5f, 0.5f));
}

TEST_F(PlaceholderArtTest, PicturesHaveTheirStatedSizes) {
    struct Case {
        const engine::Atlas* Atlas;
        const char* Key;
        glm::ivec2 Size;
    };
    // Samples from each size group rather than a full list; cell tiles have their size checked in
    // their own test.
    const Case cases[] = {
        {&Gameplay(), "SLIME_TYPE3_2", {PlaceholderArt::PieceSize, PlaceholderArt::PieceSize}},
        {&Gameplay(), "Well", {PlaceholderArt::PieceSize, PlaceholderArt::PieceSize}},
        {&UI(), "ROCK", {PlaceholderArt::IconSize, PlaceholderArt::IconSize}},
        {&UI(), "Star3", {PlaceholderArt::IconSize, PlaceholderArt::IconSize}},
        {&UI(), "ButtonBlue", {PlaceholderArt::ButtonWidth, PlaceholderArt::ButtonHeight}},
        {&UI(), "Panel", {PlaceholderArt::PanelSize, PlaceholderArt::PanelSize}},
        {&UI(), "Backdrop", {PlaceholderArt::BackdropWidth, PlaceholderArt::BackdropHeight}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Key);
        const engine::Sprite* sprite = row.Atlas->Find(row.Key);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Size(), row.Size);
    }
}

TEST_F(PlaceholderArtTest, BackdropIsAnOpaqueTopToBottomGradient) {
    const engine::Sprite* backdrop = UI().Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    const engine::Image pixels = PixelsOf(*backdrop);
    EXPECT_EQ(CountAlphaAtLeast(pixels, 255), pixels.Width() * pixels.Height());
    // Every row is one colour, and the top differs from the bottom.
    for (int y = 0; y < pixels.Height(); ++y) {
        // Stops at the first bad row, so a wrong picture gives one message instead of one for each
        // row.
        ASSERT_EQ(pixels.GetPixel(0, y), pixels.GetPixel(pixels.Width() - 1, y)) << "row " << y;
    }
    EXPECT_NE(pixels.GetPixel(0, 0), pixels.GetPixel(0, pixels.Height() - 1));
}

// Looks the same missing key up twice on purpose. Both calls must return null, but only one
// warning may be logged, so the count of 1 fails if repeated misses are reported again.
TEST_F(PlaceholderArtTest, MissingKeyFindsNothingAndWarnsOnce) {
    EXPECT_EQ(Gameplay().Find("SLIME_TYPE9_1"), nullptr);
    EXPECT_EQ(Gameplay().Find("SLIME_TYPE9_1"), nullptr);
    EXPECT_EQ(
        m_Log.Count(engine::LogLevel::WARNING, "Sprite not found: SLIME_TYPE9_1 in SourceGameplay"),
        1);
}

TEST_F(PlaceholderArtTest, EachBuildHasItsOwnTexturesWithTheSamePixels) {
    PlaceholderArt::Atlases other = PlaceholderArt::BuildAtlases();
    const engine::Sprite* mine = Gameplay().Find("WET");
    const engine::Sprite* theirs = other.SourceGameplay->Find("WET");
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    // The texture objects must differ while the pixels match, so builds share no texture and
    // painting gives the same result each time.
    EXPECT_NE(mine->GetTexture(), theirs->GetTexture());
    EXPECT_EQ(PixelsOf(*mine).Bytes(), PixelsOf(*theirs).Bytes());

    // Drops the second build's atlases. The first build's sprite must still reach its texture and
    // read back a fully opaque tile; the pointer into the second build is not used past this
    // point.
    other = {};
    ASSERT_NE(mine->GetTexture(), nullptr);
    EXPECT_EQ(CountAlphaAtLeast(PixelsOf(*mine), 255),
              PlaceholderArt::TileSize * PlaceholderArt::TileSize);
}

TEST_F(PlaceholderArtTest, AtlasesHoldExactlyTheListedPicturesAndBuildSilently) {
    // Listed and counted: nothing refused while packing, nothing unexpected added.
    const std::vector<std::string> gameplay = GameplayKeys();
    std::vector<std::string> ui = UIKeys();
    // unique removes only neighbouring repeats, so the list has to be sorted first. Without this
    // step NONE, named by both the target and the cell types, would be counted twice against a
    // single sprite.
    std::sort(ui.begin(), ui.end());
    ui.erase(std::unique(ui.begin(), ui.end()), ui.end());
    EXPECT_EQ(Gameplay().SpriteCount(), gameplay.size());
    EXPECT_EQ(UI().SpriteCount(), ui.size());
    // Holds only while this test itself does nothing that logs, such as calling Find with a
    // missing key.
    EXPECT_TRUE(m_Log.Entries().empty());
}

}  // namespace
