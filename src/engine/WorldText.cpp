#include "engine/WorldText.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RenderDevice.h"
#include "engine/World.h"

namespace engine {

void WorldText::SetText(std::string text) {
    if (text != m_Text) {
        m_Text = std::move(text);
        m_Dirty = true;
    }
}

void WorldText::SetPixelSize(int pixelSize) {
    pixelSize = std::max(pixelSize, 1);
    if (pixelSize != m_PixelSize) {
        m_PixelSize = pixelSize;
        m_Dirty = true;
    }
}

void WorldText::SetOutlineWidth(int pixels) {
    pixels = std::max(pixels, 0);
    if (pixels != m_OutlineWidth) {
        m_OutlineWidth = pixels;
        m_Dirty = true;
    }
}

namespace {
// Puts the image into the texture, making the texture on first use.
void Store(std::unique_ptr<Texture>& texture, const char* kind, const std::string& objectName,
           Image image) {
    if (texture) {
        texture->SetImage(std::move(image));
    } else if (!image.Empty()) {
        texture = std::make_unique<Texture>(kind + objectName, std::move(image));
    }
}
}  // namespace

void WorldText::RenderIfChanged() {
    if (!m_Dirty) {
        return;
    }
    m_Dirty = false;
    const std::string& name = GetGameObject().GetName();
    if (m_Text.empty()) {
        Store(m_Texture, "WorldText ", name, Image());
        Store(m_OutlineTexture, "WorldText outline ", name, Image());
        return;
    }
    ITextRasterizer& rasterizer = GetWorld().GetTextRasterizer();
    Store(m_Texture, "WorldText ", name, rasterizer.Render(m_Text, m_PixelSize));
    Store(m_OutlineTexture, "WorldText outline ", name,
          m_OutlineWidth > 0 ? rasterizer.RenderOutline(m_Text, m_PixelSize, m_OutlineWidth)
                             : Image());
}

void WorldText::Submit(const WorldView& view, DrawList& list) {
    RenderIfChanged();
    if (!m_Texture || m_Texture->GetImage().Empty()) {
        return;
    }
    const Transform& t = GetGameObject().transform;
    const glm::vec3 scale = t.GetLossyScale();
    const float aspect =
        static_cast<float>(m_Texture->Width()) / static_cast<float>(m_Texture->Height());
    const glm::vec2 size(WorldHeight * aspect * scale.x, WorldHeight * scale.y);
    // The whole texture, corners in a sprite's order (bottom-left, bottom-right, top-left,
    // top-right).
    static const std::array<glm::vec2, 4> kWhole = {glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f),
                                                    glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 0.0f)};
    if (m_OutlineTexture && !m_OutlineTexture->GetImage().Empty()) {
        // The outline's pixels are the text's pixels: the same world size each, and the pivot
        // moved by the margin so the text inside it lands on the text's place. Drawn first at
        // the same depth, so under the text.
        const glm::vec2 textPixels(m_Texture->Width(), m_Texture->Height());
        const glm::vec2 outlinePixels(m_OutlineTexture->Width(), m_OutlineTexture->Height());
        const glm::vec2 margin = (outlinePixels - textPixels) * 0.5f;
        const glm::vec2 outlinePivot = (margin + Pivot * textPixels) / outlinePixels;
        glm::vec4 color = OutlineColor;
        color.a *= Tint.a;
        view.AddBillboard(list, m_OutlineTexture.get(), kWhole, t.GetPosition(),
                          size * outlinePixels / textPixels, outlinePivot, color, SortOrder);
    }
    view.AddBillboard(list, m_Texture.get(), kWhole, t.GetPosition(), size, Pivot, Tint, SortOrder);
}

}  // namespace engine
