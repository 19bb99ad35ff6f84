/*
 * Checks how a draw list sorts submitted items, joins neighbours of one texture into a single call
 * and, on a device that keeps a layer, reuses the picture of the bottom items that stayed the
 * same. Tests add items, flush the list to a test device and compare what that device received.
 * Each quad carries its id in the red channel of its colour, which survives sorting and batching
 * and shows the final order. A list or device used for several rounds has to be cleared between
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/RenderDevice.h"
#include "support/RenderDoubles.h"

namespace {

using RecordingDevice = testdoubles::RecordingRenderDevice;

// Corner k goes with texture coordinate k, so both arrays must keep the same order around the
// quad.
constexpr glm::vec2 kCorners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
constexpr glm::vec2 kTexCoords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

class DrawListTest : public ::testing::Test {
protected:
    // A quad whose colour's red channel carries `id`, so the draw order can be read back.
    void Quad(const engine::Texture* texture, engine::DrawKey key, int id) {
        // Small whole numbers are exact in a float, so casting the red channel back to int gives
        // the same id.
        list.AddQuad(texture, key, kCorners, kTexCoords,
                     glm::vec4(static_cast<float>(id), 1.0f, 1.0f, 1.0f));
    }
    // The ids of the quads in the order the device received them.
    [[nodiscard]] std::vector<int> DrawnIds() const {
        std::vector<int> ids;
        for (const auto& call : device.Calls) {
            // A quad has four vertices, so every fourth one starts a new quad, whether or not
            // quads share a call. This holds only while everything drawn is a quad.
            for (std::size_t i = 0; i < call.Vertices.size(); i += 4) {
                ids.push_back(static_cast<int>(call.Vertices[i].Color.r));
            }
        }
        return ids;
    }

    // Two separate textures, which the tests tell apart by address.
    engine::Texture a{"a", engine::Image(4, 4)};
    engine::Texture b{"b", engine::Image(4, 4)};
    engine::DrawList list;
    RecordingDevice device;
};

TEST_F(DrawListTest, DrawsByLayerThenSortOrderThenFarthestFirstThenSubmission) {
    using engine::DrawLayer::INTERFACE;
    using engine::DrawLayer::WORLD;
    struct Case {
        const char* Name;
        std::vector<engine::DrawKey> Keys;  // submitted in this order, ids 0, 1, ...
        std::vector<int> Expected;
    };
    // Expected lists ids in drawing order. Depths 1, 5, 3 for ids 0, 1, 2 give 1, 2, 0, farthest
    // first. With NaN, 1, 0 the NaN counts as zero: id 1 is farthest, and ids 0 and 2 tie and keep
    // their submission order, giving 1, 0, 2. Ordering comparisons with NaN are false both ways,
    // so without such a rule it would have no definite place.
    const Case cases[] = {
        {"interface over world whatever the depth",
         {{INTERFACE, 0, 100.0f}, {WORLD, 0, 1.0f}},
         {1, 0}},
        {"far before near", {{WORLD, 0, 1.0f}, {WORLD, 0, 5.0f}, {WORLD, 0, 3.0f}}, {1, 2, 0}},
        {"higher sort order later even when farther",
         {{WORLD, 1, 50.0f}, {WORLD, 0, 1.0f}, {WORLD, -1, 0.5f}},
         {2, 1, 0}},
        {"ties keep submission order",
         {{WORLD, 0, 2.0f}, {WORLD, 0, 2.0f}, {WORLD, 0, 2.0f}},
         {0, 1, 2}},
        {"a depth that is not a number counts as zero",
         {{WORLD, 0, std::numeric_limits<float>::quiet_NaN()}, {WORLD, 0, 1.0f}, {WORLD, 0, 0.0f}},
         {1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The list and the device serve all cases, so both are emptied, or quads of the previous
        // case would be counted again.
        list.Clear();
        device.Calls.clear();
        for (std::size_t i = 0; i < c.Keys.size(); ++i) {
            // Alternating textures: every item is its own call, so order is all that is seen.
            Quad(i % 2 == 0 ? &a : &b, c.Keys[i], static_cast<int>(i));
        }
        list.Flush(device);
        EXPECT_EQ(DrawnIds(), c.Expected);
    }
}

TEST_F(DrawListTest, OldLayerAndDepthFormSortsAsSortOrderZero) {
    // Red is 0, so this quad reads back as id 0. It has to land between sort orders -1 and 1,
    // although its depth of 1 lies between their depths of 0 and 9 the other way round.
    list.AddQuad(&a, engine::DrawLayer::WORLD, 1.0f, kCorners, kTexCoords, glm::vec4(0, 1, 1, 1));
    Quad(&b, {engine::DrawLayer::WORLD, -1, 0.0f}, 1);
    Quad(&a, {engine::DrawLayer::WORLD, 1, 9.0f}, 2);
    list.Flush(device);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 0, 2}));
}

TEST_F(DrawListTest, NeighbouringItemsOfOneTextureShareOneCall) {
    // The farther quad is submitted first, so sorting leaves the two in submission order.
    Quad(&a, {engine::DrawLayer::WORLD, 0, 2.0f}, 0);
    Quad(&a, {engine::DrawLayer::WORLD, 0, 1.0f}, 1);
    // Flush returns the number of draw calls it made.
    EXPECT_EQ(list.Flush(device), 1);
    ASSERT_EQ(device.Calls.size(), 1u);
    const RecordingDevice::Call& call = device.Calls[0];
    EXPECT_EQ(call.Texture, &a);
    ASSERT_EQ(call.Vertices.size(), 8u);
    // The second quad's triangles point at its own corners, after the first quad's four.
    EXPECT_EQ(call.Indices, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(DrawnIds(), (std::vector<int>{0, 1}));
}

// Only items that are neighbours after sorting may share a call. Joining the two outer quads of a,
// b, a would draw one of them on the wrong side of b.
TEST_F(DrawListTest, InterleavedTexturesBreakTheBatch) {
    struct Case {
        const char* Name;
        std::vector<const engine::Texture*> Textures;  // far to near
        int ExpectedCalls;
    };
    // A null texture stands for plain colour. Two such quads, then a, then one more make three
    // calls, as the last is cut off from the first run.
    const engine::Texture* none = nullptr;
    const Case cases[] = {
        {"a b a", {&a, &b, &a}, 3},
        {"a a b b", {&a, &a, &b, &b}, 2},
        {"plain colour runs batch too", {none, none, &a, none}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        list.Clear();
        device.Calls.clear();
        for (std::size_t i = 0; i < c.Textures.size(); ++i) {
            // Depths run 10, 9, 8 and so on, so farthest first equals submission order and the ids
            // must come back ascending.
            Quad(c.Textures[i], {engine::DrawLayer::WORLD, 0, 10.0f - static_cast<float>(i)},
                 static_cast<int>(i));
        }
        EXPECT_EQ(list.Flush(device), c.ExpectedCalls);
        ASSERT_EQ(device.Calls.size(), static_cast<std::size_t>(c.ExpectedCalls));
        EXPECT_EQ(device.Calls.front().Texture, c.Textures.front());
        std::vector<int> expectedIds(c.Textures.size());
        for (std::size_t i = 0; i < expectedIds.size(); ++i) {
            expectedIds[i] = static_cast<int>(i);
        }
        EXPECT_EQ(DrawnIds(), expectedIds);
    }
}

TEST_F(DrawListTest, ItemsWithoutTrianglesAreDropped) {
    const engine::Vertex vertex{};
    const int index = 0;
    // An index without vertices, then a vertex without indices. Both are refused on being added,
    // so the list is empty even before the flush.
    list.Add(&a, engine::DrawKey{}, {}, std::span<const int>(&index, 1));
    list.Add(&a, engine::DrawKey{}, std::span<const engine::Vertex>(&vertex, 1), {});
    EXPECT_TRUE(list.Items().empty());
    EXPECT_EQ(list.Flush(device), 0);
    EXPECT_TRUE(device.Calls.empty());
}

TEST_F(DrawListTest, IndexOutsideTheItemReadsItsFirstCorner) {
    const engine::Vertex vertices[3] = {{{1, 1}}, {{2, 2}}, {{3, 3}}};
    // The item has three vertices, so 7 and -2 lie outside 0 to 2 and are replaced by 0, while the
    // valid 0 stays.
    const int indices[3] = {0, 7, -2};
    list.Add(&a, engine::DrawKey{}, vertices, indices);
    // Same texture and same key, so the quad lands behind the triangle in the same call. An index
    // 7 passed on unchanged would point into the quad's vertices there.
    Quad(&a, engine::DrawKey{}, 0);
    list.Flush(device);
    ASSERT_EQ(device.Calls.size(), 1u);
    // Only the triangle's three indices are compared; the quad's own follow them.
    EXPECT_EQ(
        std::vector<int>(device.Calls[0].Indices.begin(), device.Calls[0].Indices.begin() + 3),
        (std::vector<int>{0, 0, 0}));
}

TEST_F(DrawListTest, VerticesOfAnItemAreItsOwn) {
    Quad(&a, engine::DrawKey{}, 3);
    Quad(&b, engine::DrawKey{}, 4);
    ASSERT_EQ(list.Items().size(), 2u);
    // Asked for before any flush, when item 1 is the second quad submitted. Its vertices must
    // start at its own first corner, with red 4, not at that of the quad before it.
    const auto second = list.VerticesOf(list.Items()[1]);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0].Color.r, 4.0f);
    EXPECT_EQ(second[2].Position, kCorners[2]);
    EXPECT_EQ(second[2].TexCoord, kTexCoords[2]);
}

// A device with a kept layer that tells apart what went into the picture and what was drawn
// straight to the output. `Lose` throws the picture away, as a device reset does.
class KeepingDevice final : public engine::IRenderDevice {
public:
    [[nodiscard]] glm::ivec2 OutputSize() const override { return {64, 64}; }
    void BeginFrame(const glm::vec4& /*clearColor*/) override {
        // The records cover one frame only. Whether the kept picture is valid is left alone,
        // because it has to last from frame to frame.
        IntoKept.clear();
        Straight.clear();
        Copied = false;
    }
    void DrawGeometry(const engine::Texture* /*texture*/, std::span<const engine::Vertex> vertices,
                      std::span<const int> /*indices*/) override {
        // Geometry sent between BeginKeptLayer and EndKeptLayer goes into the picture, the rest
        // straight to the output.
        std::vector<int>& into = m_Drawing ? IntoKept : Straight;
        for (std::size_t i = 0; i < vertices.size(); i += 4) {
            into.push_back(static_cast<int>(vertices[i].Color.r));
        }
    }
    void EndFrame() override {}
    [[nodiscard]] bool KeepsLayers() const override { return true; }
    bool BeginKeptLayer() override {
        m_Drawing = true;
        // The old picture is gone once redrawing starts, and the new one counts only after
        // EndKeptLayer.
        m_Valid = false;
        return true;
    }
    void EndKeptLayer() override {
        m_Drawing = false;
        m_Valid = true;
    }
    bool DrawKeptLayer() override {
        // Returning false is how this device reports that the picture is lost, so the caller has
        // to draw the items again. Copied keeps the result of the last attempt in the frame.
        Copied = m_Valid;
        return m_Valid;
    }
    void Lose() { m_Valid = false; }

    std::vector<int> IntoKept;
    std::vector<int> Straight;
    bool Copied = false;

