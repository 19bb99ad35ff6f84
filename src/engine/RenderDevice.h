#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "engine/TextRasterizer.h"

namespace engine {

class World;

// One corner of a triangle as the device draws it: screen pixels from the top-left corner,
// a colour that multiplies the texture (0..1 per channel) and a texture coordinate (0..1).
struct Vertex {
    glm::vec2 Position{0.0f};
    glm::vec4 Color{1.0f};
    glm::vec2 TexCoord{0.0f};
};

// What draws triangles: the SDL window, the off-screen surface used for screenshots, or a test
// double. A null texture draws plain colour.
class IRenderDevice {
public:
    virtual ~IRenderDevice() = default;
    // Size of what is drawn, in pixels (the renderer's output size on high-DPI displays).
    [[nodiscard]] virtual glm::ivec2 OutputSize() const = 0;
    virtual void BeginFrame(const glm::vec4& clearColor) = 0;
    virtual void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                              std::span<const int> indices) = 0;
    // Shows the frame (a window presents it; an off-screen device keeps it for ReadPixels).
    virtual void EndFrame() = 0;
    // The last finished frame, when the device can read it back.
    [[nodiscard]] virtual std::optional<Image> ReadPixels() const { return std::nullopt; }

    // The kept layer: a picture of the bottom of a frame (its clear colour and the first items
    // drawn over it) that the device keeps between frames, so a frame whose bottom has not
    // changed (the board's ground, a still screen) copies it in place of drawing it again.
    // Drawing through it must give the same pixels as drawing straight to the output.
    // Devices without one keep the defaults below.
    [[nodiscard]] virtual bool KeepsLayers() const { return false; }
    // Until EndKeptLayer, draws go into the kept picture, which starts as this frame's clear
    // colour. False (and draws still go to the output) when no picture can be made.
    virtual bool BeginKeptLayer() { return false; }
    virtual void EndKeptLayer() {}
    // Draws the kept picture over the whole output, in place of the clear and of what went into
    // it. False (nothing drawn) when there is none for this frame: never made, or made at
    // another output size or clear colour, or lost with the device. Both this and
    // BeginKeptLayer refuse once something else has been drawn in the frame.
    virtual bool DrawKeptLayer() { return false; }
};

// Layers of the draw list.
namespace DrawLayer {
inline constexpr int WORLD = 0;
inline constexpr int INTERFACE = 100;
}  // namespace DrawLayer

// Where an item falls in the frame's drawing order; see DrawList.
struct DrawKey {
    int Layer = DrawLayer::WORLD;
    // Within a layer, lower sort orders are drawn first (under higher ones), whatever the depth.
    int SortOrder = 0;
    // Distance from the viewer; within one layer and sort order, larger is drawn first.
    float Depth = 0.0f;
};

// Collects the frame's triangles from every pass, then hands them to the device back to front:
// by layer (world first, interface above), then by sort order (lowest first), then by depth
// (farthest first), keeping submission order among equals, with neighbouring items of one
// texture drawn in one call. A depth that is not a number counts as 0, so the order stays total.
//
// On a device that keeps layers, the longest run of first items drawn exactly as in the frame
// before (same texture and texture version, same corners, colours and indices) goes into the
// device's kept layer once, and later frames copy that picture for as long as those items stay
// the same, drawing only what lies above them.
class DrawList {
public:
    struct Item {
        const engine::Texture* Texture = nullptr;
        int Layer = 0;
        int SortOrder = 0;
        float Depth = 0.0f;  // distance from the viewer; larger is drawn first
        uint32_t Order = 0;  // submission order, filled in by Add
        uint32_t FirstVertex = 0;
        uint32_t VertexCount = 0;
        uint32_t FirstIndex = 0;
        uint32_t IndexCount = 0;
    };

    void Clear();
    // Indices count from the first of `vertices`.
    // Nothing is added without vertices or indices.
    void Add(const Texture* texture, const DrawKey& key, std::span<const Vertex> vertices,
             std::span<const int> indices);
    void Add(const Texture* texture, int layer, float depth, std::span<const Vertex> vertices,
             std::span<const int> indices);
    // A textured rectangle (corners top-left, top-right, bottom-right, bottom-left) with the
    // texture coordinates of the same corners.
    void AddQuad(const Texture* texture, const DrawKey& key, const glm::vec2 (&corners)[4],
                 const glm::vec2 (&texCoords)[4], const glm::vec4& color);
    void AddQuad(const Texture* texture, int layer, float depth, const glm::vec2 (&corners)[4],
                 const glm::vec2 (&texCoords)[4], const glm::vec4& color);
    // Sorts and draws everything; returns the number of device calls made (copying the kept
    // layer counts as one).
    int Flush(IRenderDevice& device);
    // How many of the last flushed frame's first items came from, or went into, the kept layer.
    [[nodiscard]] std::size_t KeptItems() const { return m_KeptCount; }

    [[nodiscard]] const std::vector<Item>& Items() const { return m_Items; }
    [[nodiscard]] const std::vector<Vertex>& Vertices() const { return m_Vertices; }
    // The item's own vertices (a view into Vertices()).
    [[nodiscard]] std::span<const Vertex> VerticesOf(const Item& item) const;

private:
    void Sort();
    // Draws the sorted items [from, to), neighbours of one texture in one call.
    int DrawRange(IRenderDevice& device, std::size_t from, std::size_t to);
    // The number of first items to take from the kept layer this frame, drawing or refreshing
    // it as needed; calls made are added to `calls`.
    std::size_t DrawKept(IRenderDevice& device, int& calls);
    [[nodiscard]] uint64_t HashOf(const Item& item) const;

    std::vector<Item> m_Items;
    std::vector<Vertex> m_Vertices;
    std::vector<int> m_Indices;
    std::vector<uint32_t> m_Order;  // m_Items' indices in drawing order
    std::vector<Vertex> m_BatchVertices;
    std::vector<int> m_BatchIndices;
    // Of the items in drawing order: this frame's hashes, the last frame's, and what the kept
    // layer holds (its item count and the hash of those items together).
    std::vector<uint64_t> m_Hashes;
    std::vector<uint64_t> m_LastHashes;
    std::size_t m_KeptCount = 0;
    uint64_t m_KeptHash = 0;
};

// Something that puts triangles into the frame (the world's sprites, the interface screens).
class IDrawPass {
public:
    virtual ~IDrawPass() = default;
    virtual void Submit(World& world, DrawList& list, glm::ivec2 outputSize) = 0;
};

}  // namespace engine
