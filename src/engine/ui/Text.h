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
class Text : public Graphic {
public:
    Text();
    ~Text() override;

    int FontSize = 40;
    HorizontalAlignment HorizontalAlign = HorizontalAlignment::LEFT;
    VerticalAlignment VerticalAlign = VerticalAlignment::TOP;

    void SetText(std::string text);
    [[nodiscard]] const std::string& GetText() const { return m_Text; }

    // FontSize in screen pixels (rounded, at least 1).
    [[nodiscard]] int PixelSize() const;
    // Renders the text if it changed since the last time; null for an empty text.
    const Texture* UpdateTexture();
    // The last rendered texture, without rendering; null before the first or for an empty text.
    [[nodiscard]] const Texture* GetTexture() const { return m_Texture.get(); }
    // Size of the text in reference pixels.
    [[nodiscard]] glm::vec2 PreferredSize();

    void Draw(GraphicDrawContext& context) override;

private:
    std::string m_Text;
    std::unique_ptr<Texture> m_Texture;
    bool m_Rendered = false;
    std::string m_RenderedText;
    int m_RenderedPixelSize = 0;
    const ITextRasterizer* m_RenderedWith = nullptr;
};

}  // namespace engine::ui
