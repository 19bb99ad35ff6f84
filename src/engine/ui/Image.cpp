/*
 * Draws one quad per image, textured by its sprite or plain when none was set. SetSprite records
 * both a weak handle and whether a sprite was wanted, and Draw reads the two together. The quad
 * covers the placed screen rectangle, narrowed first if the sprite's proportions are to be kept.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RenderDevice.h"

namespace engine::ui {

namespace {
Rect FitAspect(const Rect& area, glm::vec2 pictureSize) {
    if (pictureSize.x <= 0.0f || pictureSize.y <= 0.0f) {
        return area;
    }
    const glm::vec2 areaSize = area.Size();
    // The smaller ratio keeps both sides inside: a 200x100 picture in a 100x100 area scales by 0.5
    // to 100x50, leaving 25 above and below.
    const float scale = std::min(areaSize.x / pictureSize.x, areaSize.y / pictureSize.y);
    const glm::vec2 size = pictureSize * scale;
    return Rect::FromPositionSize(area.Center() - size * 0.5f, size);
}
}  // namespace

void Image::SetSprite(const Sprite* sprite) {
    m_Sprite = sprite;
    // The weak handle reads null both when nothing was set and when the sprite was destroyed; this
    // flag lets Draw tell the two apart.
    m_HasSprite = sprite != nullptr;
}

void Image::SetNativeSize() {
    const Sprite* sprite = GetSprite();
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    // A rectangle 300 wide with a SizeDelta of 0 and a sprite 120 wide ends with a SizeDelta of
    // -180.
    if (sprite != nullptr && rect != nullptr) {
        // What the anchors add stays: only the difference to the wanted size changes.
        rect->SizeDelta += glm::vec2(sprite->Size()) - rect->GetRect().Size();
    }
}

void Image::Draw(GraphicDrawContext& context) {
    // Same corner order as the corners array below, clockwise from the top left; if the two orders
    // differ, the picture is turned or mirrored.
    static constexpr glm::vec2 kWholeQuad[4] = {
        {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    Rect area = context.Placement.Screen;
    const Texture* texture = nullptr;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    if (m_HasSprite) {
        const Sprite* sprite = m_Sprite.Get();
        if (sprite == nullptr || sprite->GetTexture() == nullptr) {
            return;  // the picture is gone: draw nothing rather than a white box
        }
        texture = sprite->GetTexture();
        uvMin = sprite->UvMin();
        uvMax = sprite->UvMax();
        if (PreserveAspect) {
            area = FitAspect(area, glm::vec2(sprite->Size()));
        }
    }
    const glm::vec2 corners[4] = {
        area.Min, {area.Max.x, area.Min.y}, area.Max, {area.Min.x, area.Max.y}};
    glm::vec2 uvs[4];
    for (int i = 0; i < 4; ++i) {
        uvs[i] = uvMin + (uvMax - uvMin) * kWholeQuad[i];
    }
    context.List->AddQuad(texture, context.Layer, 0.0f, corners, uvs, context.Color);
}

}  // namespace engine::ui
