#pragma once

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A control that calls OnClick when tapped: the pointer went down on it and came up inside its
// rectangle. While held with the pointer inside, it shows it: the target graphic darkens by
// PressedTint and the button shrinks to PressedScale around its pivot; both go back when the
// pointer leaves, comes up or the button stops being interactable.
//
// A button that is not interactable (its own flag, or a group above it) ignores touches but
// still draws, and its graphic still catches them when its screen blocks touches, so nothing
// behind it reacts either.
class Button : public Component, public IPointerHandler {
public:
    bool Interactable = true;
    UiEvent<> OnClick;
    glm::vec4 PressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    float PressedScale = 0.95f;

    // The graphic that shows the pressed tint; by default the first graphic on the button's own
    // object.
    void SetTargetGraphic(Graphic* graphic) { m_TargetGraphic = graphic; }
    [[nodiscard]] Graphic* GetTargetGraphic() const;

    // Its own flag, its groups' and its taking part in the world.
    [[nodiscard]] bool IsInteractable() const;
    // Held with the pointer inside: the pressed look is shown.
    [[nodiscard]] bool IsPressed() const { return m_ShowingPressed; }

    void OnPointerDown(const PointerData& pointer) override;
    void OnDrag(const PointerData& pointer) override;
    void OnPointerUp(const PointerData& pointer) override;
    void OnDisable() override;

private:
    [[nodiscard]] bool IsInside(glm::vec2 screenPoint) const;
    void ShowPressed(bool pressed);

    Weak<Graphic> m_TargetGraphic;
    // The graphic the tint was put on, so it is taken off the same one.
    Weak<Graphic> m_TintedGraphic;
    bool m_Held = false;
    bool m_ShowingPressed = false;
};

}  // namespace engine::ui
