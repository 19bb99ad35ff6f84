/*
 * Exercises the text rasterizer with a real font from the machine it runs on. The fixture locates
 * the font file and builds a new rasterizer for each test, or skips the test where there is no
 * such file. Because glyph shapes depend on the font found, the tests mostly compare renders and
 * measures with one another instead of with stored pixels. The last test goes without the fixture:
 * it gives a path that does not exist and expects the same output as BoxTextRasterizer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/BoxTextRasterizer.h"
#include "engine/Log.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/TtfTextRasterizer.h"

namespace {

using engine::Image;
using engine::LogCapture;
using engine::LogLevel;
using engine::sdl::TtfTextRasterizer;

// Any alpha above 0 counts as one whole pixel, so faint edge pixels weigh as much as solid ones.
// An empty image gives 0.
int CoveredPixels(const Image& image) {
    int covered = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            covered += image.GetPixel(x, y).A > 0 ? 1 : 0;
        }
    }
    return covered;
}

class TtfTextRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path font = engine::sdl::DefaultFontFile();
        // With an error code the file check returns false on a failure instead of throwing, so an
        // unreadable path leads to the skip below.
        std::error_code error;
        if (!std::filesystem::is_regular_file(font, error)) {
            GTEST_SKIP() << "no font file at " << font << " (install fonts-dejavu-core)";
        }
        text = std::make_unique<TtfTextRasterizer>(font);
        ASSERT_TRUE(text->HasFont()) << font;
    }

    // Null until SetUp has found a font. Test bodies use it without a check because a skip or a
    // failed ASSERT in SetUp keeps the body from running.
    std::unique_ptr<TtfTextRasterizer> text;
};

TEST_F(TtfTextRasterizerTest, FindsDejaVuSans) {
    std::error_code error;
    if (!std::filesystem::exists(engine::sdl::FALLBACK_FONT_FILE, error)) {
        GTEST_SKIP() << "DejaVu Sans is not installed; another font stands in";
    }
    EXPECT_NE(text->FontFile().filename().string().find("DejaVuSans"), std::string::npos)
        << text->FontFile();
}

TEST_F(TtfTextRasterizerTest, RendersWhiteGlyphsWithTheCoverageInAlpha) {
    const Image image = text->Render("Slimewell", 32);
    ASSERT_FALSE(image.Empty());
    // Render and Measure must agree to the pixel, so a size taken from Measure fits the image
    // exactly.
    EXPECT_EQ(glm::ivec2(image.Width(), image.Height()), text->Measure("Slimewell", 32));
    const int covered = CoveredPixels(image);
    EXPECT_GT(covered, 100);
    EXPECT_LT(covered, image.Width() * image.Height()) << "glyphs are not solid boxes";
    bool partial = false;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const engine::Color32 pixel = image.GetPixel(x, y);
            // Colour is checked only where something is drawn; what fully transparent pixels hold
            // is left open.
            if (pixel.A > 0) {
                ASSERT_EQ(pixel.R, 255);
                ASSERT_EQ(pixel.G, 255);
                ASSERT_EQ(pixel.B, 255);
                partial = partial || pixel.A < 255;
            }
        }
    }
    EXPECT_TRUE(partial) << "edges are smoothed, not cut";
}

TEST_F(TtfTextRasterizerTest, MeasureGrowsWithTheTextAndTheSize) {
    const char* texts[] = {"S", "Sl", "Slime", "Slime well", "Slime well, level 12"};
    // Empty text has no width but still the height of a line: the first pass of the loop compares
    // the height of "S" with this one.
    glm::ivec2 previous = text->Measure("", 24);
    EXPECT_EQ(previous.x, 0);
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const glm::ivec2 size = text->Measure(t, 24);
        EXPECT_GT(size.x, previous.x);
        EXPECT_EQ(size.y, previous.y) << "one line keeps one height";
        previous = size;
    }
    const glm::ivec2 small = text->Measure("Coins", 12);
    const glm::ivec2 large = text->Measure("Coins", 48);
    // The size grows fourfold from 12 to 48, but only more than threefold is asked for, as
    // rounding to whole pixels keeps the growth from being exact.
    EXPECT_GT(large.x, small.x * 3);
    EXPECT_GT(large.y, small.y * 3);
    EXPECT_GE(large.y, 48);
}

TEST_F(TtfTextRasterizerTest, ReadsTextAsUtf8) {
    // "é" is two bytes of one letter; read as two Latin-1 letters it would be "Ã©".
    EXPECT_LT(text->Measure("\xC3\xA9", 24).x, text->Measure("\xC3\x83\xC2\xA9", 24).x);
    // The string mixes a two-byte and a three-byte letter. The escape \xA1 ends at the y because y
    // is no hex digit; a letter from a to f in that place would be read as part of the escape.
    EXPECT_GT(CoveredPixels(text->Render("L\xC3\xA1 ch\xE1\xBA\xA1y", 24)), 0);
}

TEST_F(TtfTextRasterizerTest, ANewlineStartsALine) {
    const glm::ivec2 one = text->Measure("Level", 24);
    const glm::ivec2 two = text->Measure("Level\nLevel", 24);
    EXPECT_EQ(two.x, one.x);
    // The width is that of the widest line, here the same for both. The height only has to pass
    // one and a half lines, which leaves the font free to choose its line spacing.
    EXPECT_GT(two.y, one.y * 3 / 2);
    const Image image = text->Render("Level\nLevel", 24);
    EXPECT_EQ(glm::ivec2(image.Width(), image.Height()), two);
    // Both lines have ink: some in the top half and some in the bottom half.
    int top = 0;
    int bottom = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            (y < image.Height() / 2 ? top : bottom) += image.GetPixel(x, y).A > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
}

TEST_F(TtfTextRasterizerTest, EmptyTextRendersNoPixels) {
    EXPECT_TRUE(text->Render("", 24).Empty());
}

TEST_F(TtfTextRasterizerTest, ManySizesStayCorrectAfterOldOnesAreClosed) {
    const glm::ivec2 first = text->Measure("Lives", 10);
    // Fifty more sizes follow size 10. If its font has been closed by then, it has to be opened
    // again and give the same measure.
    for (int size = 11; size <= 60; ++size) {
        (void)text->Measure("Lives", size);
    }
    EXPECT_EQ(text->Measure("Lives", 10), first);
    EXPECT_EQ(text->Measure("Lives", 0), text->Measure("Lives", 1)) << "sizes below 1 are 1";
}

TEST_F(TtfTextRasterizerTest, OutlineStrokesTheGlyphsAroundTheTextsOwnPlace) {
    constexpr int kWidth = 3;
    const Image plain = text->Render("42\n7", 40);
    // The outline image has a margin of kWidth on every side, so with 3 it is 6 pixels wider and
    // higher, and pixel (x, y) of the plain text lies at (x + 3, y + 3).
    const Image outline = text->RenderOutline("42\n7", 40, kWidth);
    ASSERT_EQ(outline.Width(), plain.Width() + 2 * kWidth);
    ASSERT_EQ(outline.Height(), plain.Height() + 2 * kWidth);
    // Wherever the text is solid, so is its outline at the same place; around it the outline
    // adds a ring of its own.
    int solid = 0;
    for (int y = 0; y < plain.Height(); ++y) {
        for (int x = 0; x < plain.Width(); ++x) {
            if (plain.GetPixel(x, y).A == 255) {
                ++solid;
                // Above 200 instead of exactly 255 leaves room for smoothing in the stroke.
                EXPECT_GT(outline.GetPixel(x + kWidth, y + kWidth).A, 200) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(solid, 50);
    EXPECT_GT(CoveredPixels(outline), CoveredPixels(plain) * 3 / 2);
    // The font is shared by every text of this size: plain text stays plain afterwards.
    EXPECT_EQ(text->Render("42\n7", 40).Bytes(), plain.Bytes());
    // A width of 0 adds no margin and no stroke, so the bytes equal those of a plain render.
    EXPECT_EQ(text->RenderOutline("42", 40, 0).Bytes(), text->Render("42", 40).Bytes());
}

TEST_F(TtfTextRasterizerTest, KeepsItsFontWhenAnotherCannotBeOpened) {
    LogCapture capture;
    const std::filesystem::path before = text->FontFile();
    const glm::ivec2 size = text->Measure("Home", 24);
    // A failed change must leave the old font in use: path, HasFont and measures are all compared
    // with what they were before the call.
    EXPECT_FALSE(text->SetFontFile("/no/such/font.ttf"));
    EXPECT_EQ(text->FontFile(), before);
    EXPECT_TRUE(text->HasFont());
    EXPECT_EQ(text->Measure("Home", 24), size);
    EXPECT_EQ(capture.CountContaining(LogLevel::WARNING, "/no/such/font.ttf"), 1);
    EXPECT_TRUE(text->SetFontFile(before));
}

TEST(TtfTextRasterizerFallback, AMissingFontIsReportedOnceAndTextBecomesBoxes) {
    // The capture has to exist before the rasterizer, so that a warning given during construction
    // is counted too.
    LogCapture capture;
    TtfTextRasterizer text("/no/such/font.ttf");
    engine::BoxTextRasterizer boxes;
    EXPECT_FALSE(text.HasFont());
    EXPECT_EQ(text.Measure("Play", 30), boxes.Measure("Play", 30));
    const Image image = text.Render("Play", 30);
    const Image expected = boxes.Render("Play", 30);
    EXPECT_EQ(image.Bytes(), expected.Bytes());
    (void)text.Render("Again", 30);
    // One Measure and two Render calls have gone through the missing font by now, and still there
    // is a single warning.
    EXPECT_EQ(capture.CountContaining(LogLevel::WARNING, "Could not open the font"), 1);
}

}  // namespace
