#pragma once

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class Button;
class Image;

// A button's own interactable flag. It reads as a bool, and assigning it applies the button's
// disabled look at once, exactly as Button::SetInteractable does, so code that writes the flag
// directly never leaves a button looking usable when it is not.
class InteractableFlag {
public:
    explicit InteractableFlag(Button& owner) : m_Owner(owner) {}
    InteractableFlag(const InteractableFlag&) = delete;
    InteractableFlag& operator=(const InteractableFlag& other) {
        return *this = static_cast<bool>(other);
    }
    InteractableFlag& operator=(bool value);
    // Implicit on purpose: the flag stands where a plain bool stood.
    operator bool() const { return m_Value; }  // NOLINT(google-explicit-constructor)

private:
    friend class Button;
    Button& m_Owner;
    bool m_Value = true;
};

// A control that calls OnClick when tapped: the pointer went down on it and came up inside its
// rectangle. While held with the pointer inside, it shows it: the target graphic darkens by
// PressedTint and the button shrinks to PressedScale around its pivot; both go back when the
// pointer leaves, comes up or the button stops being interactable.
//
// A button that is not interactable (its own flag, or a group above it) ignores touches but
// still draws, and its graphic still catches them when its screen blocks touches, so nothing
// behind it reacts either. When its own flag is off it also looks it: the target graphic takes
// DisabledTint and, when a disabled sprite is set and the target graphic is an image, shows that
// sprite instead of its own (given back when the flag comes on again). The look changes only
// when the flag (or the target graphic) does; a group that rests changes no look, since a whole
// screen waiting for a turn to end is not a screen of disabled buttons.
class Button : public Component, public IPointerHandler {
public:
    // Assign it, or call SetInteractable: either applies the disabled look.
    InteractableFlag Interactable{*this};
    UiEvent<> OnClick;
    glm::vec4 PressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    float PressedScale = 0.95f;
    // Read when the disabled look is applied.
    glm::vec4 DisabledTint{0.75f, 0.75f, 0.75f, 0.6f};

    // Its own flag; shows or takes off the disabled look.
    void SetInteractable(bool interactable);
    // The face the target graphic (when an image) shows while the flag is off; null keeps its
    // own face, tinted only. A sprite that is gone counts as none.
    void SetDisabledSprite(const Sprite* sprite);

    // The graphic that shows the pressed tint and the disabled look; by default the first
    // graphic on the button's own object.
    void SetTargetGraphic(Graphic* graphic);
    [[nodiscard]] Graphic* GetTargetGraphic() const;

    // Its own flag, its groups' and its taking part in the world.
    [[nodiscard]] bool IsInteractable() const;
    // Held with the pointer inside: the pressed look is shown.
    [[nodiscard]] bool IsPressed() const { return m_ShowingPressed; }
    // Its own flag is off and the disabled look is shown.
    [[nodiscard]] bool IsShowingDisabled() const { return m_ShowingDisabled; }

    void OnPointerDown(const PointerData& pointer) override;
    void OnDrag(const PointerData& pointer) override;
    void OnPointerUp(const PointerData& pointer) override;
    void OnDisable() override;

private:
    [[nodiscard]] bool IsInside(glm::vec2 screenPoint) const;
    void ShowPressed(bool pressed);
    // Puts the state tint and face of the current state (pressed, disabled or resting) on the
    // target graphic, taking them off a graphic that was the target before.
    void ApplyLook();
    // Shows the disabled sprite on `image` (null: on none), giving the image that showed it
    // before its own face back.
    void ShowDisabledFace(Image* image);

    Weak<Graphic> m_TargetGraphic;
    // The graphic the look was put on, so it is taken off the same one.
    Weak<Graphic> m_TintedGraphic;
    Weak<const Sprite> m_DisabledSprite;
    // The image showing the disabled face, and the face it had before.
    Weak<Image> m_SwappedImage;
    Weak<const Sprite> m_OwnFace;
    bool m_Held = false;
    bool m_ShowingPressed = false;
    bool m_ShowingDisabled = false;
};

}  // namespace engine::ui
