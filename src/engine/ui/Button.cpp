#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Graphic* Button::GetTargetGraphic() const {
    if (Graphic* chosen = m_TargetGraphic.Get()) {
        return chosen;
    }
    return GetGameObject().GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() &&
           CanvasGroup::EffectiveOf(GetGameObject()).Interactable;
}

bool Button::IsInside(glm::vec2 screenPoint) const {
    // Against the unpressed rectangle: the shrink of the feedback must not turn a release near
    // the edge into a miss.
    if (const auto* rect = GetGameObject().GetComponent<RectTransform>()) {
        return rect->GetScreenRectWithoutFeedback().Contains(screenPoint);
    }
    return RectTransform::PlacementOf(GetGameObject()).Screen.Contains(screenPoint);
}

void Button::ShowPressed(bool pressed) {
    if (pressed == m_ShowingPressed) {
        return;
    }
    m_ShowingPressed = pressed;
    if (auto* rect = GetGameObject().GetComponent<RectTransform>()) {
        rect->SetFeedbackScale(pressed ? PressedScale : 1.0f);
    }
    if (pressed) {
        m_TintedGraphic = GetTargetGraphic();
        if (Graphic* graphic = m_TintedGraphic.Get()) {
            graphic->SetStateTint(PressedTint);
        }
    } else {
        if (Graphic* graphic = m_TintedGraphic.Get()) {
            graphic->SetStateTint(glm::vec4(1.0f));
        }
        m_TintedGraphic.Reset();
    }
}

void Button::OnPointerDown(const PointerData& pointer) {
    if (!IsInteractable()) {
        return;
    }
    m_Held = true;
    ShowPressed(IsInside(pointer.Position));
}

void Button::OnDrag(const PointerData& pointer) {
    if (!m_Held) {
        return;
    }
    ShowPressed(IsInteractable() && IsInside(pointer.Position));
}

void Button::OnPointerUp(const PointerData& pointer) {
    if (!m_Held) {
        return;
    }
    m_Held = false;
    ShowPressed(false);
    if (IsInteractable() && IsInside(pointer.Position)) {
        OnClick.Invoke();
    }
}

void Button::OnDisable() {
    m_Held = false;
    ShowPressed(false);
}

}  // namespace engine::ui
