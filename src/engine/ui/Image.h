#pragma once

#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A picture on a screen: a sprite stretched over the element's rectangle, multiplied by Color
// (the tint), or a plain quad of Color when no sprite is set.
//
// The sprite is watched, not owned: once it (or its atlas page) is destroyed the image draws
// nothing until another sprite is set. It still takes touches meanwhile.
class Image : public Graphic {
public:
    // Keeps the sprite's proportions: the largest rectangle of its shape that fits the
    // element's rectangle, centred in it.
    bool PreserveAspect = false;

    // Null clears the sprite (a plain quad).
    void SetSprite(const Sprite* sprite);
    // Null when no sprite is set or the sprite is gone.
    [[nodiscard]] const Sprite* GetSprite() const { return m_Sprite.Get(); }
    // Sizes the element's RectTransform to the sprite's pixel size (in reference pixels).
    void SetNativeSize();

    void Draw(GraphicDrawContext& context) override;

private:
    Weak<const Sprite> m_Sprite;
    bool m_HasSprite = false;
};

}  // namespace engine::ui
