/*
 * Turns a pixel rectangle into corner texture coordinates once, at construction; later reads use
 * the stored corners and do not measure the page again.
 */
#include "engine/Sprite.h"

namespace engine {

Sprite::Sprite(std::string name, Texture* page, PixelRect rect, glm::vec2 pivot)
    : m_Name(std::move(name)), m_Page(page), m_Rect(rect), m_Pivot(pivot) {
    if (page == nullptr || page->Width() <= 0 || page->Height() <= 0) {
        return;  // no page to measure against: every corner stays (0, 0)
    }
    const float pageWidth = static_cast<float>(page->Width());
    const float pageHeight = static_cast<float>(page->Height());
    // A 64x32 rectangle at (64, 32) on a 256x256 page gives u 0.25 to 0.5 and v 0.125 to 0.25.
    const float u0 = static_cast<float>(rect.X) / pageWidth;
    const float v0 = static_cast<float>(rect.Y) / pageHeight;
    const float u1 = static_cast<float>(rect.X + rect.Width) / pageWidth;
    const float v1 = static_cast<float>(rect.Y + rect.Height) / pageHeight;
    m_Uvs = {glm::vec2(u0, v1), glm::vec2(u1, v1), glm::vec2(u0, v0), glm::vec2(u1, v0)};
}

std::unique_ptr<Sprite> Sprite::FromTexture(Texture* texture, glm::vec2 pivot) {
    if (texture == nullptr) {
        // Null still yields a sprite object: nameless, with an empty rectangle and zero corners.
        return std::make_unique<Sprite>(std::string(), nullptr, PixelRect{}, pivot);
    }
    return std::make_unique<Sprite>(texture->GetName(), texture,
                                    PixelRect{0, 0, texture->Width(), texture->Height()}, pivot);
}

glm::vec2 Sprite::Uv(int index) const {
    // The sign test must precede the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(m_Uvs.size())) {
        return glm::vec2(0.0f);
    }
    return m_Uvs[static_cast<std::size_t>(index)];
}

}  // namespace engine
