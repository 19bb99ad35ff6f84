/*
 * Submits at most one billboard per call, built from the sprite's page and corners and the
 * object's transform.
 */
#include "engine/SpriteRenderer.h"

#include "engine/GameObject.h"
#include "engine/Sprite.h"

namespace engine {

void SpriteRenderer::SetSprite(const Sprite* sprite) {
    m_Sprite = sprite;
    // Null keeps the old Pivot; a Pivot set by hand must follow this call.
    if (sprite != nullptr) {
        Pivot = sprite->GetPivot();
    }
}

void SpriteRenderer::Submit(const WorldView& view, DrawList& list) {
    const Sprite* sprite = m_Sprite.Get();
    if (sprite == nullptr) {
        return;
    }
    const Texture* page = sprite->GetTexture();
    if (page == nullptr) {
        return;
    }
    const Transform& t = GetGameObject().transform;
    const glm::vec3 scale = t.GetLossyScale();
    // Size (1, 2) under scale (3, 0.5) becomes (3, 1).
    view.AddBillboard(list, page, sprite->Uvs(), t.GetPosition(),
                      Size * glm::vec2(scale.x, scale.y), Pivot, Tint, SortOrder);
}

}  // namespace engine
