/*
 * Tests the atlas index from writing through reading to use. A layout goes to JSON and back
 * unchanged, broken or too deeply nested text is refused with an exact reason, and a layout joined
 * with its page images becomes an atlas of sprites that can be looked up. The last test starts
 * from loose images and checks that the builder's layout and pages agree with each other. Reading
 * reports failure through the Parsed result, so the tests look at Ok or Error before they trust
 * the layout.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/AtlasBuilder.h"
#include "engine/AtlasLayout.h"
#include "engine/Log.h"

namespace {

using engine::AtlasLayout;

// The two sprites differ in page, rect and pivot, and the scale is set explicitly, so a field
// dropped or swapped on the way through JSON shows up in a comparison.
AtlasLayout Sample() {
    AtlasLayout layout;
    layout.Name = "SourceUI";
    layout.Scale = 2.0f;
    layout.Pages = {"SourceUI-0.png", "SourceUI-1.png"};
    layout.Sprites = {{"Coin", 0, {2, 2, 96, 96}, {0.5f, 0.5f}},
                      {"Hand", 1, {0, 0, 96, 96}, {0.25f, 0.875f}}};
    return layout;
}

TEST(AtlasLayoutTest, AnIndexReadsBackAsWritten) {
    const AtlasLayout written = Sample();

    const AtlasLayout::Parsed read = AtlasLayout::FromJson(written.ToJson());

    ASSERT_TRUE(read.Ok()) << read.Error;
    EXPECT_EQ(read.Layout.Name, written.Name);
    EXPECT_EQ(read.Layout.Scale, written.Scale);
    EXPECT_EQ(read.Layout.Pages, written.Pages);
    EXPECT_EQ(read.Layout.Sprites, written.Sprites);
    EXPECT_EQ(read.Layout.ToJson(), written.ToJson()) << "the same layout, the same bytes";
}

TEST(AtlasLayoutTest, TextThatIsNotAnIndexIsRefusedWithItsReason) {
    struct Case {
        // Owns its text, since withSprites returns a temporary string that a plain pointer would
        // outlive.
        std::string Text;
        const char* Reason;
    };
    // An index with one page around the sprite list `list`.
    auto withSprites = [](const char* list) {
        // The index object is left open here, so the list passed in must also bring the closing
        // brace. That is why the sprite rows below end in "]}".
        return std::string(R"({"atlas": "A", "pages": ["A-0.png"], "sprites": )") + list;
    };
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"atlas\": ", "not a JSON object"},
        {R"({"pages": ["A-0.png"], "sprites": []})", "no atlas name"},
        {R"({"atlas": "A", "pages": [], "sprites": []})", "no pages"},
        {R"({"atlas": "A", "pages": ["../secret.png"], "sprites": []})",
         "a page is not a plain file name"},
        {R"({"atlas": "A", "pages": ["/etc/x.png"], "sprites": []})",
         "a page is not a plain file name"},
        {R"({"atlas": "A", "pages": [".hidden"], "sprites": []})",
         "a page is not a plain file name"},
        {R"({"atlas": "A", "scale": 0, "pages": ["A-0.png"], "sprites": []})",
         "the scale is not a positive number"},
        {R"({"atlas": "A", "pages": ["A-0.png"]})", "no sprite list"},
        {"", "not a JSON object"},
        {withSprites(R"([{"page": 0, "rect": [0, 0, 1, 1]}]})"), "a sprite has no key"},
        {withSprites(R"([{"key": "K", "page": 1, "rect": [0, 0, 1, 1]}]})"),
         "sprite K: its page is not one of the listed pages"},
        {withSprites(R"([{"key": "K", "page": 0, "rect": [0, 0, 1]}]})"),
         "sprite K: its rect is not four whole numbers"},
        {withSprites(R"([{"key": "K", "page": 0, "rect": [0, 0, 1.5, 1]}]})"),
         "sprite K: its rect is not four whole numbers"},
        {withSprites(R"([{"key": "K", "page": 0, "rect": [-1, 0, 1, 1]}]})"),
         "sprite K: its rect is empty, negative or beyond any page"},
        {withSprites(R"([{"key": "K", "page": 0, "rect": [0, 0, 0, 1]}]})"),
         "sprite K: its rect is empty, negative or beyond any page"},
        {withSprites(R"([{"key": "K", "page": 0, "rect": [0, 0, 9999999999, 1]}]})"),
         "sprite K: its rect is empty, negative or beyond any page"},
        {withSprites(R"([{"key": "K", "page": 0, "rect": [0, 0, 1, 1], "pivot": [0.5]}]})"),
         "sprite K: its pivot is not two numbers"},
        {withSprites(R"([{"key": "K", "page": 0, "rect": [0, 0, 1, 1]},
             {"key": "K", "page": 0, "rect": [1, 0, 1, 1]}]})"),
         "sprite K is given twice"},
    };
    // Each text carries one fault, and the exact message is compared, so a row also fails when the
    // text is refused for another reason. Rows without a scale still reach their own message, so
    // leaving the scale out is not what gets reported.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Text);
        const AtlasLayout::Parsed parsed = AtlasLayout::FromJson(row.Text);
        EXPECT_EQ(parsed.Error, row.Reason);
    }
}

TEST(AtlasLayoutTest, NestingIsBoundedBeforeTheIndexIsParsed) {
    struct Case {
        const char* Name;
        std::size_t Depth;
        bool Reads;
    };
    // The note's arrays lie inside the index's object, one level more.
    const Case cases[] = {
        {"nested 100000 deep", 100000, false},
        {"one level past the limit", 64, false},
        {"at the limit", 63, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A note the game does not know, written before the index: the document holding it
        // grows after the deep value is in.
        const std::string text = R"({"note": )" + std::string(c.Depth, '[') +
                                 std::string(c.Depth, ']') + ", " + Sample().ToJson().substr(1);
        const AtlasLayout::Parsed parsed = AtlasLayout::FromJson(text);
        if (c.Reads) {
            // Stops here on failure, as the layout of a refused text says nothing about the
            // sprites.
            ASSERT_TRUE(parsed.Ok()) << parsed.Error;
            EXPECT_EQ(parsed.Layout.Sprites, Sample().Sprites);
        } else {
            EXPECT_EQ(parsed.Error, "nested deeper than 64 levels");
        }
    }
}

TEST(AtlasLayoutTest, AnAtlasMadeFromALayoutKeepsTheSpritesThatFitTheirPage) {
    AtlasLayout layout;
    layout.Name = "A";
    layout.Pages = {"A-0.png"};
    // On the 8 x 8 page below, Fits ends at 4, while Overhangs runs from 6 to 10 on both axes and
    // so leaves the page.
    layout.Sprites = {{"Fits", 0, {0, 0, 4, 4}, {0.5f, 0.0f}}, {"Overhangs", 0, {6, 6, 4, 4}}};
    // Has to exist before MakeAtlas runs, or the warning about the refused sprite would not be
    // captured.
    engine::LogCapture log;

    const auto atlas = layout.MakeAtlas({engine::Image(8, 8)});

    ASSERT_NE(atlas->Find("Fits"), nullptr);
    EXPECT_EQ(atlas->Find("Fits")->GetPivot(), glm::vec2(0.5f, 0.0f));
    EXPECT_FALSE(atlas->Contains("Overhangs"));
    EXPECT_EQ(log.CountContaining(engine::LogLevel::WARNING, "Sprite Overhangs refused"), 1);
}

TEST(AtlasLayoutTest, PackedPagesAreNamedAfterTheAtlasAndSpritesKeepTheirOrder) {
    // The sizes are chosen so that the two images do not share a page, which makes Pack name a
    // second one.
    engine::AtlasBuilder builder(16, 1);
    builder.Add("Tall", engine::Image(4, 12, {255, 0, 0, 255}));
    builder.Add("Wide", engine::Image(12, 12, {0, 255, 0, 255}));

    const engine::AtlasBuilder::Packed packed = builder.Pack("Board");

    EXPECT_EQ(packed.Layout.Name, "Board");
    ASSERT_EQ(packed.Pages.size(), 2u);
    EXPECT_EQ(packed.Layout.Pages, (std::vector<std::string>{"Board-0.png", "Board-1.png"}));
    ASSERT_EQ(packed.Layout.Sprites.size(), 2u);
    EXPECT_EQ(packed.Layout.Sprites[0].Key, "Tall");
    EXPECT_EQ(packed.Layout.Sprites[1].Key, "Wide");
    const auto& wide = packed.Layout.Sprites[1];
    // The page is looked up through the sprite, since the order of sprites does not tell which
    // page an image went to. Finding green at the corner of the rect ties the layout to the pixels
    // actually drawn.
    const engine::Image& page = packed.Pages[wide.Page];
    EXPECT_EQ(page.GetPixel(wide.Rect.X, wide.Rect.Y), (engine::Color32{0, 255, 0, 255}));
    // Pack leaves the builder empty, so images added later start a new atlas.
    EXPECT_EQ(builder.Count(), 0u);
}

}  // namespace
