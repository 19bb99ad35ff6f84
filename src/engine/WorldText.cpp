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

void WorldText::RenderIfChanged() {
    if (!m_Dirty) {
        return;
    }
    m_Dirty = false;
    if (m_Text.empty()) {
        if (m_Texture) {
            m_Texture->SetImage(Image());
        }
        return;
    }
    Image image = GetWorld().GetTextRasterizer().Render(m_Text, m_PixelSize);
    if (m_Texture) {
        m_Texture->SetImage(std::move(image));
    } else {
        m_Texture =
            std::make_unique<Texture>("WorldText " + GetGameObject().GetName(), std::move(image));
    }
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
    view.AddBillboard(list, m_Texture.get(), kWhole, t.GetPosition(), size, Pivot, Tint, SortOrder);
}

}  // namespace engine
