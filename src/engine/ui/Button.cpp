/*
 * Turns pointer steps into a click and keeps the target graphic's look in line with the button's
 * state. A press sets m_Held, drags only switch the pressed look while it lasts, and the release
 * decides on the click. Changes of flag, target, disabled sprite or pressed state end in
 * ApplyLook, which works out tint and face afresh and takes them off a graphic that is no longer
 * the target.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

InteractableFlag& InteractableFlag::operator=(bool value) {
    m_Owner.SetInteractable(value);
    return *this;
}

void Button::SetInteractable(bool interactable) {
    if (interactable == Interactable.m_Value) {
        return;
    }
    // Written to m_Value directly: assigning the flag itself would call back into this method
    // before the value changed, without end.
    Interactable.m_Value = interactable;
    if (!interactable) {
        // A held button that stops being interactable lets go of its pressed look at once.
        ShowPressed(false);
    }
    ApplyLook();
}

void Button::SetDisabledSprite(const Sprite* sprite) {
    m_DisabledSprite = sprite;
    ApplyLook();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    m_TargetGraphic = graphic;
    ApplyLook();
}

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
    ApplyLook();
}

void Button::ApplyLook() {
    Graphic* target = GetTargetGraphic();
    if (Graphic* before = m_TintedGraphic.Get(); before != nullptr && before != target) {
        before->SetStateTint(glm::vec4(1.0f));
    }
    m_TintedGraphic = target;
    m_ShowingDisabled = !Interactable.m_Value;
    glm::vec4 tint(1.0f);
    if (m_ShowingPressed) {
        tint = PressedTint;
    } else if (m_ShowingDisabled) {
        tint = DisabledTint;
    }
    if (target != nullptr) {
        target->SetStateTint(tint);
    }
    // Only an image has a face to swap. Looks change only with the state, never per frame, so
    // finding out here costs nothing that matters.
    ShowDisabledFace(m_ShowingDisabled ? dynamic_cast<Image*>(target) : nullptr);
}

void Button::ShowDisabledFace(Image* image) {
    const Sprite* face = image != nullptr ? m_DisabledSprite.Get() : nullptr;
    Image* swapped = m_SwappedImage.Get();
    if (swapped != nullptr && swapped == image && swapped->GetSprite() == face) {
        return;
    }
    // The own face goes back before it is read again below. When a new disabled sprite is set for
    // the same image, m_OwnFace would otherwise record the old disabled sprite as the image's own.
    if (swapped != nullptr) {
        swapped->SetSprite(m_OwnFace.Get());
    }
    m_SwappedImage.Reset();
    m_OwnFace.Reset();
    if (face != nullptr) {
        m_SwappedImage = image;
        m_OwnFace = image->GetSprite();
        image->SetSprite(face);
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
    // m_Held stays set when the pointer leaves, so sliding back in shows the press again and a
    // release there still clicks.
    ShowPressed(IsInteractable() && IsInside(pointer.Position));
}

void Button::OnPointerUp(const PointerData& pointer) {
    if (!m_Held) {
        return;
    }
    // Hold and look are settled before OnClick runs, so a handler that disables the button finds
    // no press left to undo.
    m_Held = false;
    ShowPressed(false);
    if (IsInteractable() && IsInside(pointer.Position)) {
        OnClick.Invoke();
    }
}

void Button::OnDisable() {
    // Dropping the hold makes a later release return early, with no click.
    m_Held = false;
    ShowPressed(false);
}

}  // namespace engine::ui
