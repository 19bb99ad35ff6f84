/*
 * Gathers a frame's triangles into shared vertex and index arrays, then sorts and draws them in as
 * few device calls as the order allows. Add and AddQuad append items, and Flush sorts a list of
 * item numbers, lets DrawKept deal with the unchanged bottom of the frame, and has DrawRange batch
 * the rest by texture. Hashes of the items pass from one Flush to the next, so the same list has
 * to be cleared and refilled each frame for the kept layer to be of use.
 */
#include "engine/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string_view>

namespace engine {

// The hashes and the kept layer's count stay, since the next Flush compares the new items with
// them.
void DrawList::Clear() {
    m_Items.clear();
    m_Vertices.clear();
    m_Indices.clear();
}

void DrawList::Add(const Texture* texture, int layer, float depth, std::span<const Vertex> vertices,
                   std::span<const int> indices) {
    Add(texture, DrawKey{layer, 0, depth}, vertices, indices);
}

void DrawList::Add(const Texture* texture, const DrawKey& key, std::span<const Vertex> vertices,
                   std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    Item item;
    item.Texture = texture;
    item.Layer = key.Layer;
    item.SortOrder = key.SortOrder;
    // A NaN would break the sort's ordering (and std::sort with it).
    item.Depth = std::isnan(key.Depth) ? 0.0f : key.Depth;
    item.Order = static_cast<uint32_t>(m_Items.size());
    // Both offsets are read before the arrays grow, while their sizes still tell where this item's
    // data will begin.
    item.FirstVertex = static_cast<uint32_t>(m_Vertices.size());
    item.VertexCount = static_cast<uint32_t>(vertices.size());
    item.FirstIndex = static_cast<uint32_t>(m_Indices.size());
    item.IndexCount = static_cast<uint32_t>(indices.size());
    m_Vertices.insert(m_Vertices.end(), vertices.begin(), vertices.end());
    for (int index : indices) {
        // An index outside the item's own vertices would read another item's corners.
        m_Indices.push_back(index >= 0 && static_cast<std::size_t>(index) < vertices.size() ? index
                                                                                            : 0);
    }
    m_Items.push_back(item);
}

void DrawList::AddQuad(const Texture* texture, int layer, float depth,
                       const glm::vec2 (&corners)[4], const glm::vec2 (&texCoords)[4],
                       const glm::vec4& color) {
    AddQuad(texture, DrawKey{layer, 0, depth}, corners, texCoords, color);
}

void DrawList::AddQuad(const Texture* texture, const DrawKey& key, const glm::vec2 (&corners)[4],
                       const glm::vec2 (&texCoords)[4], const glm::vec4& color) {
    const Vertex vertices[4] = {
        {corners[0], color, texCoords[0]},
        {corners[1], color, texCoords[1]},
        {corners[2], color, texCoords[2]},
        {corners[3], color, texCoords[3]},
    };
    // The corners run round the rectangle, so the two triangles share the diagonal from corner 0
    // to corner 2.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Add(texture, key, vertices, kIndices);
}

std::span<const Vertex> DrawList::VerticesOf(const Item& item) const {
    // Widened so the sum cannot wrap at 32 bits. An item whose range runs past the present
    // vertices, such as a copy held across Clear, gets an empty span.
    if (static_cast<std::size_t>(item.FirstVertex) + item.VertexCount > m_Vertices.size()) {
        return {};
    }
    return std::span<const Vertex>(m_Vertices).subspan(item.FirstVertex, item.VertexCount);
}

// Only the numbers in m_Order move; m_Items stays in submission order.
void DrawList::Sort() {
    m_Order.resize(m_Items.size());
    std::iota(m_Order.begin(), m_Order.end(), 0u);
    std::sort(m_Order.begin(), m_Order.end(), [this](uint32_t a, uint32_t b) {
        const Item& x = m_Items[a];
        const Item& y = m_Items[b];
        if (x.Layer != y.Layer) {
            return x.Layer < y.Layer;
        }
        if (x.SortOrder != y.SortOrder) {
            return x.SortOrder < y.SortOrder;
        }
        if (x.Depth != y.Depth) {
            return x.Depth > y.Depth;
        }
        // std::sort does not keep equal elements in order, so the submission number, different for
        // each item, settles ties.
        return x.Order < y.Order;
    });
}

// Relies on the m_Order that Sort made. Only neighbours are merged: textures A, A, B, A take three
// calls, because drawing the last A with the first two would put it under B.
int DrawList::DrawRange(IRenderDevice& device, std::size_t from, std::size_t to) {
    int calls = 0;
    std::size_t i = from;
    while (i < to) {
        const Texture* texture = m_Items[m_Order[i]].Texture;
        m_BatchVertices.clear();
        m_BatchIndices.clear();
        for (; i < to && m_Items[m_Order[i]].Texture == texture; ++i) {
            const Item& item = m_Items[m_Order[i]];
            const int base = static_cast<int>(m_BatchVertices.size());
            m_BatchVertices.insert(m_BatchVertices.end(), m_Vertices.begin() + item.FirstVertex,
                                   m_Vertices.begin() + item.FirstVertex + item.VertexCount);
            for (uint32_t k = 0; k < item.IndexCount; ++k) {
                // Stored indices count from the item's own first vertex, so they are moved to its
                // place in the batch: for a second quad, base is 4 and 0, 1, 2, 0, 2, 3 become 4,
                // 5, 6, 4, 6, 7.
                m_BatchIndices.push_back(base + m_Indices[item.FirstIndex + k]);
            }
        }
        device.DrawGeometry(texture, m_BatchVertices, m_BatchIndices);
        ++calls;
    }
    return calls;
}

namespace {

uint64_t Mix(uint64_t hash, uint64_t value) {
    // A 64-bit finaliser over the running hash and the next value.
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    return hash;
}

uint64_t HashBytes(const void* data, std::size_t size) {
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
}

}  // namespace

// Layer, sort order and depth are left out, as they affect the picture only through the item's
// place in the order, and DrawKept compares hashes place by place.
uint64_t DrawList::HashOf(const Item& item) const {
    uint64_t hash = Mix(0, reinterpret_cast<uintptr_t>(item.Texture));
    // Versions are never reused, so a new texture at a freed one's address still differs.
    hash = Mix(hash, item.Texture != nullptr ? item.Texture->Version() : 0);
    hash = Mix(hash,
               HashBytes(m_Vertices.data() + item.FirstVertex, sizeof(Vertex) * item.VertexCount));
    return Mix(hash, HashBytes(m_Indices.data() + item.FirstIndex, sizeof(int) * item.IndexCount));
}

// Given the same ten items every frame and a device that agrees, the first frame has no earlier
// hashes and returns 0, the second finds ten steady items and makes the picture, and the third
// copies it.
std::size_t DrawList::DrawKept(IRenderDevice& device, int& calls) {
    const std::size_t count = m_Order.size();
    m_Hashes.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_Hashes[i] = HashOf(m_Items[m_Order[i]]);
    }
    // The first items drawn as in the last frame: what is worth keeping.
    std::size_t steady = 0;
    while (steady < count && steady < m_LastHashes.size() &&
           m_Hashes[steady] == m_LastHashes[steady]) {
        ++steady;
    }
    // Done only after the comparison above: this frame's hashes become the ones the next frame is
    // compared with, and the old buffer is reused.
    std::swap(m_Hashes, m_LastHashes);
    const std::vector<uint64_t>& hashes = m_LastHashes;

