#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Settings a visibility group hands down to everything below it.
struct GroupState {
    float Alpha = 1.0f;
    bool BlocksRaycasts = true;
    bool Interactable = true;
    // The level these settings belong to takes no Interactable from the groups above it.
    bool IgnoreParentGroups = false;

    // The settings below `inner`, a level nested in this one: opacity multiplies and the flags
    // AND, except that an inner level ignoring its parents keeps its own Interactable. The result
    // is a combined state: its IgnoreParentGroups is false.
    [[nodiscard]] GroupState Combine(const GroupState& inner) const;
};

// The visibility group of a screen (or any part of one):
// - Alpha (0..1) multiplies the alpha of every element below; 0 draws nothing.
// - BlocksRaycasts false lets touches pass through the elements below to whatever lies behind
//   them (a lower screen, or the world). Alpha does not matter for touches: a transparent group
//   that still blocks keeps catching them.
// - Interactable false makes the controls below ignore input; they still draw, and still catch
//   touches if the group blocks them (so nothing behind reacts either).
// - IgnoreParentGroups true makes the group's Interactable stand on its own: a popup keeps
//   working while the screen under it rests. Alpha and BlocksRaycasts are still taken from the
//   groups above, so a screen hidden by opacity and touch blocking hides its popups with it and
//   lets touches through them, whatever they ignore.
// A disabled group has no effect.
class CanvasGroup final : public Component {
public:
    float Alpha = 1.0f;
    bool BlocksRaycasts = true;
    bool Interactable = true;
    bool IgnoreParentGroups = false;

    [[nodiscard]] GroupState State() const;
    // The combined settings of the enabled groups on the object and every object above it.
    [[nodiscard]] static GroupState EffectiveOf(const GameObject& object);
    // The combined settings of the enabled groups on this object alone; it ignores its parents
    // when one of them does.
    [[nodiscard]] static GroupState OwnOf(const GameObject& object);
};

}  // namespace engine::ui
