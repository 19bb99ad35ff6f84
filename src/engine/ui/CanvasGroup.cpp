#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine::ui {

GroupState GroupState::Combine(const GroupState& inner) const {
    return {Alpha * std::clamp(inner.Alpha, 0.0f, 1.0f), BlocksRaycasts && inner.BlocksRaycasts,
            Interactable && inner.Interactable};
}

GroupState CanvasGroup::State() const {
    return {Alpha, BlocksRaycasts, Interactable};
}

GroupState CanvasGroup::OwnOf(const GameObject& object) {
    GroupState state;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (group->IsEnabled()) {
            state = state.Combine(group->State());
        }
    }
    return state;
}

GroupState CanvasGroup::EffectiveOf(const GameObject& object) {
    GroupState state;
    for (const GameObject* o = &object; o != nullptr; o = o->GetParent()) {
        state = state.Combine(OwnOf(*o));
    }
    return state;
}

}  // namespace engine::ui
