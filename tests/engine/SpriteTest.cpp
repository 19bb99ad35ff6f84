/*
 * Checks how a sprite turns a pixel rectangle on a texture page into UV corners, how an atlas
 * stores sprites and looks them up by key, and how the atlas builder packs pictures into pages.
 * The sprite tests use small hand-made textures, while the atlas tests share a fixture whose log
 * capture counts the warnings for refused or missing sprites. The builder tests run from Add
 * through Build to a finished atlas, then compare its rectangles with the pixels in its pages.
 * That works because Swatch gives each picture a colour made from its number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Atlas.h"
#include "engine/AtlasBuilder.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

namespace {

// Compares with a tolerance because UVs come from divisions such as 1/102, which a float cannot
// hold exactly.
void ExpectVec2Near(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
}

// V grows downwards from the top row, so the two bottom corners carry the larger v. Swapping the
// order would flip or mirror pictures for code that reads corners by index.
TEST(SpriteTest, CornersListBottomLeftBottomRightTopLeftTopRight) {
    engine::Texture page("page", engine::Image(128, 64));
    const engine::Sprite sprite("WET", &page, {16, 8, 64, 32});
    // u0 = 16/128, u1 = 80/128; v0 = 8/64 (top row), v1 = 40/64.
    const glm::vec2 expected[4] = {
        {0.125f, 0.625f}, {0.625f, 0.625f}, {0.125f, 0.125f}, {0.625f, 0.125f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectVec2Near(sprite.Uv(i), expected[i]);
        ExpectVec2Near(sprite.Uvs()[static_cast<std::size_t>(i)], expected[i]);
    }
    ExpectVec2Near(sprite.UvMin(), {0.125f, 0.125f});
    ExpectVec2Near(sprite.UvMax(), {0.625f, 0.625f});
    ExpectVec2Near(sprite.UvSize(), {0.5f, 0.5f});
    // What the cell code derives: offset = third corner, scale = second minus third.
    ExpectVec2Near(sprite.Uv(2), sprite.UvMin());
    // Worked through: (0.625, 0.625) minus (0.125, 0.125) gives (0.5, 0.5), the 64 x 32 rectangle
    // as a share of the 128 x 64 page.
    ExpectVec2Near(sprite.Uv(1) - sprite.Uv(2), sprite.UvSize());
    EXPECT_EQ(sprite.Size(), glm::ivec2(64, 32));
    // No pivot was passed, so this is the default, the centre.
    EXPECT_EQ(sprite.GetPivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite.GetTexture(), &page);
    EXPECT_EQ(sprite.GetName(), "WET");
}

TEST(SpriteTest, CornerIndexOutOfRangeGivesZero) {
    engine::Texture page("page", engine::Image(8, 8));
    // The real corners lie at 2/8 and 6/8, so a zero below cannot be mistaken for one of them.
    const engine::Sprite sprite("s", &page, {2, 2, 4, 4});
    EXPECT_EQ(sprite.Uv(-1), glm::vec2(0.0f));
    EXPECT_EQ(sprite.Uv(4), glm::vec2(0.0f));
}

TEST(SpriteTest, WholeTextureSpriteCoversZeroToOne) {
    engine::Texture texture("label", engine::Image(30, 10));
    // No rectangle or name is given: the sprite spans the whole texture and takes over the
    // texture's name.
    const auto sprite = engine::Sprite::FromTexture(&texture, {0.5f, 0.0f});
    ExpectVec2Near(sprite->UvMin(), {0.0f, 0.0f});
    ExpectVec2Near(sprite->UvMax(), {1.0f, 1.0f});
    EXPECT_EQ(sprite->GetPivot(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(sprite->GetName(), "label");
}

TEST(SpriteTest, PageGoneReadsAsNoTexture) {
    auto page = std::make_unique<engine::Texture>("page", engine::Image(8, 8));
    const engine::Sprite sprite("s", page.get(), {0, 0, 8, 8});
    // The sprite outlives its page here. It must notice that and answer null instead of handing
    // out a dangling pointer.
    page.reset();
    EXPECT_EQ(sprite.GetTexture(), nullptr);
}

class AtlasTest : public ::testing::Test {
protected:
    AtlasTest() {
        atlas.AddPage(engine::Image(64, 64));
        atlas.AddSprite("NORMAL", 0, {0, 0, 32, 32});
        atlas.AddSprite("WET", 0, {32, 0, 32, 32}, {0.5f, 0.0f});
    }
    // Declared before the atlas, so it is already listening when the constructor body adds the
    // page and sprites, and a warning from that setup would be counted too.
    engine::LogCapture capture;
    engine::Atlas atlas{"Gameplay"};
};

TEST_F(AtlasTest, FindReturnsTheSpriteOfTheKey) {
    const engine::Sprite* wet = atlas.Find("WET");
    ASSERT_NE(wet, nullptr);
    EXPECT_EQ(wet->GetName(), "WET");
    EXPECT_EQ(wet->GetRect(), (engine::PixelRect{32, 0, 32, 32}));
    EXPECT_EQ(wet->GetPivot(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(wet->GetTexture(), atlas.GetPage(0));
    // Pages are named after the atlas with their index behind a hash sign.
    EXPECT_EQ(atlas.GetPage(0)->GetName(), "Gameplay#0");
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::WARNING, ""), 0);
}

// Four failed lookups of two different keys leave two log entries. The repeated POISONED is silent
// even with a DRY lookup in between, so the atlas remembers more than the last missing key.
TEST_F(AtlasTest, MissingKeyWarnsOncePerKey) {
    EXPECT_EQ(atlas.Find("POISONED"), nullptr);
    EXPECT_EQ(atlas.Find("POISONED"), nullptr);
    EXPECT_EQ(atlas.Find("DRY"), nullptr);
    EXPECT_EQ(atlas.Find("POISONED"), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::WARNING, "Sprite not found: POISONED in Gameplay"),
              1);
    EXPECT_EQ(capture.Count(engine::LogLevel::WARNING, "Sprite not found: DRY in Gameplay"), 1);
    EXPECT_EQ(capture.Entries().size(), 2u);
    // Contains asks without complaining: the entry count is still 2 afterwards.
    EXPECT_FALSE(atlas.Contains("DRY"));
    EXPECT_TRUE(atlas.Contains("WET"));
    EXPECT_EQ(capture.Entries().size(), 2u);
}

// Each row breaks one rule on the 64 x 64 page. For instance, x 60 plus width 8 ends at 68, past
// the edge. The rectangle in the WET row is valid and free, so only the taken key can be the
// reason there.
TEST_F(AtlasTest, BadSpritesAreRefusedAndTheFirstOfAKeyStays) {
    struct Case {
        const char* Name;
        std::string Key;
        std::size_t Page;
        engine::PixelRect Rect;
    };
    const Case cases[] = {
        {"no such page", "A", 3, {0, 0, 8, 8}},   {"past the right edge", "B", 0, {60, 0, 8, 8}},
        {"above the top", "C", 0, {0, -1, 8, 8}}, {"empty", "D", 0, {0, 0, 0, 8}},
        {"key taken", "WET", 0, {0, 32, 32, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Emptied for each row, so the count of 1 below belongs to this refusal alone.
        capture.Clear();
        EXPECT_EQ(atlas.AddSprite(c.Key, c.Page, c.Rect), nullptr);
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::WARNING, "Sprite " + c.Key), 1);
    }
    EXPECT_EQ(atlas.SpriteCount(), 2u);
    EXPECT_EQ(atlas.Find("WET")->GetRect(), (engine::PixelRect{32, 0, 32, 32}));
}

// A picture filled with one colour that encodes its number.
engine::Image Swatch(int width, int height, int number) {
    // The number is split in base 256: red holds the low part, green the high part, so 300 becomes
    // red 44, green 1. Alpha 255 sets a picture apart from transparent padding.
    return engine::Image(width, height,
                         engine::Color32{static_cast<uint8_t>(number % 256),
                                         static_cast<uint8_t>(number / 256), 77, 255});
}

// True when the rectangles are closer than gap on both axes. With gap 1, a picture at x 1 of width
// 10 allows a neighbour from x 12 on, since 12 < 1 + 10 + 1 is false; x 11 would be too near if
// the rows also meet.
bool Overlap(const engine::PixelRect& a, const engine::PixelRect& b, int gap) {
    return a.X < b.X + b.Width + gap && b.X < a.X + a.Width + gap && a.Y < b.Y + b.Height + gap &&
           b.Y < a.Y + a.Height + gap;
}

TEST(AtlasBuilderTest, PacksEveryPictureInsideAPageApartFromTheOthers) {
    struct Case {
        const char* Name;
        int PageSize;
        int Padding;
        int Pictures;
        int MaxSide;
    };
    // The largest picture plus padding on both sides fits its page in each row, for example 40 + 2
    // * 3 = 46 on a page of 128. No oversized page can arise, so the page size below is a firm
    // limit.
    const Case cases[] = {
        {"a few on one page", 1024, 1, 8, 64},
        {"many across pages", 256, 1, 120, 70},
        {"wide padding", 128, 3, 40, 40},
        {"no padding", 64, 0, 50, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fixed seed, so a failing layout can be repeated.
        engine::Random random(99);
        engine::AtlasBuilder builder(c.PageSize, c.Padding);
        std::vector<glm::ivec2> sizes;
        for (int i = 0; i < c.Pictures; ++i) {
            const glm::ivec2 size(random.Range(1, c.MaxSide + 1), random.Range(1, c.MaxSide + 1));
            sizes.push_back(size);
            ASSERT_TRUE(builder.Add("p" + std::to_string(i), Swatch(size.x, size.y, i)));
        }
        const std::unique_ptr<engine::Atlas> atlas = builder.Build("Test");
        ASSERT_EQ(atlas->SpriteCount(), static_cast<std::size_t>(c.Pictures));
        // Build leaves the builder empty.
        EXPECT_EQ(builder.Count(), 0u);

        std::vector<const engine::Sprite*> sprites;
        for (int i = 0; i < c.Pictures; ++i) {
            SCOPED_TRACE("picture " + std::to_string(i));
            const engine::Sprite* sprite = atlas->Find("p" + std::to_string(i));
            ASSERT_NE(sprite, nullptr);
            const engine::Texture* page = sprite->GetTexture();
            ASSERT_NE(page, nullptr);
            EXPECT_LE(page->Width(), c.PageSize);
            EXPECT_LE(page->Height(), c.PageSize);
            const engine::PixelRect& r = sprite->GetRect();
            EXPECT_EQ(sprite->Size(), sizes[static_cast<std::size_t>(i)]);
            // Padding also separates pictures from the page's border, here on the left and top,
            // below on the right and bottom.
            EXPECT_GE(r.X, c.Padding);
            EXPECT_GE(r.Y, c.Padding);
            EXPECT_LE(r.X + r.Width + c.Padding, page->Width());
            EXPECT_LE(r.Y + r.Height + c.Padding, page->Height());
            // The picture's pixels are where its rectangle says, corner to corner.
            const engine::Color32 colour = Swatch(1, 1, i).GetPixel(0, 0);
            EXPECT_EQ(page->GetImage().GetPixel(r.X, r.Y), colour);
            EXPECT_EQ(page->GetImage().GetPixel(r.X + r.Width - 1, r.Y + r.Height - 1), colour);
            sprites.push_back(sprite);
        }
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            for (std::size_t j = i + 1; j < sprites.size(); ++j) {
                // Coordinates only compare within one page; pictures on different pages may share
                // them.
                if (sprites[i]->GetTexture() == sprites[j]->GetTexture()) {
                    EXPECT_FALSE(Overlap(sprites[i]->GetRect(), sprites[j]->GetRect(), c.Padding))
                        << "p" << i << " and p" << j;
                }
            }
        }
        if (c.Pictures == 120) {
            EXPECT_GT(atlas->PageCount(), 1u);
        }
    }
}

TEST(AtlasBuilderTest, PaddingAroundPicturesStaysTransparent) {
    engine::AtlasBuilder builder(64, 1);
    builder.Add("a", Swatch(10, 10, 1));
    builder.Add("b", Swatch(10, 10, 2));
    const auto atlas = builder.Build("Test");
    const engine::Sprite* a = atlas->Find("a");
    const engine::Image& page = atlas->GetPage(0)->GetImage();
    const engine::PixelRect& r = a->GetRect();
    // Reading one pixel left of the picture stays inside the page because the padding of 1 puts
    // r.X at 1 or more.
    EXPECT_EQ(page.GetPixel(r.X - 1, r.Y).A, 0);
    EXPECT_EQ(page.GetPixel(r.X + r.Width, r.Y).A, 0);
    EXPECT_EQ(page.GetPixel(r.X, r.Y + r.Height).A, 0);
}

TEST(AtlasBuilderTest, PictureTooBigForAPageGetsOneOfItsOwn) {
    engine::AtlasBuilder builder(64, 1);
    builder.Add("small", Swatch(8, 8, 1));
    builder.Add("huge", Swatch(100, 20, 2));
    const auto atlas = builder.Build("Test");
    ASSERT_EQ(atlas->PageCount(), 2u);
    const engine::Sprite* huge = atlas->Find("huge");
    ASSERT_NE(huge, nullptr);
    // The extra page fits its picture plus padding on both sides: 100 + 2 by 20 + 2, ignoring the
    // limit of 64.
    EXPECT_EQ(huge->GetTexture()->Width(), 102);
    EXPECT_EQ(huge->GetTexture()->Height(), 22);
    EXPECT_NE(huge->GetTexture(), atlas->Find("small")->GetTexture());
    ExpectVec2Near(huge->UvMin(), {1.0f / 102.0f, 1.0f / 22.0f});
}

TEST(AtlasBuilderTest, EmptyPicturesAndTakenKeysAreRefused) {
    engine::LogCapture capture;
    engine::AtlasBuilder builder;
    EXPECT_TRUE(builder.Add("a", Swatch(4, 4, 1), {0.5f, 0.0f}));
    // Refused for its key alone, as the size is fine. The checks at the end show that the first
    // picture's size and pivot survive.
    EXPECT_FALSE(builder.Add("a", Swatch(8, 8, 2)));
    EXPECT_FALSE(builder.Add("empty", engine::Image()));
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::WARNING, "Atlas picture a refused"), 1);
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::WARNING, "Atlas picture empty refused"), 1);
    const auto atlas = builder.Build("Test");
    ASSERT_EQ(atlas->SpriteCount(), 1u);
    EXPECT_EQ(atlas->Find("a")->Size(), glm::ivec2(4, 4));
    EXPECT_EQ(atlas->Find("a")->GetPivot(), glm::vec2(0.5f, 0.0f));
}

}  // namespace