    uint64_t heldHash = 0;
    if (m_KeptCount > 0 && m_KeptCount <= count) {
        for (std::size_t i = 0; i < m_KeptCount; ++i) {
            heldHash = Mix(heldHash, hashes[i]);
        }
        // What the kept layer holds is still the bottom of this frame, and nothing longer has
        // settled: copy it.
        if (heldHash == m_KeptHash && steady <= m_KeptCount && device.DrawKeptLayer()) {
            ++calls;
            return m_KeptCount;
        }
    }
    // Forgotten before trying again, so each early return below leaves no claim to a kept picture.
    m_KeptCount = 0;
    // Returning 0 leaves every item to Flush, which then draws them straight to the output.
    if (steady == 0 || !device.BeginKeptLayer()) {
        return 0;
    }
    calls += DrawRange(device, 0, steady);
    device.EndKeptLayer();
    if (!device.DrawKeptLayer()) {
        // The picture was made but cannot be shown: draw those items straight away.
        calls += DrawRange(device, 0, steady);
        return steady;
    }
    ++calls;
    m_KeptCount = steady;
    m_KeptHash = 0;
    for (std::size_t i = 0; i < steady; ++i) {
        m_KeptHash = Mix(m_KeptHash, hashes[i]);
    }
    return steady;
}

int DrawList::Flush(IRenderDevice& device) {
    Sort();
    int calls = 0;
    std::size_t from = 0;
    if (device.KeepsLayers()) {
        from = DrawKept(device, calls);
    } else {
        // Forgetting both makes a later flush to a device that keeps layers start afresh, not
        // compare with frames drawn before this one.
        m_KeptCount = 0;
        m_LastHashes.clear();
    }
    return calls + DrawRange(device, from, m_Order.size());
}

}  // namespace engine
