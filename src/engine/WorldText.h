#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/WorldDrawPass.h"

namespace engine {

// A line of text shown in the world at its object's position (a counter over the well), facing
// the camera like a sprite. The text is rendered with the world's text rasterizer into a texture
// the component owns; it is rendered again only when the text, the pixel size or the outline's
// width changes, at the next frame that draws it. Tint is the text colour.
//
// With an outline width above 0 the glyphs grown by that many pixels of the rendering are drawn
// just under the text, in OutlineColor (faded with the tint's alpha): a count stays readable over
// any picture. The outline reaches beyond the text by its width; Pivot places the text itself.
class WorldText final : public Renderable {
public:
    // Height of the rendered line in world units; the width follows the rendered picture's
    // proportions. Both are multiplied by the object's scale.
    float WorldHeight = 0.5f;
    // Fraction of the text's size from its bottom-left corner placed on the object's position.
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec4 OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    void SetText(std::string text);
    [[nodiscard]] const std::string& GetText() const { return m_Text; }
    // Font size of the rendering in pixels (its sharpness, not its size in the world); at
    // least 1.
    void SetPixelSize(int pixelSize);
    [[nodiscard]] int GetPixelSize() const { return m_PixelSize; }
    // Width of the outline in pixels of the rendering (it scales with the text); 0 or less: none.
    void SetOutlineWidth(int pixels);
    [[nodiscard]] int GetOutlineWidth() const { return m_OutlineWidth; }
    // The rendered text; null until first drawn with a non-empty text.
    [[nodiscard]] const Texture* GetTexture() const { return m_Texture.get(); }
    // The rendered outline; null until first drawn with an outline and a non-empty text.
    [[nodiscard]] const Texture* GetOutlineTexture() const { return m_OutlineTexture.get(); }

    void Submit(const WorldView& view, DrawList& list) override;

private:
    void RenderIfChanged();

    std::string m_Text;
    int m_PixelSize = 48;
    int m_OutlineWidth = 0;
    bool m_Dirty = true;
    std::unique_ptr<Texture> m_Texture;
    std::unique_ptr<Texture> m_OutlineTexture;
};

}  // namespace engine
