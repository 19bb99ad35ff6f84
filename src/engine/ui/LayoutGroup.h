#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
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
//
// A group keeps what it saw and left when it last placed its children: its own rectangle, its
// settings, which children it placed and where they ended up. ApplyAll places a group again only
// when any of that differs now (the group resized, a child came, went, was shown, hidden, resized
// or moved, a setting changed) or after MarkDirty, so an unchanged screen costs a comparison.
class LayoutGroup : public Component {
public:
    using ListedAs = LayoutGroup;

    RectOffset Padding;
    LayoutAlignment ChildAlignment = LayoutAlignment::UPPER_LEFT;

    void SetLayoutNow();
    // Places the children when something changed since the last placing; true when it did.
    bool SetLayoutIfChanged();
    // The next SetLayoutIfChanged places the children whatever it finds.
    void MarkDirty() { m_Dirty = true; }
    // Every enabled group of an active object that changed, parents first.
    static void ApplyAll(World& world);

protected:
    // How much of the free space goes before the block: 0, 0.5 or 1 per axis.
    [[nodiscard]] glm::vec2 AlignmentFraction() const;
    // `area`: the group's own rectangle with its top-left at (0, 0) and the padding taken off;
    // children are placed with RectTransform::PlaceInParent.
    virtual void Arrange(const std::vector<RectTransform*>& children, const Rect& area) = 0;
    // The kind's own settings (cell size, spacing...), as numbers to compare.
    using SettingsKey = std::array<float, 8>;
    [[nodiscard]] virtual SettingsKey Settings() const = 0;

private:
    // One placed child as the last placing left it.
    struct PlacedChild {
        const RectTransform* Rect = nullptr;
        glm::vec2 AnchorMin{0.0f};
        glm::vec2 AnchorMax{0.0f};
        glm::vec2 Pivot{0.0f};
        glm::vec2 SizeDelta{0.0f};
        glm::vec3 Position{0.0f};
    };
    [[nodiscard]] Rect PaddedArea() const;
    // The children to place now, into m_Children.
    void GatherChildren();
    [[nodiscard]] bool Unchanged(const Rect& area) const;
    void Place(const Rect& area);

    bool m_Dirty = true;
    Rect m_KeptArea;
    LayoutAlignment m_KeptAlignment = LayoutAlignment::UPPER_LEFT;
    SettingsKey m_KeptSettings{};
    std::vector<PlacedChild> m_Placed;
    std::vector<RectTransform*> m_Children;
};

}  // namespace engine::ui
