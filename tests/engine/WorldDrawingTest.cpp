/*
 * Checks what the world drawing pass sends to the render device for ground quads, sprites,
 * particles and world text. A test sets up objects, steps a frame, and reads the recorded device
 * calls back as quads, which it compares with the camera's own projection, the sprites' texture
 * coordinates or the expected order. The base fixture supplies the camera, the recording device
 * and a small atlas; the particle and text fixtures build on it. Recorded calls describe the last
 * frame, so a change shows up after another step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Atlas.h"
#include "engine/AtlasBuilder.h"
#include "engine/BoxTextRasterizer.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/GroundQuad.h"
#include "engine/Log.h"
#include "engine/ParticleBurst.h"
#include "engine/RenderDevice.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/WorldDrawPass.h"
#include "engine/WorldText.h"
#include "support/RenderDoubles.h"

namespace {

// Used both for the recording device and for the camera's projection; the expected corners match
// the drawn ones only while the two agree.
constexpr glm::ivec2 kScreen{1080, 1920};
constexpr float kFrame = 1.0f / 60.0f;

using RecordingDevice = testdoubles::RecordingRenderDevice;
using testdoubles::CountingRasterizer;

// The four screen corners of a drawn quad (top-left, top-right, bottom-right, bottom-left).
struct ScreenQuad {
    engine::Vertex Corners[4];
    // Stays null for a quad drawn without a texture, which is how the sort order test recognises
    // its ground quad.
    const engine::Texture* Texture = nullptr;
};

// A world seen by the board camera, with world drawing installed and a recording device.
class WorldDrawingTest : public ::testing::Test {
protected:
    WorldDrawingTest() {
        auto recording = std::make_unique<RecordingDevice>(kScreen);
        // The world takes ownership in the next line, so the plain pointer for reading the calls
        // has to be fetched first.
        device = recording.get();
        world.SetRenderDevice(std::move(recording));
        // Drawing finds its camera by this tag; a test below changes the tag and then nothing is
        // drawn.
        cameraObject.SetTag("MainCamera");
        cameraObject.transform.SetPosition({0.0f, 30.0f, -25.0f});
        camera.LookAt({0.0f, 0.0f, -1.0f});
        engine::InstallWorldDrawing(world);

        engine::AtlasBuilder builder;
        builder.Add("Slime", engine::Image(32, 64, {0, 200, 0, 255}));
        builder.Add("Rock", engine::Image(32, 32, {90, 90, 90, 255}));
        atlas = builder.Build("Gameplay");
    }

    void Frame() { world.Step(kFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    [[nodiscard]] glm::vec3 Screen(const glm::vec3& worldPoint) const {
        return camera.WorldToScreenPoint(worldPoint, kScreen);
    }
    // Quads of the last frame in drawing order.
    [[nodiscard]] std::vector<ScreenQuad> Drawn() const {
        std::vector<ScreenQuad> quads;
        for (const auto& call : device->Calls) {
            // Four vertices make one quad, so a call with 8 gives quads at 0 and 4. Adding 3 to
            // the index, rather than subtracting from the unsigned size, keeps an empty call from
            // wrapping round.
            for (std::size_t i = 0; i + 3 < call.Vertices.size(); i += 4) {
                ScreenQuad quad;
                std::copy_n(call.Vertices.begin() + static_cast<std::ptrdiff_t>(i), 4,
                            quad.Corners);
                quad.Texture = call.Texture;
                quads.push_back(quad);
            }
        }
        return quads;
    }
    // Places a sprite by the name of its atlas picture and hands back the renderer, so that a test
    // can change size, pivot or tint before the first frame is drawn.
    engine::SpriteRenderer& AddSprite(const std::string& name, const glm::vec3& position,
                                      const char* key = "Slime") {
        auto& object = world.CreateObject(name);
        object.transform.SetPosition(position);
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(atlas->Find(key));
        return renderer;
    }

    engine::LogCapture capture;
    engine::World world;
    // Not owned; it points into the device held by the world and is set in the constructor's body.
    RecordingDevice* device = nullptr;
    // These initialisers run in declaration order: the object needs the world above it, and the
    // camera below needs the object. All three exist when the constructor's body starts.
    engine::GameObject& cameraObject = world.CreateObject("CAM_Main");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    std::unique_ptr<engine::Atlas> atlas;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(WorldDrawingTest, GroundQuadCornersLandWhereTheCameraProjectsThem) {
    struct Case {
        const char* Name;
        glm::vec3 Position;
        glm::vec2 Size;
        glm::vec3 Scale;
    };
    const Case cases[] = {
        {"cell at the centre", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
        {"cell off to the side", {3.0f, 0.0f, 4.0f}, {2.0f, 1.5f}, {1.0f, 1.0f, 1.0f}},
        {"raised and scaled", {-2.0f, 1.5f, -3.0f}, {1.0f, 1.0f}, {2.0f, 1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& cell = world.CreateObject("Cell");
        cell.transform.SetPosition(c.Position);
        cell.transform.LocalScale = c.Scale;
        auto& quad = cell.AddComponent<engine::GroundQuad>();
        quad.Size = c.Size;
        Frame();
        const std::vector<ScreenQuad> drawn = Drawn();
        ASSERT_EQ(drawn.size(), 1u);
        // The quad lies flat, so the second size component runs along z and is scaled by the z
        // scale; the y scale plays no part. The third case gives hx = 0.5 * 1 * 2 = 1 and hz = 0.5
        // * 1 * 0.5 = 0.25.
        const float hx = 0.5f * c.Size.x * c.Scale.x;
        const float hz = 0.5f * c.Size.y * c.Scale.z;
        // The order is far-left, far-right, near-right, near-left, the same as the top-left to
        // bottom-left order of the drawn corners. Larger z is farther away, because the camera
        // stands at z = -25.
        const glm::vec3 expected[4] = {
            c.Position + glm::vec3(-hx, 0, hz), c.Position + glm::vec3(hx, 0, hz),
            c.Position + glm::vec3(hx, 0, -hz), c.Position + glm::vec3(-hx, 0, -hz)};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            ExpectNear(drawn[0].Corners[i].Position, glm::vec2(Screen(expected[i])), 0.01f);
        }
        // Without this the next case would find two quads and fail its count of one.
        world.Destroy(cell);
    }
}

TEST_F(WorldDrawingTest, GroundQuadMapsItsCornersThroughTextureScaleAndOffset) {
    auto& cell = world.CreateObject("Cell");
    auto& quad = cell.AddComponent<engine::GroundQuad>();
    quad.SetTexture(atlas->GetPage(0));
    quad.TextureOffset = {0.25f, 0.5f};
    quad.TextureScale = {0.5f, 0.25f};
    quad.Tint = {1.0f, 0.5f, 0.5f, 0.8f};
    Frame();
    const std::vector<ScreenQuad> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Texture, atlas->GetPage(0));
    // A corner's coordinate is the offset plus the scale times 0 or 1: 0.25 + 0.5 = 0.75 across
    // and 0.5 + 0.25 = 0.75 down. The offset itself belongs to the far-left corner.
    const glm::vec2 expected[4] = {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(drawn[0].Corners[i].TexCoord, expected[i], 1e-6f);
        EXPECT_EQ(drawn[0].Corners[i].Color, quad.Tint);
    }
}

TEST_F(WorldDrawingTest, GroundQuadWithASpriteShowsExactlyItsRectangle) {
    const engine::Sprite* rock = atlas->Find("Rock");
    auto& cell = world.CreateObject("Cell");
    auto& quad = cell.AddComponent<engine::GroundQuad>();
    // The sprite numbers its corners in another order than the quad does, so quad corners 0, 1, 2,
    // 3 pair with sprite corners 2, 3, 1, 0.
    quad.SetSprite(rock);
    Frame();
    const std::vector<ScreenQuad> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Texture, rock->GetTexture());
    // Far-left shows the sprite's top-left, near-right its bottom-right.
    ExpectNear(drawn[0].Corners[0].TexCoord, rock->Uv(2), 1e-6f);
    ExpectNear(drawn[0].Corners[1].TexCoord, rock->Uv(3), 1e-6f);
    ExpectNear(drawn[0].Corners[2].TexCoord, rock->Uv(1), 1e-6f);
    ExpectNear(drawn[0].Corners[3].TexCoord, rock->Uv(0), 1e-6f);
}

TEST_F(WorldDrawingTest, BillboardIsAnUprightScreenRectangleOnItsPivot) {
    struct Case {
        const char* Name;
        glm::vec3 Position;
        glm::vec2 Size;
        glm::vec2 Pivot;
    };
    const Case cases[] = {
        {"centre pivot", {1.0f, 0.0f, 2.0f}, {2.0f, 1.0f}, {0.5f, 0.5f}},
        {"standing on its feet", {-4.0f, 0.0f, 6.0f}, {1.0f, 2.0f}, {0.5f, 0.0f}},
        {"near the screen edge", {7.0f, 0.5f, -8.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& renderer = AddSprite("Slime", c.Position);
        renderer.Size = c.Size;
        // Has to follow the SetSprite call made in AddSprite, since setting a sprite overwrites
        // the pivot.
        renderer.Pivot = c.Pivot;
        Frame();
        const std::vector<ScreenQuad> drawn = Drawn();
        ASSERT_EQ(drawn.size(), 1u);
        const engine::Vertex* v = drawn[0].Corners;
        // Axis-aligned: top and bottom edges level, left and right edges plumb.
        EXPECT_FLOAT_EQ(v[0].Position.y, v[1].Position.y);
        EXPECT_FLOAT_EQ(v[2].Position.y, v[3].Position.y);
        EXPECT_FLOAT_EQ(v[0].Position.x, v[3].Position.x);
        EXPECT_FLOAT_EQ(v[1].Position.x, v[2].Position.x);
        const glm::vec3 anchor = Screen(c.Position);
        // The z of a projected point is its depth, and the scale is taken there. The whole
        // rectangle uses this one scale, which is why a billboard keeps level edges where a ground
        // quad is foreshortened.
        const float ppu = camera.PixelsPerUnit(anchor.z, kScreen);
        const float width = v[1].Position.x - v[0].Position.x;
        // Screen y grows downwards, so bottom minus top is positive.
        const float height = v[3].Position.y - v[0].Position.y;
        EXPECT_NEAR(width, c.Size.x * ppu, 0.01f);
        EXPECT_NEAR(height, c.Size.y * ppu, 0.01f);
        // The pivot's point of the rectangle sits on the projected position.
        EXPECT_NEAR(v[0].Position.x + c.Pivot.x * width, anchor.x, 0.01f);
        // The pivot's y is measured up from the bottom edge. With a pivot of 0 the bottom edge
        // itself lies on the projected position, and with 0.5 the middle does.
        EXPECT_NEAR(v[3].Position.y - c.Pivot.y * height, anchor.y, 0.01f);
        world.Destroy(renderer.GetGameObject());
    }
}

TEST_F(WorldDrawingTest, BillboardCornersCarryTheSpritesTextureCoordinates) {
    auto& renderer = AddSprite("Slime", {0.0f, 0.0f, 0.0f});
    const engine::Sprite* slime = renderer.GetSprite();
    renderer.Tint = {0.2f, 0.4f, 0.6f, 0.5f};
    Frame();
    const std::vector<ScreenQuad> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Texture, slime->GetTexture());
    ExpectNear(drawn[0].Corners[0].TexCoord, slime->Uv(2), 1e-6f);  // top-left
    ExpectNear(drawn[0].Corners[1].TexCoord, slime->Uv(3), 1e-6f);  // top-right
    ExpectNear(drawn[0].Corners[2].TexCoord, slime->Uv(1), 1e-6f);  // bottom-right
    ExpectNear(drawn[0].Corners[3].TexCoord, slime->Uv(0), 1e-6f);  // bottom-left
    EXPECT_EQ(drawn[0].Corners[2].Color, renderer.Tint);
}

TEST_F(WorldDrawingTest, SpriteTakesItsPivotFromTheSprite) {
    auto& renderer = AddSprite("Slime", {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(renderer.Pivot, glm::vec2(0.5f, 0.5f));
    engine::Sprite feet("feet", atlas->GetPage(0), {0, 0, 4, 4}, {0.5f, 0.0f});
    // The new sprite's pivot replaces the centred one that the renderer took from the atlas
    // picture.
    renderer.SetSprite(&feet);
    EXPECT_EQ(renderer.Pivot, glm::vec2(0.5f, 0.0f));
}

TEST_F(WorldDrawingTest, FarObjectsAreDrawnBeforeNearOnes) {
    // Distinct textures so each is its own call; the near one is made first.
    auto& nearText = world.CreateObject("Near").AddComponent<engine::WorldText>();
    nearText.GetGameObject().transform.SetPosition({0.0f, 0.0f, -6.0f});
    nearText.SetText("near");
    auto& far = AddSprite("Far", {0.0f, 0.0f, 6.0f});
    AddSprite("Middle", {2.0f, 0.0f, 0.0f}, "Rock");
    Frame();
    const std::vector<ScreenQuad> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    // Both sprites come from one atlas page, so the texture separates them from the text, and the
    // depths at the end separate the two from each other.
    EXPECT_EQ(drawn[0].Texture, far.GetSprite()->GetTexture());
    EXPECT_EQ(drawn[2].Texture, nearText.GetTexture());
    // The far one is higher on the screen: it is the one drawn first.
    EXPECT_LT(drawn[0].Corners[0].Position.y, drawn[2].Corners[0].Position.y);
    const auto& items = world.LastDrawList().Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_GT(items[1].Depth, items[2].Depth);  // far (added second) deeper than middle
}

TEST_F(WorldDrawingTest, SortOrderComesBeforeDepth) {
    auto& nearSprite = AddSprite("Near", {0.0f, 0.0f, -6.0f}, "Rock");
    auto& farSprite = AddSprite("Far", {0.0f, 0.0f, 6.0f});
    auto& ground = world.CreateObject("Cell");
    ground.transform.SetPosition({0.0f, 0.0f, -10.0f});  // nearer than both sprites
    ground.AddComponent<engine::GroundQuad>();
    // Puts the near sprite under the far one, which keeps its default order, although depth alone
    // would draw the near one last.
    nearSprite.SortOrder = -1;
    Frame();
    const std::vector<ScreenQuad> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    // The ground quad is nearest of the three and still comes first, so its default order must lie
    // below the -1 set above.
    EXPECT_EQ(drawn[0].Texture, nullptr);  // the untextured ground quad, under everything
    // The sprites share a texture, so they are told apart by the texture coordinate of their
    // top-left corner.
    EXPECT_EQ(drawn[1].Corners[0].TexCoord, nearSprite.GetSprite()->Uv(2));
    EXPECT_EQ(drawn[2].Corners[0].TexCoord, farSprite.GetSprite()->Uv(2));
}

TEST_F(WorldDrawingTest, NeighbouringSpritesOfOnePageAreOneDeviceCall) {
    AddSprite("A", {0.0f, 0.0f, 4.0f});
    AddSprite("B", {1.0f, 0.0f, 2.0f}, "Rock");
    Frame();
    // The two are neighbours in drawing order and use the same page, so their quads join in one
    // call of 2 * 4 = 8 vertices.
    ASSERT_EQ(device->Calls.size(), 1u);
    EXPECT_EQ(device->Calls[0].Vertices.size(), 8u);
    EXPECT_EQ(device->Calls[0].Texture, atlas->GetPage(0));
}

TEST_F(WorldDrawingTest, OnlyActiveEnabledRenderablesDraw) {
    auto& renderer = AddSprite("Slime", {0.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(Drawn().size(), 1u);

    renderer.GetGameObject().SetActive(false);
    Frame();
    EXPECT_TRUE(Drawn().empty());
    renderer.GetGameObject().SetActive(true);
    renderer.SetEnabled(false);
    Frame();
    EXPECT_TRUE(Drawn().empty());
    renderer.SetEnabled(true);
    Frame();
    // Drawing again between the switches shows that an empty result comes from the switch just
    // tried and not from an earlier one still in force.
    EXPECT_EQ(Drawn().size(), 1u);

    // A parent switched off hides its children.
    auto& board = world.CreateObject("Board");
    renderer.GetGameObject().SetParent(&board);
    board.SetActive(false);
    Frame();
    EXPECT_TRUE(Drawn().empty());
    // Switched back on so that the last check depends on the destroyed component alone.
    board.SetActive(true);

    renderer.GetGameObject().DestroyComponent(renderer);
    Frame();
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(WorldDrawingTest, ObjectsBehindTheCameraAreSkipped) {
    const glm::vec3 eye = cameraObject.transform.GetPosition();
    const glm::vec3 forward = cameraObject.transform.Forward();
    AddSprite("Behind", eye - forward * 5.0f);
    AddSprite("Inside the near plane", eye + forward * 0.1f);
    auto& cell = world.CreateObject("Straddling");
    cell.transform.SetPosition({0.0f, 0.0f, -25.0f});
    // A quad of 100 units centred below the camera reaches from z = -75 to z = 25, partly behind
    // the eye and partly in front. It is left out as a whole and not cut at the near plane.
    cell.AddComponent<engine::GroundQuad>().Size = {100.0f, 100.0f};
    Frame();
    EXPECT_TRUE(Drawn().empty());
    // The skipped objects do not even enter the draw list, which is a stronger check than finding
    // no device calls.
    EXPECT_TRUE(world.LastDrawList().Items().empty());
}

TEST_F(WorldDrawingTest, SpriteWhoseAtlasIsGoneDrawsNothing) {
    AddSprite("Slime", {0.0f, 0.0f, 0.0f});
    // The renderer still has its sprite set, but the page that the sprite was cut from goes with
    // the atlas. The frame after that must get by without it.
    atlas.reset();
    Frame();
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(WorldDrawingTest, WithoutAMainCameraNothingIsDrawnAndOneWarningLogged) {
    AddSprite("Slime", {0.0f, 0.0f, 0.0f});
    cameraObject.SetTag("Untagged");
    // Three frames without a camera must give one warning in total, not one for each frame.
    Frames(3);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(
        capture.Count(engine::LogLevel::WARNING, "World drawing: no camera tagged MainCamera"), 1);
}

TEST_F(WorldDrawingTest, WithoutTheDrawPassRenderablesAreNotDrawn) {
    AddSprite("Slime", {0.0f, 0.0f, 0.0f});
    // The pass sits on an object of this name, created when drawing was installed. Renderables do
    // not draw themselves, so switching that object off is enough to empty the frame.
    world.Find("WorldDrawing")->SetActive(false);
    Frame();
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(WorldDrawingTest, InstallingTwiceKeepsOnePass) {
    engine::WorldDrawPass& first = *world.FindObjectOfType<engine::WorldDrawPass>();
    // The fixture has already installed drawing, so this second call must return the existing
    // pass. A second pass would also show up below as two quads for one sprite.
    EXPECT_EQ(&engine::InstallWorldDrawing(world), &first);
    AddSprite("Slime", {0.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(Drawn().size(), 1u);
}

class ParticleBurstTest : public WorldDrawingTest {
protected:
    // Sets the burst up without starting it. The lifetime of 0.5 s is 30 frames, which the fading
    // test counts on, and so is the alpha of 0.8.
    engine::ParticleBurst& MakeBurst(const glm::vec3& origin) {
        auto& object = world.CreateObject("Splash");
        object.transform.SetPosition(origin);
        auto& burst = object.AddComponent<engine::ParticleBurst>();
        burst.Count = 10;
        burst.Lifetime = 0.5f;
        burst.Tint = {0.3f, 0.6f, 1.0f, 0.8f};
        return burst;
    }
};

TEST_F(ParticleBurstTest, PlayEmitsCountParticlesAtTheObject) {
    const glm::vec3 origin{1.0f, 0.5f, 2.0f};
    auto& burst = MakeBurst(origin);
    EXPECT_FALSE(burst.IsPlaying());
    burst.Play();
    // The particles are there as soon as Play returns, before any frame has moved them, so they
    // must all sit exactly on the object.
    ASSERT_EQ(burst.Particles().size(), 10u);
    for (const auto& p : burst.Particles()) {
        EXPECT_EQ(p.Position, origin);
        const float speed = glm::length(p.Velocity);
        // The small margin allows for rounding when a speed is turned into a velocity and measured
        // again as a length.
        EXPECT_GE(speed, burst.MinSpeed - 1e-4f);
        EXPECT_LE(speed, burst.MaxSpeed + 1e-4f);
    }
    Frame();
    EXPECT_EQ(Drawn().size(), 10u);
}

TEST_F(ParticleBurstTest, ParticlesFlyUnderGravityInGameTime) {
    auto& burst = MakeBurst({0.0f, 0.0f, 0.0f});
    burst.Play();
    // A copy, because the burst changes its own list as the frames go by and the start velocities
    // are needed afterwards.
    const std::vector<engine::ParticleBurst::Particle> start = burst.Particles();
    Frames(12);  // 0.2 s
    ASSERT_EQ(burst.Particles().size(), start.size());
    for (std::size_t i = 0; i < start.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& p = burst.Particles()[i];
        EXPECT_NEAR(p.Age, 0.2f, 1e-4f);
        // Gravity adds its y times the elapsed 0.2 s to the vertical speed, while the sideways
        // speed stays as it was.
        EXPECT_NEAR(p.Velocity.y, start[i].Velocity.y + burst.Gravity.y * 0.2f, 1e-3f);
        EXPECT_NEAR(p.Velocity.x, start[i].Velocity.x, 1e-5f);
        // Moved along its start velocity, bent down by gravity.
        EXPECT_NEAR(p.Position.x, start[i].Velocity.x * 0.2f, 1e-3f);
        // Tested as "lower than without gravity", since the exact drop depends on how the step
        // adds up velocity and position.
        EXPECT_LT(p.Position.y, start[i].Velocity.y * 0.2f);
    }

    // Stopped game time stops them.
    world.GetTime().TimeScale = 0.0f;
    const auto frozen = burst.Particles();
    Frames(30);
    EXPECT_EQ(burst.Particles()[0].Position, frozen[0].Position);
    EXPECT_EQ(burst.Particles().size(), frozen.size());
}

TEST_F(ParticleBurstTest, ParticlesFadeAndTheBurstStopsWhenTheyExpire) {
    auto& burst = MakeBurst({0.0f, 0.0f, 0.0f});
    burst.Play();
    Frames(15);  // half the lifetime
    ASSERT_TRUE(burst.IsPlaying());
    const std::vector<ScreenQuad> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 10u);
    // At 0.25 s of 0.5 s half the life is left, so the tint's alpha of 0.8 has fallen to 0.4. The
    // colour channels do not fade.
    EXPECT_NEAR(drawn[0].Corners[0].Color.a, 0.8f * 0.5f, 0.01f);
    EXPECT_EQ(drawn[0].Corners[0].Color.r, 0.3f);
    // Frame 30 completes the 0.5 s lifetime; the particles are removed and with them the playing
    // state.
    Frames(15);
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(ParticleBurstTest, SameSeedSameBurst) {
    auto& burst = MakeBurst({0.0f, 0.0f, 0.0f});
    world.GetRandom().SetSeed(77);
    burst.Play();
    const auto first = burst.Particles();
    world.GetRandom().SetSeed(77);
    // Played again while the first burst is still alive. The list keeps the same length, so a new
    // burst replaces the old particles instead of adding to them.
    burst.Play();
    ASSERT_EQ(burst.Particles().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(burst.Particles()[i].Velocity, first[i].Velocity);
    }
    // Without setting the seed again the world's random generator carries on from where it was,
    // and the velocities differ.
    burst.Play();
    EXPECT_NE(burst.Particles()[0].Velocity, first[0].Velocity);
}

TEST_F(ParticleBurstTest, NothingToEmitEmitsNothing) {
    auto& burst = MakeBurst({0.0f, 0.0f, 0.0f});
    burst.Count = 0;
    burst.Play();
    EXPECT_FALSE(burst.IsPlaying());
    // Made valid again so that the zero lifetime is the only reason left for an empty burst.
    burst.Count = 5;
    burst.Lifetime = 0.0f;
    burst.Play();
    EXPECT_FALSE(burst.IsPlaying());
}

TEST_F(ParticleBurstTest, PlaysOnEnableWhenAskedAndStopsWhenSwitchedOff) {
    auto& burst = MakeBurst({0.0f, 0.0f, 0.0f});
    burst.PlayOnEnable = true;
    // Setting the flag on a burst that is already enabled starts nothing. It takes effect on the
    // way from off to on, so the object is switched off first.
    burst.GetGameObject().SetActive(false);
    EXPECT_FALSE(burst.IsPlaying());
    burst.GetGameObject().SetActive(true);
    EXPECT_EQ(burst.Particles().size(), 10u);
    // Disabling the component clears the playing state at once, with no frame in between.
    burst.SetEnabled(false);
    EXPECT_FALSE(burst.IsPlaying());
}

TEST_F(ParticleBurstTest, ParticlesWithASpriteUseItsPicture) {
    auto& burst = MakeBurst({0.0f, 0.0f, 0.0f});
    burst.SetSprite(atlas->Find("Rock"));
    burst.Play();
    Frame();
    const std::vector<ScreenQuad> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_EQ(drawn[0].Texture, atlas->GetPage(0));
    // Ten particles with the same picture share one texture and so fit in a single call.
    EXPECT_EQ(device->Calls.size(), 1u);
    ExpectNear(drawn[0].Corners[0].TexCoord, atlas->Find("Rock")->Uv(2), 1e-6f);
}

class WorldTextTest : public WorldDrawingTest {
protected:
    WorldTextTest() {
        auto counting = std::make_unique<CountingRasterizer>();
        // Fetched before the world takes ownership, as with the device; the tests read the number
        // of renders through it.
        rasterizer = counting.get();
        world.SetTextRasterizer(std::move(counting));
        auto& object = world.CreateObject("WellCount");
        object.transform.SetPosition({0.0f, 1.0f, 0.0f});
        text = &object.AddComponent<engine::WorldText>();
    }
    CountingRasterizer* rasterizer = nullptr;
    engine::WorldText* text = nullptr;
};

TEST_F(WorldTextTest, RendersAgainOnlyWhenTextOrSizeChanges) {
    text->SetText("3");
    // Three frames draw the text three times but need its pixels once.
    Frames(3);
    EXPECT_EQ(rasterizer->Renders, 1);
    ASSERT_NE(text->GetTexture(), nullptr);
    const uint64_t version = text->GetTexture()->Version();

    text->SetText("3");
    // The tint is applied to the vertices, so it needs no new pixels and the texture's version
    // stays the same.
    text->Tint = {1.0f, 0.0f, 0.0f, 1.0f};
    Frames(2);
    EXPECT_EQ(rasterizer->Renders, 1);
    EXPECT_EQ(text->GetTexture()->Version(), version);

    text->SetText("12");
    Frames(2);
    EXPECT_EQ(rasterizer->Renders, 2);
    EXPECT_GT(text->GetTexture()->Version(), version);

    text->SetPixelSize(text->GetPixelSize() * 2);
    Frame();
    EXPECT_EQ(rasterizer->Renders, 3);
    // Setting the size it already has must not count as a change.
    text->SetPixelSize(text->GetPixelSize());
    Frame();
    EXPECT_EQ(rasterizer->Renders, 3);
}

TEST_F(WorldTextTest, DrawsItsTextureAsABillboardOfItsWorldHeight) {
    text->SetText("42");
    text->WorldHeight = 0.75f;
    text->Tint = {1.0f, 0.9f, 0.2f, 1.0f};
    Frame();
    const std::vector<ScreenQuad> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Texture, text->GetTexture());
    const engine::Vertex* v = drawn[0].Corners;
    EXPECT_FLOAT_EQ(v[0].Position.y, v[1].Position.y);
    EXPECT_FLOAT_EQ(v[0].Position.x, v[3].Position.x);
    const glm::vec3 anchor = Screen({0.0f, 1.0f, 0.0f});
    const float height = v[3].Position.y - v[0].Position.y;
    const float width = v[1].Position.x - v[0].Position.x;
    // The world height fixes the size on the screen, and the width follows from the texture's
    // proportions, so longer text becomes wider and not lower.
    EXPECT_NEAR(height, 0.75f * camera.PixelsPerUnit(anchor.z, kScreen), 0.01f);
    const engine::Texture* texture = text->GetTexture();
    EXPECT_NEAR(width / height,
                static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()),
                1e-3f);
    // The middle of the quad lies on the object's projected position: text is centred both ways.
    EXPECT_NEAR((v[0].Position.x + v[1].Position.x) * 0.5f, anchor.x, 0.01f);
    EXPECT_NEAR((v[0].Position.y + v[3].Position.y) * 0.5f, anchor.y, 0.01f);
    EXPECT_EQ(v[0].Color, text->Tint);
    // The quad shows the whole texture from corner to corner, and a tolerance of zero asks for
    // exactly 0 and 1.
    ExpectNear(v[0].TexCoord, {0.0f, 0.0f}, 0.0f);
    ExpectNear(v[2].TexCoord, {1.0f, 1.0f}, 0.0f);
}

TEST_F(WorldTextTest, EmptyTextDrawsNothing) {
    Frame();
    EXPECT_TRUE(Drawn().empty());
    // Empty text is dropped before it gets to the rasterizer, not rendered into a blank picture.
    EXPECT_EQ(rasterizer->Renders, 0);
    text->SetText("5");
    Frame();
    EXPECT_EQ(Drawn().size(), 1u);
    text->SetText("");
    Frame();
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(WorldTextTest, OutlineIsDrawnUnderTheTextWithoutMovingIt) {
    text->SetText("42");
    text->WorldHeight = 0.75f;
    text->Tint = {1.0f, 1.0f, 1.0f, 0.5f};
    Frame();
    // A copy from the frame without an outline, used below as the reference position. Reading with
    // at() throws if nothing was drawn.
    const ScreenQuad plain = Drawn().at(0);

    text->OutlineColor = {0.1f, 0.1f, 0.2f, 1.0f};
    text->SetOutlineWidth(6);
    Frame();
    const std::vector<ScreenQuad> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    ASSERT_NE(text->GetOutlineTexture(), nullptr);
    EXPECT_EQ(drawn[0].Texture, text->GetOutlineTexture());
    EXPECT_EQ(drawn[1].Texture, text->GetTexture());
    for (int corner = 0; corner < 4; ++corner) {
        ExpectNear(drawn[1].Corners[corner].Position, plain.Corners[corner].Position, 1e-3f);
    }
    // Six texture pixels of margin on every side, at the text's own pixel size.
    const float pixel = (plain.Corners[3].Position.y - plain.Corners[0].Position.y) /
                        static_cast<float>(text->GetTexture()->Height());
    // The outline's top-left corner moves out by 6 texture pixels up and left, and its
    // bottom-right by the same amount the other way. Equal margins keep both quads on the same
    // centre.
    ExpectNear(drawn[0].Corners[0].Position, plain.Corners[0].Position - glm::vec2(6.0f * pixel),
               1e-2f);
    ExpectNear(drawn[0].Corners[2].Position, plain.Corners[2].Position + glm::vec2(6.0f * pixel),
               1e-2f);
    // The outline keeps its own colour but fades with the text: its alpha of 1.0 comes out as 0.5,
    // the alpha of the tint.
    EXPECT_EQ(drawn[0].Corners[0].Color, glm::vec4(0.1f, 0.1f, 0.2f, 0.5f));

    // Taken after the outline's first rendering, so the check below counts new renders alone.
    // Changing the outline's colour or setting the same width again adds none.
    const int renders = rasterizer->Renders;
    text->OutlineColor = {1.0f, 1.0f, 1.0f, 1.0f};
    text->SetOutlineWidth(6);
    Frames(2);
    EXPECT_EQ(rasterizer->Renders, renders) << "nothing changed that needs new pixels";
    // A width of zero removes the outline's quad and leaves the text's own.
    text->SetOutlineWidth(0);
    Frame();
    EXPECT_EQ(Drawn().size(), 1u);
}

}  // namespace
