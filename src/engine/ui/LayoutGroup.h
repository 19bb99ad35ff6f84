#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Rect.h"

namespace engine {
class World;
}

namespace engine::ui {

class RectTransform;

// Space kept free inside a rectangle's edges, in reference pixels.
struct RectOffset {
    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;
};

// Where a block of children sits in the free space of its container.
enum class LayoutAlignment {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT,
};

// Base of the layout groups: they place the children of their object that are active and have
// a RectTransform, in child order, by setting those children's anchors (to the group's top-left
// corner), size and anchored position. Children are measured and placed by their unscaled
// layout rectangles.
//
// The interface places every enabled group of an active object before each touch step and each
// drawn frame, parents before children, so a changed child count or size shows in the same
// frame; SetLayoutNow places one group at once for code that reads positions right away.
class LayoutGroup : public Component {
public:
    RectOffset Padding;
    LayoutAlignment ChildAlignment = LayoutAlignment::UPPER_LEFT;

    void SetLayoutNow();
    // Every enabled group of an active object, parents first.
    static void ApplyAll(World& world);

protected:
    // How much of the free space goes before the block: 0, 0.5 or 1 per axis.
    [[nodiscard]] glm::vec2 AlignmentFraction() const;
    // `area`: the group's own rectangle with its top-left at (0, 0) and the padding taken off;
    // children are placed with RectTransform::PlaceInParent.
    virtual void Arrange(const std::vector<RectTransform*>& children, const Rect& area) = 0;
};

}  // namespace engine::ui
