/*
 * Checks when text is rendered to a texture, where its quad lands on the screen and how an outline
 * is added. The fixture swaps in a rasterizer that counts its renders, and the recording device
 * keeps the draw calls of the latest frame. Tests change a Text, run a frame and then compare the
 * render count, the texture versions or the recorded vertices. Reading these before a frame has
 * run would show the state before the change.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "engine/ui/Text.h"

namespace {

using engine::ui::HorizontalAlignment;
using engine::ui::Text;
using engine::ui::VerticalAlignment;

// A 540 x 960 screen: reference pixels are half screen pixels.
class TextTest : public uitest::InterfaceTest {
protected:
    TextTest() : InterfaceTest({540, 960}) {
        auto rasterizer = std::make_unique<uitest::CountingRasterizer>();
        // Taken before the move, because the world becomes the owner in the next line. The pointer
        // is good as long as the world keeps this rasterizer.
        boxes = rasterizer.get();
        world.SetTextRasterizer(std::move(rasterizer));
    }

    Text& MakeText(const std::string& value) {
        // In screen pixels this is half of everything: 200 x 50 at (50, 100).
        Text& text = MakeRect(screen, "label", {100, 200}, {400, 100}).AddComponent<Text>();
        text.FontSize = 40;
        text.SetText(value);
        return text;
    }

    uitest::CountingRasterizer* boxes = nullptr;
    engine::GameObject& screen = MakeScreen("screen");
};

TEST_F(TextTest, RendersAgainOnlyWhenTextOrSizeChanges) {
    Text& text = MakeText("Level 1");
    Frame();
    Frame();
    // Two frames, one render: an unchanged text reuses its texture.
    EXPECT_EQ(boxes->Renders, 1);
    const engine::Texture* texture = text.GetTexture();
    ASSERT_NE(texture, nullptr);
    // A copy of the number, because the same texture object is updated in place and its version
    // moves on.
    const uint64_t version = texture->Version();

    text.SetText("Level 1");  // the same text
    Frame();
    EXPECT_EQ(boxes->Renders, 1);

    text.SetText("Level 2");
    Frame();
    EXPECT_EQ(boxes->Renders, 2);
    EXPECT_EQ(text.GetTexture(), texture);  // the same texture, new pixels
    EXPECT_GT(texture->Version(), version);

    text.FontSize = 60;
    Frame();
    Frame();
    // The new size costs one render, although two frames ran.
    EXPECT_EQ(boxes->Renders, 3);
}

TEST_F(TextTest, FontSizeIsScaledByTheCanvas) {
    Text& text = MakeText("Go");
    // 40 reference pixels * 0.5 = 20 screen pixels.
    EXPECT_EQ(text.PixelSize(), 20);
    Frame();
    EXPECT_EQ(boxes->LastPixelSize, 20);
    // Measured back in reference pixels.
    const glm::ivec2 measured = uitest::CountingRasterizer().Measure("Go", 20);
    // A separate rasterizer does the measuring here, so the counters of the installed one are not
    // touched. 24 x 20 screen pixels become 48 x 40 reference pixels.
    EXPECT_EQ(text.PreferredSize(), glm::vec2(measured) * 2.0f);
}

TEST_F(TextTest, AlignmentPlacesTheTextInsideItsRectangle) {
    // The rectangle is (50, 100) to (250, 150) on the screen; "Go" at 20 px is 24 x 20.
    struct Case {
        HorizontalAlignment Horizontal;
        VerticalAlignment Vertical;
        glm::vec2 TopLeft;
    };
    // Centred, the left edge is 50 + (200 - 24) / 2 = 138 and the top is 100 + (50 - 20) / 2 =
    // 115. Right and bottom are 250 - 24 = 226 and 150 - 20 = 130.
    const Case cases[] = {
        {HorizontalAlignment::LEFT, VerticalAlignment::TOP, {50, 100}},
        {HorizontalAlignment::CENTER, VerticalAlignment::MIDDLE, {138, 115}},
        {HorizontalAlignment::RIGHT, VerticalAlignment::BOTTOM, {226, 130}},
        {HorizontalAlignment::LEFT, VerticalAlignment::BOTTOM, {50, 130}},
    };
    Text& text = MakeText("Go");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.Horizontal) << " " << static_cast<int>(c.Vertical));
        text.HorizontalAlign = c.Horizontal;
        text.VerticalAlign = c.Vertical;
        Frame();
        // The loop draws several frames, yet one call is expected each time, because the device
        // holds the calls of the last frame alone.
        ASSERT_EQ(Device().Calls.size(), 1u);
        const auto& vertices = Device().Calls[0].Vertices;
        ASSERT_EQ(vertices.size(), 4u);
        EXPECT_EQ(Device().Calls[0].Texture, text.GetTexture());
        EXPECT_EQ(vertices[0].Position, c.TopLeft);
        // Vertex 2 is the corner opposite vertex 0, so the two together fix both place and size.
        EXPECT_EQ(vertices[2].Position, c.TopLeft + glm::vec2(24, 20));
    }
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
    Text& text = MakeText("");
    Frame();
    EXPECT_TRUE(Device().Calls.empty());
    // Nothing was ever rendered, so there is no texture yet. After the text is emptied again
    // below, only the missing draw call is checked.
    EXPECT_EQ(text.GetTexture(), nullptr);
    text.SetText("x");
    Frame();
    EXPECT_EQ(Device().Calls.size(), 1u);
    text.SetText("");
    Frame();
    EXPECT_TRUE(Device().Calls.empty());
}

TEST_F(TextTest, TextColourTintsTheGlyphs) {
    Text& text = MakeText("Hi");
    text.Color = {1.0f, 0.0f, 0.0f, 0.5f};
    Frame();
    ASSERT_EQ(Device().Calls.size(), 1u);
    // The colour travels in the vertices, which is why changing it needs no new render.
    EXPECT_EQ(Device().Calls[0].Vertices[0].Color, glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));
}

TEST_F(TextTest, OutlineIsDrawnUnderTheTextAndGrowsItsGlyphs) {
    // "Go" at 20 px is 24 x 20 at (138, 115); an outline of 3 reference pixels is 2 on the screen
    // (the canvas halves reference pixels), rounded.
    Text& text = MakeText("Go");
    text.HorizontalAlign = HorizontalAlignment::CENTER;
    text.VerticalAlign = VerticalAlignment::MIDDLE;
    text.Color = {1.0f, 1.0f, 1.0f, 0.5f};
    text.OutlineColor = {0.1f, 0.2f, 0.3f, 0.8f};
    text.OutlineWidth = 3.0f;
    // 3 * 0.5 = 1.5, which rounds up to 2.
    EXPECT_EQ(text.OutlinePixelWidth(), 2);
    Frame();
    ASSERT_EQ(Device().Calls.size(), 2u);
    // Calls are kept in drawing order, so the outline has to come first to lie under the glyphs.
    const auto& outline = Device().Calls[0];
    const auto& glyphs = Device().Calls[1];
    ASSERT_NE(text.GetOutlineTexture(), nullptr);
    EXPECT_EQ(outline.Texture, text.GetOutlineTexture());
    EXPECT_EQ(glyphs.Texture, text.GetTexture());
    EXPECT_EQ(glyphs.Vertices[0].Position, glm::vec2(138, 115)) << "the text keeps its place";
    EXPECT_EQ(outline.Vertices[0].Position, glm::vec2(136, 113));
    // The quad grows by 2 on every side: 138 + 24 + 2 = 164 and 115 + 20 + 2 = 137.
    EXPECT_EQ(outline.Vertices[2].Position, glm::vec2(164, 137));
    // The alpha is the product of both colours, 0.8 * 0.5 = 0.4.
    EXPECT_EQ(outline.Vertices[0].Color, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f))
        << "the outline fades with the text";

    // The outline covers every glyph pixel and a ring around it that the text leaves clear.
    const engine::Image& plain = text.GetTexture()->GetImage();
    const engine::Image& grown = text.GetOutlineTexture()->GetImage();
    ASSERT_EQ(grown.Width(), plain.Width() + 4);
    ASSERT_EQ(grown.Height(), plain.Height() + 4);
    int ring = 0;
    for (int y = 0; y < grown.Height(); ++y) {
        for (int x = 0; x < grown.Width(); ++x) {
            // The grown image starts 2 pixels further left and up, hence the shift. Along its
            // border the shifted coordinates lie outside the plain image, and the loop counts on
            // GetPixel to answer for those too.
            const uint8_t inText = plain.GetPixel(x - 2, y - 2).A;
            const uint8_t inOutline = grown.GetPixel(x, y).A;
            EXPECT_GE(inOutline, inText) << x << ", " << y;
            ring += inText == 0 && inOutline == 255 ? 1 : 0;
        }
    }
    // The bound is the perimeter of the text image, for example 88 for 24 x 20, so a few stray
    // pixels are not enough to pass.
    EXPECT_GT(ring, 2 * (plain.Width() + plain.Height()));
}

TEST_F(TextTest, OutlineRendersAgainOnlyWhenItsWidthOrTheTextChanges) {
    Text& text = MakeText("12");
    text.OutlineWidth = 4.0f;
    Frame();
    ASSERT_NE(text.GetOutlineTexture(), nullptr);
    const uint64_t textVersion = text.GetTexture()->Version();
    const uint64_t outlineVersion = text.GetOutlineTexture()->Version();
    const int renders = boxes->Renders;

    text.OutlineColor = {1.0f, 1.0f, 1.0f, 1.0f};  // a tint: nothing to render
    Frame();
    Frame();
    EXPECT_EQ(boxes->Renders, renders);

    text.OutlineWidth = 8.0f;
    Frame();
    EXPECT_EQ(text.GetTexture()->Version(), textVersion) << "the text itself did not change";
    EXPECT_GT(text.GetOutlineTexture()->Version(), outlineVersion);
    // 8 reference pixels are 4 on the screen, added on both the left and the right.
    EXPECT_EQ(text.GetOutlineTexture()->Width(), text.GetTexture()->Width() + 8);

    text.SetText("11");
    Frame();
    EXPECT_GT(text.GetTexture()->Version(), textVersion);
    // The number of renders for a text with an outline is not fixed here; what matters is that the
    // next frame adds none.
    const int afterText = boxes->Renders;
    Frame();
    EXPECT_EQ(boxes->Renders, afterText);

    text.OutlineWidth = 0.0f;
    Frame();
    // A width of zero drops the outline texture as well as its draw call.
    EXPECT_EQ(text.GetOutlineTexture(), nullptr);
    EXPECT_EQ(Device().Calls.size(), 1u);
}

}  // namespace
