/*
 * Decides which layout groups need placing and remembers how each placing ended. ApplyAll walks
 * the groups from a cached hierarchy order; each gathers its children, works out its padded area
 * and compares both with its last snapshot. Only on a difference does Place call the derived
 * Arrange and take a new snapshot. The cached order is shared by all worlds but holds one at a
 * time, so asking for another rebuilds it.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/StaticTables.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The world's groups in hierarchy order, sorted again only when a group starts or stops taking
// part or the hierarchy changes. Reset with the world.
struct GroupOrder {
    const World* Of = nullptr;
    uint64_t Groups = 0;
    uint64_t Hierarchy = 0;
    std::vector<LayoutGroup*> Sorted;
};
GroupOrder g_Order;

// Clearing the world pointer forces a rebuild on the next request, even if a new world happens to
// get the old one's address.
void ResetGroupOrder() {
    g_Order.Of = nullptr;
    g_Order.Sorted.clear();
}

const std::vector<LayoutGroup*>& GroupsInHierarchyOrder(const World& world) {
    GroupOrder& order = g_Order;
    const uint64_t groups = world.ListedVersion<LayoutGroup>();
    // Both versions matter: the first tells that the set of listed groups changed, the second that
    // the same groups may now sort differently.
    if (order.Of != &world || order.Groups != groups ||
        order.Hierarchy != world.HierarchyVersion()) {
        order.Sorted.clear();
        for (LayoutGroup* group : world.Listed<LayoutGroup>()) {
            order.Sorted.push_back(group);
        }
        std::sort(order.Sorted.begin(), order.Sorted.end(),
                  [](const LayoutGroup* a, const LayoutGroup* b) {
                      return GameObject::HierarchyBefore(*a, *b);
                  });
        order.Of = &world;
        order.Groups = groups;
        order.Hierarchy = world.HierarchyVersion();
    }
    return order.Sorted;
}

}  // namespace

glm::vec2 LayoutGroup::AlignmentFraction() const {
    const int index = static_cast<int>(ChildAlignment);
    // The enum runs row by row, three to a row, so its order must not change: MIDDLE_RIGHT is 5,
    // giving x = 0.5 * (5 % 3) = 1 and y = 0.5 * (5 / 3) = 0.5.
    return {0.5f * static_cast<float>(index % 3), 0.5f * static_cast<float>(index / 3)};
}

Rect LayoutGroup::PaddedArea() const {
    // Only the size is used, so moving the group does not by itself count as a change of area.
    const glm::vec2 size = RectTransform::PlacementOf(GetGameObject()).Layout.Size();
    return {{Padding.Left, Padding.Top}, {size.x - Padding.Right, size.y - Padding.Bottom}};
}

void LayoutGroup::GatherChildren() {
    m_Children.clear();
    for (GameObject* child : GetGameObject().GetChildren()) {
        if (!child->ActiveInHierarchy()) {
            continue;
        }
        if (auto* rect = child->GetComponent<RectTransform>()) {
            m_Children.push_back(rect);
        }
    }
}

bool LayoutGroup::Unchanged(const Rect& area) const {
    if (m_Dirty || !(area == m_KeptArea) || ChildAlignment != m_KeptAlignment ||
        Settings() != m_KeptSettings || m_Children.size() != m_Placed.size()) {
        return false;
    }
    // Children are compared by index, so a reordering counts as a change even when the same ones
    // remain. The equal sizes checked above keep the index valid in both lists.
    for (std::size_t i = 0; i < m_Children.size(); ++i) {
        const RectTransform& rect = *m_Children[i];
        const PlacedChild& placed = m_Placed[i];
        if (placed.Rect != &rect || placed.AnchorMin != rect.AnchorMin ||
            placed.AnchorMax != rect.AnchorMax || placed.Pivot != rect.Pivot ||
            placed.SizeDelta != rect.SizeDelta ||
            placed.Position != rect.GetGameObject().transform.LocalPosition) {
            return false;
        }
    }
    return true;
}

void LayoutGroup::Place(const Rect& area) {
    Arrange(m_Children, area);
    m_Dirty = false;
    m_KeptArea = area;
    m_KeptAlignment = ChildAlignment;
    m_KeptSettings = Settings();
    // The snapshot is taken after Arrange because Arrange itself moves and sizes the children;
    // values from before it would look changed on the next check.
    m_Placed.clear();
    for (const RectTransform* rect : m_Children) {
        m_Placed.push_back({rect, rect->AnchorMin, rect->AnchorMax, rect->Pivot, rect->SizeDelta,
                            rect->GetGameObject().transform.LocalPosition});
    }
}

void LayoutGroup::SetLayoutNow() {
    // Placing uses m_Children, so it has to be gathered afresh first.
    GatherChildren();
    Place(PaddedArea());
}

bool LayoutGroup::SetLayoutIfChanged() {
    GatherChildren();
    const Rect area = PaddedArea();
    if (Unchanged(area)) {
        return false;
    }
    Place(area);
    return true;
}

void LayoutGroup::ApplyAll(World& world) {
    RegisterStaticReset(&ResetGroupOrder);
    // Parents go first because placing a parent can resize a nested group, which must then see its
    // new area in this same walk.
    for (LayoutGroup* group : GroupsInHierarchyOrder(world)) {
        group->SetLayoutIfChanged();
    }
}

}  // namespace engine::ui
