#pragma once

#include <glm/vec2.hpp>

#include "engine/Object.h"
#include "engine/WorldDrawPass.h"

namespace engine {

class Sprite;

// A sprite standing in the world and always facing the camera (a billboard): an upright,
// screen-aligned rectangle whose pivot sits on the object's projected position, sized as
// `Size` world units at the object's distance (times the object's x and y scale).
//
// Ordering: SortOrder first (higher drawn later, over lower), then depth (farther first), then
// the order renderables started taking part.
class SpriteRenderer final : public Renderable {
public:
    // Width and height in world units.
    glm::vec2 Size{1.0f, 1.0f};
    // Fraction of the size from the bottom-left corner placed on the object's position:
    // (0.5, 0.5) centre, (0.5, 0) the middle of the bottom edge. SetSprite copies the sprite's.
    glm::vec2 Pivot{0.5f, 0.5f};

    // The sprite drawn and its pivot; null draws nothing.
    void SetSprite(const Sprite* sprite);
    // Null when none is set or it (or its page) has been destroyed; nothing is drawn then.
    [[nodiscard]] const Sprite* GetSprite() const { return m_Sprite.Get(); }

    void Submit(const WorldView& view, DrawList& list) override;

private:
    Weak<const Sprite> m_Sprite;
};

}  // namespace engine