private:
    bool m_Drawing = false;
    bool m_Valid = false;
};

TEST(DrawListKeptLayer, KeepsTheBottomItemsThatStayTheSameAndDrawsOnlyWhatChanges) {
    // Three quads, bottom (id 0) to top (id 2), by sort order; each frame may move one of them.
    engine::Texture texture{"t", engine::Image(4, 4)};
    // Offsets add up over the frames, so a quad differs from the previous frame only when it has
    // just moved.
    glm::vec2 offsets[3] = {};
    KeepingDevice device;
    engine::DrawList list;
    // The whole list is rebuilt each frame, so what stayed the same can be found only by comparing
    // with the frame before.
    const auto frame = [&] {
        list.Clear();
        for (int id = 0; id < 3; ++id) {
            glm::vec2 corners[4];
            for (int k = 0; k < 4; ++k) {
                corners[k] = kCorners[k] + offsets[id];
            }
            list.AddQuad(&texture, engine::DrawKey{engine::DrawLayer::WORLD, id, 0.0f}, corners,
                         kTexCoords, glm::vec4(static_cast<float>(id), 1.0f, 1.0f, 1.0f));
        }
        device.BeginFrame(glm::vec4(0.0f));
        list.Flush(device);
        device.EndFrame();
    };
    struct Step {
        const char* What;
        int Move;  // the quad moved before the frame, or -1
        bool Lose;
        std::vector<int> IntoKept;
        bool Copied;
        std::vector<int> Straight;
    };
    // The steps build on one another and depend on their order, as the device, the list and the
    // offsets carry over. After the top quad moves, the picture holds ids 0 and 1; when it moves
    // again that picture still fits, so nothing goes into it. When the middle one moves the
    // picture no longer fits and is redrawn with id 0 alone.
    const Step steps[] = {
        {"a first frame has nothing to compare with", -1, false, {}, false, {0, 1, 2}},
        {"a second frame like it is kept whole", -1, false, {0, 1, 2}, true, {}},
        {"a still frame is one copy", -1, false, {}, true, {}},
        {"the top quad moves: the two under it are kept", 2, false, {0, 1}, true, {2}},
        {"it moves on: the copy stands, the top is drawn", 2, false, {}, true, {2}},
        {"the middle one moves: only the bottom is kept", 1, false, {0}, true, {1, 2}},
        {"the bottom one moves: nothing is steady", 0, false, {}, false, {0, 1, 2}},
        {"steady again: kept whole", -1, false, {0, 1, 2}, true, {}},
        {"a lost picture is drawn again", -1, true, {0, 1, 2}, true, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        if (step.Move >= 0) {
            offsets[step.Move] += glm::vec2(1.0f, 0.0f);
        }
        // The picture is lost between frames while the items stay the same, so the list learns of
        // it only when it tries to copy. It must then refill the picture and copy it within the
        // same frame.
        if (step.Lose) {
            device.Lose();
        }
        frame();
        EXPECT_EQ(device.IntoKept, step.IntoKept);
        EXPECT_EQ(device.Copied, step.Copied);
        EXPECT_EQ(device.Straight, step.Straight);
    }

    // New pixels in a texture are a change even where nothing moved.
    texture.SetImage(engine::Image(2, 2));
    // All three quads use this texture, so not even the bottom one is steady and everything is
    // drawn straight to the output.
    frame();
    EXPECT_FALSE(device.Copied);
    EXPECT_EQ(device.Straight, (std::vector<int>{0, 1, 2}));
}

}  // namespace
