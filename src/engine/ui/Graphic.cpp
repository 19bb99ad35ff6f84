/*
 * Supplies the colour and touch test that graphics share, both worked out afresh from current
 * state on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"

namespace engine::ui {

glm::vec4 Graphic::DrawColor(float groupAlpha) const {
    glm::vec4 color = Color * m_StateTint;
    color.a *= groupAlpha;
    return color;
}

bool Graphic::HitTest(glm::vec2 screenPoint) const {
    return RectTransform::PlacementOf(GetGameObject()).Screen.Contains(screenPoint);
}

}  // namespace engine::ui
