/*
 * Turns a string into textures through the world's rasterizer and draws them as quads aligned
 * inside the element's rectangle. Draw calls UpdateTexture, which compares the current text, pixel
 * size, outline width and rasterizer with those of the last rendering and renders only what
 * differs. Glyphs are rasterized at the canvas scale, so drawing applies just the scale that
 * remains on top of it.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RenderDevice.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
float CanvasScaleOf(const GameObject& object) {
    const Canvas* canvas = Canvas::Of(object);
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

// Relies on the order of the alignment enums, 0, 1 and 2. With 100 free pixels the offsets are 0,
// 50 and 100. Negative free space works too: text 20 pixels too wide starts 10 pixels early when
// centred and 20 when aligned right.
float AlignOffset(float free, int alignment) {
    return free * 0.5f * static_cast<float>(alignment);
}

// The whole texture over the screen rectangle from `topLeft`, `size` wide and high.
void AddTextureQuad(GraphicDrawContext& context, const Texture* texture, glm::vec2 topLeft,
                    glm::vec2 size, const glm::vec4& color) {
    const glm::vec2 corners[4] = {
        topLeft, {topLeft.x + size.x, topLeft.y}, topLeft + size, {topLeft.x, topLeft.y + size.y}};
    static constexpr glm::vec2 kUvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    context.List->AddQuad(texture, context.Layer, 0.0f, corners, kUvs, color);
}
}  // namespace

Text::Text() = default;

Text::~Text() = default;

void Text::SetText(std::string text) {
    m_Text = std::move(text);
}

int Text::PixelSize() const {
    const float size = static_cast<float>(FontSize) * CanvasScaleOf(GetGameObject());
    return std::max(static_cast<int>(std::lround(size)), 1);
}

int Text::OutlinePixelWidth() const {
    if (OutlineWidth <= 0.0f) {
        return 0;
    }
    const float width = OutlineWidth * CanvasScaleOf(GetGameObject());
    // A thin outline is kept visible on small screens: width 1 at scale 0.3 rounds to 0 and is
    // raised to 1.
    return std::max(static_cast<int>(std::lround(width)), 1);
}

const Texture* Text::UpdateTexture() {
    ITextRasterizer& rasterizer = GetWorld().GetTextRasterizer();
    const int pixelSize = PixelSize();
    const int outlineWidth = OutlinePixelWidth();
    const bool sameText = m_Rendered && m_RenderedText == m_Text &&
                          m_RenderedPixelSize == pixelSize && m_RenderedWith == &rasterizer;
    // The kept texture may be null here, for an empty text or an empty image; that result is
    // reused as well and not rendered again.
    if (sameText) {
        if (m_RenderedOutlineWidth != outlineWidth) {
            RenderOutline(rasterizer, outlineWidth);
        }
        return m_Texture.get();
    }
    // The key is stored before rendering, so a rendering that yields no pixels is not repeated
    // every frame, only once something in the key changes.
    m_Rendered = true;
    m_RenderedText = m_Text;
    m_RenderedPixelSize = pixelSize;
    m_RenderedWith = &rasterizer;
    // Runs before the empty check so that clearing the text drops the old outline too.
    RenderOutline(rasterizer, outlineWidth);
    if (m_Text.empty()) {
        m_Texture.reset();
        return nullptr;
    }
    engine::Image pixels = rasterizer.Render(m_Text, pixelSize);
    if (pixels.Empty()) {
        m_Texture.reset();
    } else if (m_Texture) {
        // The Texture object is kept and only its image replaced, so its address stays the same
        // while the text changes.
        m_Texture->SetImage(std::move(pixels));
    } else {
        m_Texture =
            std::make_unique<Texture>("Text " + GetGameObject().GetName(), std::move(pixels));
    }
    return m_Texture.get();
}

void Text::RenderOutline(ITextRasterizer& rasterizer, int outlineWidth) {
    // Recorded even when there is no outline, since UpdateTexture compares against it and Draw
    // uses it as the outline's margin.
    m_RenderedOutlineWidth = outlineWidth;
    if (outlineWidth <= 0 || m_Text.empty()) {
        m_OutlineTexture.reset();
        return;
    }
    engine::Image pixels = rasterizer.RenderOutline(m_Text, PixelSize(), outlineWidth);
    if (pixels.Empty()) {
        m_OutlineTexture.reset();
    } else if (m_OutlineTexture) {
        m_OutlineTexture->SetImage(std::move(pixels));
    } else {
        m_OutlineTexture = std::make_unique<Texture>("Text outline " + GetGameObject().GetName(),
                                                     std::move(pixels));
    }
}

glm::vec2 Text::PreferredSize() {
    if (m_Text.empty()) {
        return glm::vec2(0.0f);
    }
    const glm::ivec2 measured = GetWorld().GetTextRasterizer().Measure(m_Text, PixelSize());
    return glm::vec2(measured) / CanvasScaleOf(GetGameObject());
}

void Text::Draw(GraphicDrawContext& context) {
    const Texture* texture = UpdateTexture();
    if (texture == nullptr) {
        return;
    }
    // The texture already holds the canvas scale; only the objects' own scales remain.
    const glm::vec2 scale = context.Placement.InnerToScreen.Scale / context.CanvasScale;
    // The absolute value keeps the size positive under a negative scale, so the text is not
    // mirrored.
    const glm::vec2 size = glm::vec2(texture->Width(), texture->Height()) * glm::abs(scale);
    const Rect& area = context.Placement.Screen;
    const glm::vec2 free = area.Size() - size;
    glm::vec2 topLeft{area.Min.x + AlignOffset(free.x, static_cast<int>(HorizontalAlign)),
                      area.Min.y + AlignOffset(free.y, static_cast<int>(VerticalAlign))};
    topLeft = glm::round(topLeft);  // whole pixels keep the glyphs sharp
    if (const Texture* outline = m_OutlineTexture.get()) {
        // The outline image starts this far up and left of the text, which keeps its glyphs
        // centred behind the text's.
        const glm::vec2 margin = static_cast<float>(m_RenderedOutlineWidth) * glm::abs(scale);
        const glm::vec2 outlineSize =
            glm::vec2(outline->Width(), outline->Height()) * glm::abs(scale);
        glm::vec4 color = OutlineColor * GetStateTint();
        // Replaces the alpha the tint produced, so the outline fades with the text's final alpha.
        color.a = OutlineColor.a * context.Color.a;
        AddTextureQuad(context, outline, topLeft - margin, outlineSize, color);
    }
    AddTextureQuad(context, texture, topLeft, size, context.Color);
}

}  // namespace engine::ui
