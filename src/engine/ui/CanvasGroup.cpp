#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine::ui {

GroupState GroupState::Combine(const GroupState& inner) const {
    return {Alpha * std::clamp(inner.Alpha, 0.0f, 1.0f), BlocksRaycasts && inner.BlocksRaycasts,
            inner.IgnoreParentGroups ? inner.Interactable : Interactable && inner.Interactable,
            false};
}

GroupState CanvasGroup::State() const {
    return {Alpha, BlocksRaycasts, Interactable, IgnoreParentGroups};
}

GroupState CanvasGroup::OwnOf(const GameObject& object) {
    GroupState state;
    bool ignoresParents = false;
    object.ForEachComponent<CanvasGroup>([&state, &ignoresParents](const CanvasGroup& group) {
        if (group.IsEnabled()) {
            GroupState own = group.State();
            own.IgnoreParentGroups = false;  // groups side by side on one object all count
            state = state.Combine(own);
            ignoresParents = ignoresParents || group.IgnoreParentGroups;
        }
    });
    state.IgnoreParentGroups = ignoresParents;
    return state;
}

GroupState CanvasGroup::EffectiveOf(const GameObject& object) {
    // From the top down: a level that ignores its parents must see what is above it already
    // combined. The depth is the hierarchy's, a handful of levels.
    const GameObject* parent = object.GetParent();
    const GroupState above = parent != nullptr ? EffectiveOf(*parent) : GroupState{};
    return above.Combine(OwnOf(object));
}

}  // namespace engine::ui
