#include "engine/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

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
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Add(texture, key, vertices, kIndices);
}

std::span<const Vertex> DrawList::VerticesOf(const Item& item) const {
    if (static_cast<std::size_t>(item.FirstVertex) + item.VertexCount > m_Vertices.size()) {
        return {};
    }
    return std::span<const Vertex>(m_Vertices).subspan(item.FirstVertex, item.VertexCount);
}

int DrawList::Flush(IRenderDevice& device) {
    std::vector<uint32_t> order(m_Items.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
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
        return x.Order < y.Order;
    });
    int calls = 0;
    std::size_t i = 0;
    while (i < order.size()) {
        const Texture* texture = m_Items[order[i]].Texture;
        m_BatchVertices.clear();
        m_BatchIndices.clear();
        for (; i < order.size() && m_Items[order[i]].Texture == texture; ++i) {
            const Item& item = m_Items[order[i]];
            const int base = static_cast<int>(m_BatchVertices.size());
            m_BatchVertices.insert(m_BatchVertices.end(), m_Vertices.begin() + item.FirstVertex,
                                   m_Vertices.begin() + item.FirstVertex + item.VertexCount);
            for (uint32_t k = 0; k < item.IndexCount; ++k) {
                m_BatchIndices.push_back(base + m_Indices[item.FirstIndex + k]);
            }
        }
        device.DrawGeometry(texture, m_BatchVertices, m_BatchIndices);
        ++calls;
    }
    return calls;
}

}  // namespace engine
