#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children side by side from left to right, each at its own size, Spacing apart; the row as a
// whole, and each child across it, placed by ChildAlignment in the padded area.
class HorizontalLayoutGroup final : public LayoutGroup {
public:
    float Spacing = 0.0f;

protected:
    void Arrange(const std::vector<RectTransform*>& children, const Rect& area) override;
    [[nodiscard]] SettingsKey Settings() const override;
};

}  // namespace engine::ui
