/*
 * Lays out the row in two passes: the first measures the children and totals the width, the second
 * places them while moving x along.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void HorizontalLayoutGroup::Arrange(const std::vector<RectTransform*>& children, const Rect& area) {
    if (children.empty()) {
        return;
    }
    std::vector<glm::vec2> sizes;
    sizes.reserve(children.size());
    // The empty check has to come first, since size() - 1 is unsigned and would wrap around at
    // zero.
    float rowWidth = Spacing * static_cast<float>(children.size() - 1);
    for (const RectTransform* child : children) {
        sizes.push_back(child->GetRect().Size());
        rowWidth += sizes.back().x;
    }
    const glm::vec2 align = AlignmentFraction();
    const glm::vec2 free = area.Size();
    // With 300 free and a 200 wide row, centring starts 50 in.
    float x = area.Min.x + (free.x - rowWidth) * align.x;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const float y = area.Min.y + (free.y - sizes[i].y) * align.y;
        children[i]->PlaceInParent({x, y}, sizes[i]);
        x += sizes[i].x + Spacing;
    }
}

LayoutGroup::SettingsKey HorizontalLayoutGroup::Settings() const {
    return {Spacing, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
}

}  // namespace engine::ui
