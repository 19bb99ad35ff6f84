#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/WorldDrawPass.h"

namespace engine {

// A line of text shown in the world at its object's position (a counter over the well), facing
// the camera like a sprite. The text is rendered with the world's text rasterizer into a texture
// the component owns; it is rendered again only when the text or the pixel size changes, at the
// next frame that draws it. Tint is the text colour.
class WorldText final : public Renderable {
public:
    // Height of the rendered line in world units; the width follows the rendered picture's
    // proportions. Both are multiplied by the object's scale.
    float WorldHeight = 0.5f;
    // Fraction of the text's size from its bottom-left corner placed on the object's position.
    glm::vec2 Pivot{0.5f, 0.5f};

    void SetText(std::string text);
    [[nodiscard]] const std::string& GetText() const { return m_Text; }
    // Font size of the rendering in pixels (its sharpness, not its size in the world); at
    // least 1.
    void SetPixelSize(int pixelSize);
    [[nodiscard]] int GetPixelSize() const { return m_PixelSize; }
    // The rendered text; null until first drawn with a non-empty text.
    [[nodiscard]] const Texture* GetTexture() const { return m_Texture.get(); }

    void Submit(const WorldView& view, DrawList& list) override;

private:
    void RenderIfChanged();

    std::string m_Text;
    int m_PixelSize = 48;
    bool m_Dirty = true;
    std::unique_ptr<Texture> m_Texture;
};

}  // namespace engine
