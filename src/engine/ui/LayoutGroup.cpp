#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

glm::vec2 LayoutGroup::AlignmentFraction() const {
    const int index = static_cast<int>(ChildAlignment);
    return {0.5f * static_cast<float>(index % 3), 0.5f * static_cast<float>(index / 3)};
}

void LayoutGroup::SetLayoutNow() {
    const GameObject& object = GetGameObject();
    std::vector<RectTransform*> children;
    for (GameObject* child : object.GetChildren()) {
        if (!child->ActiveInHierarchy()) {
            continue;
        }
        if (auto* rect = child->GetComponent<RectTransform>()) {
            children.push_back(rect);
        }
    }
    const glm::vec2 size = RectTransform::PlacementOf(object).Layout.Size();
    const Rect area{{Padding.Left, Padding.Top}, {size.x - Padding.Right, size.y - Padding.Bottom}};
    Arrange(children, area);
}

void LayoutGroup::ApplyAll(World& world) {
    for (LayoutGroup* group : world.FindObjectsOfType<LayoutGroup>()) {
        if (group->IsEnabled()) {
            group->SetLayoutNow();
        }
    }
}

}  // namespace engine::ui
