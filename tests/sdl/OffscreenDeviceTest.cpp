/*
 * Draws small scenes off screen and compares single pixels or whole frames with what they should
 * be. Quads are gathered in a DrawList, flushed to a device between BeginFrame and EndFrame, and
 * read back with ReadPixels. Some tests follow the device's copies of textures as those change or
 * are destroyed. Two others draw each scene twice, once on a device that can keep a layer and once
 * through a wrapper that cannot, and ask for equal bytes. The rest cover creation, the world's
 * step and the centred portrait area.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/Image.h"
#include "engine/RenderDevice.h"
#include "engine/World.h"
#include "engine/sdl/OffscreenDevice.h"
#include "engine/sdl/RendererCanvas.h"

namespace {

using engine::Color32;
using engine::DrawList;
using engine::Image;
using engine::Texture;
using engine::sdl::OffscreenDevice;

constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
// Goes round in the same order as the corners in AddRect: top-left, top-right, bottom-right,
// bottom-left. Entry i of one belongs to entry i of the other, so changing one order alone would
// turn or mirror the textures.
constexpr glm::vec2 FULL_UV[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Right and Bottom are positions and not sizes: {4, 4, 28, 28} covers 24 by 24 pixels.
struct Rect {
    float Left, Top, Right, Bottom;
};

void AddRect(DrawList& list, const Texture* texture, Rect r, glm::vec4 color, float depth = 0.0f) {
    const glm::vec2 corners[4] = {
        {r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
    // A null texture gives a quad of plain colour. The list gets a bare pointer, so a texture has
    // to live until the list has been flushed; the tests here also clear the list before they
    // destroy one.
    list.AddQuad(texture, engine::DrawLayer::WORLD, depth, corners, FULL_UV, color);
}

std::unique_ptr<Texture> SolidTexture(Color32 color, int size = 1) {
    return std::make_unique<Texture>("solid", Image(size, size, color));
}

// Top-left white, top-right blue, bottom-left green, bottom-right yellow.
std::unique_ptr<Texture> CheckerTexture() {
    Image image(2, 2);
    image.SetPixel(0, 0, {255, 255, 255, 255});
    image.SetPixel(1, 0, {0, 0, 255, 255});
    image.SetPixel(0, 1, {0, 255, 0, 255});
    image.SetPixel(1, 1, {255, 255, 0, 255});
    return std::make_unique<Texture>("checker", std::move(image));
}

::testing::AssertionResult ColorNear(const Color32& actual, const Color32& expected,
                                     int tolerance = 2) {
    // The tolerance takes up rounding in blends: half of 255 is 127.5, and with 128 expected both
    // 127 and 128 pass.
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.R, expected.R) && near(actual.G, expected.G) && near(actual.B, expected.B) &&
        near(actual.A, expected.A)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(actual.R) << ", " << int(actual.G) << ", " << int(actual.B) << ", "
           << int(actual.A) << ") wanted (" << int(expected.R) << ", " << int(expected.G) << ", "
           << int(expected.B) << ", " << int(expected.A) << ")";
}

class OffscreenDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = OffscreenDevice::Create({64, 64});
        // Fatal, so no test body runs with a null device.
        ASSERT_NE(device, nullptr);
    }

    // Draws the list on a black frame and returns the finished frame.
    Image Frame(DrawList& items) {
        // The order matters: the list is flushed into an open frame, and the pixels are read after
        // EndFrame because an unfinished frame does not show. Clearing the list means that the
        // next call draws only what was added since.
        device->BeginFrame(BLACK);
        items.Flush(*device);
        device->EndFrame();
        items.Clear();
        std::optional<Image> pixels = device->ReadPixels();
        // ASSERT macros work only in functions that return void, so a failed read is recorded here
        // and an empty image goes back to the test.
        EXPECT_TRUE(pixels.has_value());
        return pixels.value_or(Image());
    }

    std::unique_ptr<OffscreenDevice> device;
    DrawList list;
};

TEST_F(OffscreenDeviceTest, DrawsColouredAndTexturedQuadsWhereTheyAre) {
    const auto checker = CheckerTexture();
    const auto white = SolidTexture({255, 255, 255, 255});
    AddRect(list, nullptr, {4, 4, 28, 28}, {1.0f, 0.0f, 0.0f, 1.0f});
    // The 2 by 2 checker is stretched over 32 pixels, so a texel spans 16 and has its centre at 40
    // or 56. The points at 34 and 62 lie outside those centres and show one texel's pure colour.
    AddRect(list, checker.get(), {32, 32, 64, 64}, {1.0f, 1.0f, 1.0f, 1.0f});
    // A white texture tinted by a half-transparent green, over the black background.
    AddRect(list, white.get(), {36, 4, 60, 28}, {0.0f, 1.0f, 0.0f, 0.5f});
    const Image frame = Frame(list);
    ASSERT_EQ(frame.Width(), 64);
    ASSERT_EQ(frame.Height(), 64);

    // The tinted quad's green is 255 at alpha 0.5 over black, 127.5, so 128 within the tolerance.
    // The frame itself stays opaque, hence an alpha of 255 in each row.
    struct Case {
        const char* Where;
        int X, Y;
        Color32 Expected;
    } cases[] = {
        {"coloured quad", 16, 16, {255, 0, 0, 255}},
        // Near the outer corners, where smoothing between texels has nothing to mix in.
        {"checker top-left", 34, 34, {255, 255, 255, 255}},
        {"checker top-right", 62, 34, {0, 0, 255, 255}},
        {"checker bottom-left", 34, 62, {0, 255, 0, 255}},
        {"checker bottom-right", 62, 62, {255, 255, 0, 255}},
        {"tinted half-transparent quad", 48, 16, {0, 128, 0, 255}},
        {"background left of the quads", 1, 40, {0, 0, 0, 255}},
        {"background between the quads", 30, 16, {0, 0, 0, 255}},
        {"background below the coloured quad", 16, 45, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Where);
        EXPECT_TRUE(ColorNear(frame.GetPixel(c.X, c.Y), c.Expected));
    }
}

TEST_F(OffscreenDeviceTest, LaterItemsOfOneDepthCoverEarlierOnes) {
    AddRect(list, nullptr, {0, 0, 32, 32}, {1.0f, 0.0f, 0.0f, 1.0f});
    // The squares overlap from 16 to 32. Both have the default depth, so the order of adding
    // decides: (24, 24) lies in both and shows the blue, (8, 8) lies in the red alone.
    AddRect(list, nullptr, {16, 16, 48, 48}, {0.0f, 0.0f, 1.0f, 1.0f});
    const Image frame = Frame(list);
    EXPECT_TRUE(ColorNear(frame.GetPixel(8, 8), {255, 0, 0, 255}));
    EXPECT_TRUE(ColorNear(frame.GetPixel(24, 24), {0, 0, 255, 255}));
}

TEST_F(OffscreenDeviceTest, ReuploadsATextureWhenItsImageChanges) {
    const auto texture = SolidTexture({255, 0, 0, 255});
    AddRect(list, texture.get(), {0, 0, 64, 64}, glm::vec4(1.0f));
    EXPECT_TRUE(ColorNear(Frame(list).GetPixel(32, 32), {255, 0, 0, 255}));
    EXPECT_EQ(device->Canvas().UploadCount(), 1u);

    // Frame cleared the list, so the same quad has to be added again.
    AddRect(list, texture.get(), {0, 0, 64, 64}, glm::vec4(1.0f));
    EXPECT_TRUE(ColorNear(Frame(list).GetPixel(32, 32), {255, 0, 0, 255}));
    EXPECT_EQ(device->Canvas().UploadCount(), 1u) << "an unchanged texture is not uploaded again";

    // The Texture object stays the same and so does the size; only the pixels differ. A cache that
    // went by address or size alone would go on showing red.
    texture->SetImage(Image(1, 1, {0, 0, 255, 255}));
    AddRect(list, texture.get(), {0, 0, 64, 64}, glm::vec4(1.0f));
    EXPECT_TRUE(ColorNear(Frame(list).GetPixel(32, 32), {0, 0, 255, 255}));
    EXPECT_EQ(device->Canvas().UploadCount(), 2u);

    // A new size needs a new device texture.
    Image bigger(4, 4, {0, 255, 0, 255});
    // The copy of the old size must go when the new one is made, since the count of cached
    // textures has to stay at 1.
    texture->SetImage(std::move(bigger));
    AddRect(list, texture.get(), {0, 0, 64, 64}, glm::vec4(1.0f));
    EXPECT_TRUE(ColorNear(Frame(list).GetPixel(32, 32), {0, 255, 0, 255}));
    EXPECT_EQ(device->Canvas().CachedTextureCount(), 1u);
}

TEST_F(OffscreenDeviceTest, DropsTheDeviceCopyOfADestroyedTexture) {
    auto texture = SolidTexture({255, 0, 0, 255});
    auto other = SolidTexture({0, 0, 255, 255});
    AddRect(list, texture.get(), {0, 0, 32, 64}, glm::vec4(1.0f));
    AddRect(list, other.get(), {32, 0, 64, 64}, glm::vec4(1.0f));
    (void)Frame(list);
    EXPECT_EQ(device->Canvas().CachedTextureCount(), 2u);

    // The list was flushed and cleared by Frame, so nothing in it points to this texture any more.
    // The count is read after another frame, so the test leaves open whether the copy goes at once
    // or with the next drawing.
    texture.reset();
    AddRect(list, other.get(), {32, 0, 64, 64}, glm::vec4(1.0f));
    const Image frame = Frame(list);
    EXPECT_EQ(device->Canvas().CachedTextureCount(), 1u);
    EXPECT_TRUE(ColorNear(frame.GetPixel(48, 32), {0, 0, 255, 255}));
}

TEST_F(OffscreenDeviceTest, ANewTextureAtADestroyedOnesAddressIsUploadedAfresh) {
    // Whatever address the new texture gets, it must never show the old one's pixels.
    auto texture = SolidTexture({255, 0, 0, 255});
    AddRect(list, texture.get(), {0, 0, 64, 64}, glm::vec4(1.0f));
    // Both textures are drawn within a single frame, so a cache that noticed destroyed textures
    // only between frames would be caught. The first quad is flushed while its texture still
    // exists.
    device->BeginFrame(BLACK);
    list.Flush(*device);
    list.Clear();
    // Freed before the next one is made, so that the new texture can get the same address. Without
    // this line the old object would still be alive while the new one is built, and the two could
    // not share an address.
    texture.reset();
    texture = SolidTexture({0, 255, 0, 255});
    AddRect(list, texture.get(), {0, 0, 64, 64}, glm::vec4(1.0f));
    list.Flush(*device);
    device->EndFrame();
    list.Clear();
    EXPECT_TRUE(ColorNear(device->ReadPixels().value().GetPixel(32, 32), {0, 255, 0, 255}));
}

TEST_F(OffscreenDeviceTest, ATextureWithNoPixelsDrawsNothing) {
    const auto empty = std::make_unique<Texture>("empty text", Image());
    // The quad is tinted white, so the black expected below shows that nothing was drawn; a null
    // texture in its place would have filled the frame with white.
    AddRect(list, empty.get(), {0, 0, 64, 64}, glm::vec4(1.0f));
    EXPECT_TRUE(ColorNear(Frame(list).GetPixel(32, 32), {0, 0, 0, 255}));
}

TEST_F(OffscreenDeviceTest, ReadsNothingBeforeTheFirstFrameAndTheLastFinishedFrameAfter) {
    // Before any finished frame the answer is an empty optional and not a black image, so callers
    // have to check it.
    EXPECT_FALSE(device->ReadPixels().has_value());
    AddRect(list, nullptr, {0, 0, 64, 64}, {1.0f, 0.0f, 0.0f, 1.0f});
    (void)Frame(list);
    // A frame begun but not finished does not show.
    device->BeginFrame({0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_TRUE(ColorNear(device->ReadPixels().value().GetPixel(10, 10), {255, 0, 0, 255}));
}

// Forwards to an off-screen device but keeps no layer, so every frame is drawn whole.
class StraightDevice final : public engine::IRenderDevice {
public:
    // Keeps a reference and owns nothing, so the wrapped device has to outlive the wrapper.
    explicit StraightDevice(OffscreenDevice& device) : m_Device(device) {}
    [[nodiscard]] glm::ivec2 OutputSize() const override { return m_Device.OutputSize(); }
    // These calls are passed on unchanged, so both ways of drawing end in the same device code.
    // ReadPixels is not passed on, so the tests read from the wrapped device itself.
    void BeginFrame(const glm::vec4& clearColor) override { m_Device.BeginFrame(clearColor); }
    void DrawGeometry(const Texture* texture, std::span<const engine::Vertex> vertices,
                      std::span<const int> indices) override {
        m_Device.DrawGeometry(texture, vertices, indices);
    }
    void EndFrame() override { m_Device.EndFrame(); }

private:
    OffscreenDevice& m_Device;
};

TEST(OffscreenDeviceKeptLayer, FramesDrawnThroughTheKeptLayerHaveTheSamePixels) {
    auto kept = OffscreenDevice::Create({48, 48});
    auto whole = OffscreenDevice::Create({48, 48});
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(whole, nullptr);
    // The wrapper is used only for drawing; the pixels come from whole. Each device has its own
    // list, as the count of kept items belongs to a list, and mixing the two would blur which way
    // a frame was drawn.
    StraightDevice straight(*whole);
    DrawList keptList;
    DrawList wholeList;
    const auto ground = CheckerTexture();
    const auto glow = SolidTexture({255, 200, 40, 255}, 2);

    // A scene like the board's: textured ground under half-transparent things that move.
    struct Scene {
        glm::vec4 Clear = BLACK;
        float GroundAlpha = 1.0f;
        float Mover = 0.0f;
    };
    // A larger depth lies further back: the ground at 5, the blue quad at 4, the glow on top at 1.
    // The glow alone follows Mover, so what lies beneath it can be kept while it moves. Its width
    // of 13.5 and steps of 3.25 also put edges between whole pixels.
    const auto draw = [&](DrawList& list, engine::IRenderDevice& device, const Scene& scene) {
        list.Clear();
        AddRect(list, ground.get(), {2, 2, 46, 30}, {1.0f, 1.0f, 1.0f, scene.GroundAlpha}, 5.0f);
        AddRect(list, nullptr, {10, 20, 40, 44}, {0.2f, 0.4f, 1.0f, 0.6f}, 4.0f);
        AddRect(list, glow.get(), {scene.Mover, 8, scene.Mover + 13.5f, 21.5f},
                {1.0f, 1.0f, 1.0f, 0.5f}, 1.0f);
        device.BeginFrame(scene.Clear);
        list.Flush(device);
        device.EndFrame();
    };
    Scene scene;
    // The scene is carried from row to row, and each change builds on the last: after the two
    // moves Mover is 6.5 and stays there. Rows that change nothing are needed too, as they give
    // the list steady frames to keep; the rows after them check that a kept layer is not shown
    // once the scene has changed. Reordering the rows changes what is tested.
    const struct {
        const char* What;
        void (*Change)(Scene&);
    } frames[] = {
        {"first frame", [](Scene&) {}},
        {"same again: kept whole", [](Scene&) {}},
        {"still: copied", [](Scene&) {}},
        {"the top moves", [](Scene& s) { s.Mover += 3.25f; }},
        {"it moves on", [](Scene& s) { s.Mover += 3.25f; }},
        {"the ground fades", [](Scene& s) { s.GroundAlpha = 0.5f; }},
        {"steady", [](Scene&) {}},
        {"another clear colour",
         [](Scene& s) {
             s.Clear = {0.3f, 0.1f, 0.1f, 1.0f};
         }},
        {"steady on the new colour", [](Scene&) {}},
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.What);
        frame.Change(scene);
        draw(keptList, *kept, scene);
        draw(wholeList, straight, scene);
        const std::optional<Image> a = kept->ReadPixels();
        const std::optional<Image> b = whole->ReadPixels();
        ASSERT_TRUE(a.has_value() && b.has_value());
        // Exact equality with no tolerance: going through the kept layer must not even alter the
        // rounding of a blend.
        EXPECT_TRUE(a->Bytes() == b->Bytes()) << "the frames' pixels differ";
    }
    // Without this check the test would also pass if no layer were ever kept, since both devices
    // would then draw each frame whole.
    EXPECT_GT(keptList.KeptItems(), 0u) << "the last frames came from the kept layer";
}

TEST(OffscreenDeviceCreate, RefusesAnEmptySize) {
    // One side at zero or below is enough for a null result, even when the other is fine, so
    // callers have to check the pointer before they use it.
    EXPECT_EQ(OffscreenDevice::Create({0, 960}), nullptr);
    EXPECT_EQ(OffscreenDevice::Create({540, -1}), nullptr);
}

// A pass that fills the top half of the screen, sized from what the world says the screen is.
class TopHalfPass : public engine::IDrawPass {
public:
    // Lets the test see which size the world handed over; it stays at 0, 0 if Submit is not
    // called.
    glm::ivec2 SeenSize{0, 0};
    void Submit(engine::World&, DrawList& drawList, glm::ivec2 outputSize) override {
        SeenSize = outputSize;
        AddRect(drawList, nullptr,
                {0, 0, static_cast<float>(outputSize.x), static_cast<float>(outputSize.y) / 2},
                {1.0f, 1.0f, 1.0f, 1.0f});
    }
};

TEST(OffscreenDeviceWorld, TheWorldDrawsItsFramesOnTheDevice) {
    engine::World world;
    auto device = OffscreenDevice::Create({40, 80});
    ASSERT_NE(device, nullptr);
    // The device is handed over here, so from now on the test reaches it through GetRenderDevice
    // and no longer through the local pointer.
    world.SetRenderDevice(std::move(device));
    TopHalfPass pass;
    world.AddDrawPass(&pass);
    world.ClearColor = BLACK;
    world.Step(1.0f / 60.0f);

    EXPECT_EQ(world.ScreenSize(), glm::ivec2(40, 80));
    EXPECT_EQ(pass.SeenSize, glm::ivec2(40, 80));
    const std::optional<Image> frame = world.GetRenderDevice()->ReadPixels();
    ASSERT_TRUE(frame.has_value());
    // The pass fills half of 80 rows, so row 20 is white and row 60 keeps the clear colour.
    EXPECT_TRUE(ColorNear(frame->GetPixel(20, 20), {255, 255, 255, 255}));
    EXPECT_TRUE(ColorNear(frame->GetPixel(20, 60), {0, 0, 0, 255}));
    // The world was given a bare pointer to a local object. The pass was declared after the world
    // and is destroyed before it, so it is taken out first.
    world.RemoveDrawPass(&pass);
}

}  // namespace

namespace {

// Frames of a wide portrait-framed device: the scene lands in the centred area, the bars keep
// the clear colour, whether the frame was drawn whole or copied from the kept layer.
TEST(OffscreenDevicePortrait, AWideSurfaceDrawsInItsCentredAreaWithBarsOfTheClearColour) {
    auto kept = OffscreenDevice::Create({96, 40}, engine::sdl::Framing::PORTRAIT);
    auto whole = OffscreenDevice::Create({96, 40}, engine::sdl::Framing::PORTRAIT);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(whole, nullptr);
    // 22.5 is rounded up to 23. The bars share the other 73 columns, 36 on the left and 37 on the
    // right, so the area covers columns 36 to 58, which the spots below probe from both sides.
    EXPECT_EQ(kept->OutputSize(), glm::ivec2(23, 40));  // 40 * 9 / 16 wide, centred at x 36
    StraightDevice straight(*whole);
    const glm::vec4 clearColour{0.2f, 0.6f, 0.4f, 1.0f};
    // The clear colour in bytes: 0.2, 0.6 and 0.4 times 255 are 51, 153 and 102.
    const Color32 bar{51, 153, 102, 255};
    DrawList keptList;
    DrawList wholeList;
    const auto draw = [&](DrawList& list, engine::IRenderDevice& device, float mover) {
        list.Clear();
        // Reaches past the area on every side: nothing of it may show on the bars.
        AddRect(list, nullptr, {-10, -10, 40, 20}, {1.0f, 0.0f, 0.0f, 1.0f}, 5.0f);
        // Positions count from the corner of the area and not of the surface: x 2 is column 38.
        // Starting at y 25, below the red that ends at 20, the quad blends with the clear colour.
        AddRect(list, nullptr, {mover, 25, mover + 5, 30}, {0.0f, 0.0f, 1.0f, 0.5f}, 1.0f);
        device.BeginFrame(clearColour);
        list.Flush(device);
        device.EndFrame();
    };
    // The repeated positions give the list steady frames to keep a layer from, and the step from 2
    // to 6 makes it deal with a change after that.
    for (const float mover : {2.0f, 2.0f, 2.0f, 6.0f, 6.0f}) {
        SCOPED_TRACE("mover at " + std::to_string(mover));
        draw(keptList, *kept, mover);
        draw(wholeList, straight, mover);
        const std::optional<Image> a = kept->ReadPixels();
        const std::optional<Image> b = whole->ReadPixels();
        ASSERT_TRUE(a.has_value() && b.has_value());
        // The pixels are those of the whole surface, bars included, although OutputSize gives only
        // the area.
        ASSERT_EQ(a->Width(), 96);
        EXPECT_TRUE(a->Bytes() == b->Bytes()) << "the frames' pixels differ";
        struct Spot {
            const char* Where;
            int X, Y;
            Color32 Expected;
        } spots[] = {
            {"left bar, level with the red", 10, 5, bar},
            {"right bar, level with the red", 80, 5, bar},
            {"area's first column", 36, 5, {255, 0, 0, 255}},
            {"area's last column", 58, 5, {255, 0, 0, 255}},
            {"left bar's last column", 35, 5, bar},
            {"right bar's first column", 59, 5, bar},
            {"area below the red", 50, 35, bar},
        };
        // Probing one image is enough, as its bytes were just compared with the other's.
        for (const Spot& spot : spots) {
            SCOPED_TRACE(spot.Where);
            EXPECT_TRUE(ColorNear(a->GetPixel(spot.X, spot.Y), spot.Expected));
        }
    }
    EXPECT_GT(keptList.KeptItems(), 0u) << "the steady frames came from the kept layer";
}

}  // namespace
