#pragma once

#include <glm/vec2.hpp>

#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/WorldDrawPass.h"

namespace engine {

class Sprite;

// A textured rectangle lying flat on the horizontal plane at its object's height, centred on the
// object and aligned with the world's x and z axes (a board cell's surface).
//
// Texture coordinates: the quad's own coordinates run from (0, 0) at its far-left corner
// (-x, +z) to (1, 1) at its near-right corner (+x, -z), so a camera looking along +z sees the
// picture upright; each is mapped to `own * TextureScale + TextureOffset` (the device's texture
// coordinates, v down; see Sprite). SetSprite sets offset and scale so the quad shows exactly
// the sprite's rectangle of its page.
//
// Drawn under standing things by default (SortOrder = WorldSortOrder::GROUND). Quads with a
// corner behind the camera's near plane are skipped whole.
class GroundQuad final : public Renderable {
public:
    GroundQuad() { SortOrder = WorldSortOrder::GROUND; }

    // Width along world x and depth along world z, in world units (times the object's scale).
    glm::vec2 Size{1.0f, 1.0f};
    glm::vec2 TextureOffset{0.0f, 0.0f};
    glm::vec2 TextureScale{1.0f, 1.0f};

    // The texture drawn; null draws plain Tint. Offset and scale are left as they are.
    void SetTexture(Texture* texture);
    // The sprite's page as texture, offset and scale set to the sprite's rectangle; a null sprite
    // clears the texture.
    void SetSprite(const Sprite* sprite);
    // The texture set; null when none was set or it has been destroyed (the quad then draws
    // nothing until a new one is set).
    [[nodiscard]] Texture* GetTexture() const { return m_Texture.Get(); }

    void Submit(const WorldView& view, DrawList& list) override;

private:
    Weak<Texture> m_Texture;
    bool m_HasTexture = false;
};

}  // namespace engine
