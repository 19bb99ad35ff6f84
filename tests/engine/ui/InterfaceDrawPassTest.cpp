/*
 * Runs whole frames of a small interface and checks the quads that reach the recording render
 * device. A test builds screens and images, calls Frame(), then reads DrawnQuads() for texture,
 * colour, corners and texture coordinates, or DrawnIds() when order and presence are enough.
 * MakeImage stores an id in the red channel, which ties a quad back to its image. A change made to
 * an object shows up in these results only after another Frame().
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "engine/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace {

using engine::ui::Image;

// One drawn quad as the device received it: its corners' colour, top-left and bottom-right.
struct Quad {
    // Null for an image without a sprite; otherwise the page the sprite was cut from.
    const engine::Texture* Texture = nullptr;
    glm::vec4 Color{0.0f};
    glm::vec2 TopLeft{0.0f};
    glm::vec2 BottomRight{0.0f};
    glm::vec2 UvTopLeft{0.0f};
    glm::vec2 UvBottomRight{0.0f};
};

class InterfaceDrawPassTest : public uitest::InterfaceTest {
protected:
    // Every quad of the last frame, in the order the device drew them.
    std::vector<Quad> DrawnQuads() {
        std::vector<Quad> quads;
        for (const auto& call : Device().Calls) {
            // Four vertices make one quad. Adding 3 to the index, instead of subtracting 3 from
            // the unsigned size, keeps the test from wrapping round when a call has no vertices.
            for (std::size_t i = 0; i + 3 < call.Vertices.size(); i += 4) {
                const auto& v = call.Vertices;
                // Vertices 0 and 2 are diagonally opposite, so two of the four describe an upright
                // rectangle. The colour comes from vertex 0 alone; a gradient across the quad
                // would go unnoticed.
                quads.push_back({call.Texture, v[i].Color, v[i].Position, v[i + 2].Position,
                                 v[i].TexCoord, v[i + 2].TexCoord});
            }
        }
        return quads;
    }

    // A plain image whose red channel names it.
    Image& MakeImage(engine::GameObject& parent, float id, glm::vec2 topLeft = {0, 0},
                     glm::vec2 size = {10, 10}) {
        auto& image = MakeRect(parent, "image", topLeft, size).AddComponent<Image>();
        image.Color = {id, 1.0f, 1.0f, 1.0f};
        return image;
    }

    std::vector<float> DrawnIds() {
        std::vector<float> ids;
        for (const Quad& quad : DrawnQuads()) {
            // Tests compare these floats exactly, which works as long as no state tint has scaled
            // the red channel.
            ids.push_back(quad.Color.r);
        }
        return ids;
    }
};

TEST_F(InterfaceDrawPassTest, CanvasesDrawBySortOrderThenCreationAboveTheWorld) {
    engine::GameObject& first = MakeScreen("first", 0);
    engine::GameObject& below = MakeScreen("below", -1);
    engine::GameObject& last = MakeScreen("last", 0);
    engine::GameObject& top = MakeScreen("top", 5);
    // The images are added in another order than their canvases, so the sequence expected below
    // has to come from the canvases: -1 first, then the two at 0 as created, then 5.
    MakeImage(top, 0.4f);
    MakeImage(first, 0.1f);
    MakeImage(below, 0.2f);
    MakeImage(last, 0.3f);
    Frame();

    EXPECT_EQ(DrawnIds(), (std::vector<float>{0.2f, 0.1f, 0.3f, 0.4f}));
    std::vector<int> layers;
    for (const auto& item : world.LastDrawList().Items()) {
        layers.push_back(item.Layer);
    }
    // The draw list holds one item per canvas here, on the interface layer shifted by the canvas's
    // sort order.
    const int base = engine::DrawLayer::INTERFACE;
    EXPECT_EQ(layers, (std::vector<int>{base - 1, base, base, base + 5}));
}

TEST_F(InterfaceDrawPassTest, WithinCanvasLaterSiblingsAndChildrenDrawOnTop) {
    engine::GameObject& screen = MakeScreen("screen");
    Image& back = MakeImage(screen, 0.1f);
    // A child of the back image draws over its parent but under the parent's next sibling, so the
    // tree is drawn depth first.
    MakeImage(back.GetGameObject(), 0.2f);
    MakeImage(screen, 0.3f);
    Frame();
    EXPECT_EQ(DrawnIds(), (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

TEST_F(InterfaceDrawPassTest, OnlyVisibleElementsOfActiveObjectsDraw) {
    engine::GameObject& screen = MakeScreen("screen");
    // The one image expected in the first frame. Those that follow are held back for different
    // reasons: inactive object, disabled component, zero alpha, a graphic without a quad, a
    // transparent group, a disabled canvas and an inactive screen.
    MakeImage(screen, 0.1f);
    MakeImage(screen, 0.2f).GetGameObject().SetActive(false);
    MakeImage(screen, 0.3f).SetEnabled(false);
    MakeImage(screen, 0.4f).Color.a = 0.0f;
    MakeRect(screen, "touch area", {0, 0}, {50, 50}).AddComponent<engine::ui::EmptyGraphic>();
    engine::GameObject& hidden = MakeScreen("hidden");
    auto& group = hidden.AddComponent<engine::ui::CanvasGroup>();
    group.Alpha = 0.0f;
    MakeImage(hidden, 0.5f);
    engine::GameObject& off = MakeScreen("off");
    off.GetComponent<engine::ui::Canvas>()->SetEnabled(false);
    MakeImage(off, 0.6f);
    engine::GameObject& inactive = MakeScreen("inactive");
    MakeImage(inactive, 0.7f);
    inactive.SetActive(false);
    Frame();

    EXPECT_EQ(DrawnIds(), (std::vector<float>{0.1f}));

    // Raising the group's alpha is enough to bring the image back in the next frame. It comes
    // second because its screen was created after the first one.
    group.Alpha = 1.0f;
    Frame();
    EXPECT_EQ(DrawnIds(), (std::vector<float>{0.1f, 0.5f}));
}

TEST_F(InterfaceDrawPassTest, GroupAlphaMultipliesColourAndPressedTintDarkens) {
    engine::GameObject& screen = MakeScreen("screen");
    auto& outer = screen.AddComponent<engine::ui::CanvasGroup>();
    outer.Alpha = 0.5f;
    Image& image = MakeImage(screen, 0.5f);
    image.Color.a = 0.8f;
    // The tint multiplies the image's colour: red 0.5 x 0.5 = 0.25 and green 1 x 0.5 = 0.5. Its
    // alpha of 1 leaves the 0.8 alone, which the group then halves to 0.4.
    image.SetStateTint({0.5f, 0.5f, 0.5f, 1.0f});
    Frame();
    const std::vector<Quad> quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].Color.a, 0.4f, 1e-6f);
    EXPECT_NEAR(quads[0].Color.r, 0.25f, 1e-6f);
    EXPECT_NEAR(quads[0].Color.g, 0.5f, 1e-6f);
}

TEST_F(InterfaceDrawPassTest, QuadCoversTheScreenRectangle) {
    engine::GameObject& screen = MakeScreen("screen");
    Image& image = MakeImage(screen, 0.1f, {100, 200}, {300, 50});
    image.GetGameObject().transform.LocalScale = {2.0f, 2.0f, 1.0f};  // around its top-left
    Frame();
    const std::vector<Quad> quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Texture, nullptr);
    EXPECT_EQ(quads[0].TopLeft, glm::vec2(100, 200));
    // The scale turns 300 x 50 into 600 x 100, so the far corner lies at (100 + 600, 200 + 100).
    EXPECT_EQ(quads[0].BottomRight, glm::vec2(700, 300));
}

TEST_F(InterfaceDrawPassTest, SpriteImageDrawsItsPartOfThePage) {
    engine::Texture page("page", engine::Image(256, 128, {255, 255, 255, 255}));
    engine::Sprite sprite("wide", &page, {64, 32, 128, 64});
    engine::GameObject& screen = MakeScreen("screen");
    Image& image = MakeImage(screen, 0.1f, {0, 0}, {100, 100});
    image.SetSprite(&sprite);
    Frame();
    std::vector<Quad> quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Texture, &page);
    // Texture coordinates are the sprite's pixels divided by the page size: 64 / 256 and 32 / 128
    // give 0.25, then (64 + 128) / 256 and (32 + 64) / 128 give 0.75.
    EXPECT_EQ(quads[0].UvTopLeft, glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(quads[0].UvBottomRight, glm::vec2(0.75f, 0.75f));
    EXPECT_EQ(quads[0].BottomRight, glm::vec2(100, 100));

    // Kept in proportion: 2:1 inside the square, centred.
    image.PreserveAspect = true;
    Frame();
    quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    // At 2:1 a width of 100 leaves a height of 50; the spare 50 is split into 25 above and 25
    // below.
    EXPECT_EQ(quads[0].TopLeft, glm::vec2(0, 25));
    EXPECT_EQ(quads[0].BottomRight, glm::vec2(100, 75));
}

TEST_F(InterfaceDrawPassTest, ImageOfADestroyedSpriteDrawsNothing) {
    auto page = std::make_unique<engine::Texture>("page", engine::Image(16, 16));
    auto sprite = engine::Sprite::FromTexture(page.get());
    engine::GameObject& screen = MakeScreen("screen");
    Image& image = MakeImage(screen, 0.1f);
    image.SetSprite(sprite.get());
    // The page goes first while the sprite is still alive, so the image has a valid sprite whose
    // texture is gone. That must draw nothing, not an untextured quad.
    page.reset();
    Frame();
    EXPECT_TRUE(DrawnQuads().empty());

    sprite.reset();
    Frame();
    EXPECT_TRUE(DrawnQuads().empty());
    // The image must notice that its sprite has died and report null instead of a dangling
    // pointer. Drawing still stays off, unlike after an explicit SetSprite(nullptr).
    EXPECT_EQ(image.GetSprite(), nullptr);

    image.SetSprite(nullptr);  // back to a plain quad
    Frame();
    EXPECT_EQ(DrawnQuads().size(), 1u);
}

TEST_F(InterfaceDrawPassTest, SetNativeSizeTakesTheSpritePixelSize) {
    engine::Texture page("page", engine::Image(256, 128));
    engine::Sprite sprite("icon", &page, {0, 0, 40, 30});
    engine::GameObject& screen = MakeScreen("screen");
    engine::GameObject& object = world.CreateObject("stretched", &screen);
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    // Stretching makes the size depend on the parent and the margins, so SetNativeSize has to
    // replace that with a fixed size to reach 40 x 30.
    rect.SetStretch(10, 10, 10, 10);
    auto& image = object.AddComponent<Image>();
    image.SetSprite(&sprite);
    image.SetNativeSize();
    EXPECT_EQ(rect.GetRect().Size(), glm::vec2(40, 30));
}

TEST_F(InterfaceDrawPassTest, WithoutInterfaceNothingIsDrawn) {
    engine::GameObject& screen = MakeScreen("screen");
    MakeImage(screen, 0.1f);
    engine::ui::InterfaceRoot* root = engine::ui::InterfaceRoot::Find(world);
    ASSERT_NE(root, nullptr);
    // Switching off the root's object silences the whole interface while the screens stay as they
    // are, so switching it on again is all it takes to draw them.
    root->GetGameObject().SetActive(false);
    Frame();
    EXPECT_TRUE(DrawnQuads().empty());
    root->GetGameObject().SetActive(true);
    Frame();
    EXPECT_EQ(DrawnQuads().size(), 1u);
}

}  // namespace
