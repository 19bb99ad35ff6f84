#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/ui/Graphic.h"

namespace engine {
class ITextRasterizer;
}

namespace engine::ui {

enum class HorizontalAlignment { LEFT, CENTER, RIGHT };
enum class VerticalAlignment { TOP, MIDDLE, BOTTOM };

// A line of text placed inside the element's rectangle by its alignment, in Color.
//
// FontSize is in reference pixels; the text is rendered at FontSize times the canvas scale
// through the world's text rasterizer into a texture the component owns, and rendered again
// only when the text, that pixel size or the rasterizer changes. Text that does not fit
// overflows the rectangle (no wrapping). An empty text draws nothing.
//
// An outline keeps text readable over a busy picture: with OutlineWidth above 0 the glyphs grown
// by that many reference pixels are drawn just under the text, in OutlineColor (times the state
// tint, and faded with the text's own alpha). It is a second texture, rendered with the text and
// again when its width in screen pixels changes; its colour is a tint and renders nothing. The
// outline reaches beyond the text's place by its width; alignment places the text itself.
class Text : public Graphic {
public:
    Text();
    ~Text() override;

    int FontSize = 40;
    HorizontalAlignment HorizontalAlign = HorizontalAlignment::LEFT;
    VerticalAlignment VerticalAlign = VerticalAlignment::TOP;
    glm::vec4 OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Reference pixels; 0 or less: no outline.
    float OutlineWidth = 0.0f;

    void SetText(std::string text);
    [[nodiscard]] const std::string& GetText() const { return m_Text; }

    // FontSize in screen pixels (rounded, at least 1).
    [[nodiscard]] int PixelSize() const;
    // OutlineWidth in screen pixels: rounded, at least 1 for any width above 0, 0 for none.
    [[nodiscard]] int OutlinePixelWidth() const;
    // Renders the text (and its outline) if it changed since the last time; null for an empty
    // text.
    const Texture* UpdateTexture();
    // The last rendered texture, without rendering; null before the first or for an empty text.
    [[nodiscard]] const Texture* GetTexture() const { return m_Texture.get(); }
    // The last rendered outline; null without an outline, before the first or for an empty text.
    [[nodiscard]] const Texture* GetOutlineTexture() const { return m_OutlineTexture.get(); }
    // Size of the text in reference pixels.
    [[nodiscard]] glm::vec2 PreferredSize();

    void Draw(GraphicDrawContext& context) override;

private:
    void RenderOutline(ITextRasterizer& rasterizer, int outlineWidth);

    std::string m_Text;
    std::unique_ptr<Texture> m_Texture;
    std::unique_ptr<Texture> m_OutlineTexture;
    bool m_Rendered = false;
    std::string m_RenderedText;
    int m_RenderedPixelSize = 0;
    int m_RenderedOutlineWidth = 0;
    const ITextRasterizer* m_RenderedWith = nullptr;
};

}  // namespace engine::ui
