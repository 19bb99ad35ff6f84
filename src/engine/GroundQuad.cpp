/*
 * Turns a flat world rectangle into one screen quad each time Submit runs. The setters choose the
 * texture and the part of it to show; Submit projects the four corners and queues the quad only
 * when all of them project.
 */
#include "engine/GroundQuad.h"

#include <optional>

#include "engine/GameObject.h"
#include "engine/Sprite.h"

namespace engine {

void GroundQuad::SetTexture(Texture* texture) {
    m_Texture = texture;
    m_HasTexture = texture != nullptr;
}

void GroundQuad::SetSprite(const Sprite* sprite) {
    if (sprite == nullptr) {
        SetTexture(nullptr);
        return;
    }
    SetTexture(sprite->GetTexture());
    TextureOffset = sprite->UvMin();
    TextureScale = sprite->UvSize();
}

void GroundQuad::Submit(const WorldView& view, DrawList& list) {
    const Texture* texture = m_Texture.Get();
    // A texture was set but its weak handle now reads null, so it has been destroyed. Without the
    // flag this would pass for the untextured case and draw plain Tint.
    if (m_HasTexture && texture == nullptr) {
        return;
    }
    const Transform& t = GetGameObject().transform;
    const glm::vec3 centre = t.GetPosition();
    const glm::vec3 scale = t.GetLossyScale();
    const float halfX = 0.5f * Size.x * scale.x;
    const float halfZ = 0.5f * Size.y * scale.z;
    // Far-left, far-right, near-right, near-left: the screen's top-left, top-right,
    // bottom-right and bottom-left for a camera looking along +z.
    const glm::vec3 world[4] = {
        centre + glm::vec3(-halfX, 0.0f, halfZ), centre + glm::vec3(halfX, 0.0f, halfZ),
        centre + glm::vec3(halfX, 0.0f, -halfZ), centre + glm::vec3(-halfX, 0.0f, -halfZ)};
    static constexpr glm::vec2 kOwn[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    glm::vec2 corners[4];
    glm::vec2 texCoords[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<glm::vec3> screen = view.Project(world[i]);
        if (!screen) {
            return;
        }
        corners[i] = glm::vec2(*screen);
        // With scale (0.5, 0.5) and offset (0.5, 0), the near-right corner (1, 1) maps to (1,
        // 0.5).
        texCoords[i] = kOwn[i] * TextureScale + TextureOffset;
    }
    list.AddQuad(texture, DrawKey{DrawLayer::WORLD, SortOrder, view.Distance(centre)}, corners,
                 texCoords, Tint);
}

}  // namespace engine
