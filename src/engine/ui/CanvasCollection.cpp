#include "engine/ui/CanvasCollection.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {
void CollectElements(const GameObject& object, const GroupState& group,
                     std::vector<CanvasElement>& out) {
    object.ForEachComponent<Graphic>([&out, &group](Graphic& graphic) {
        if (graphic.IsEnabled()) {
            out.push_back({&graphic, group});
        }
    });
    for (const GameObject* child : object.GetChildren()) {
        if (!child->ActiveInHierarchy() || child->GetComponent<Canvas>() != nullptr) {
            continue;  // a nested canvas draws as its own layer
        }
        CollectElements(*child, group.Combine(CanvasGroup::OwnOf(*child)), out);
    }
}
}  // namespace

void CanvasCollection::Collect(World& world) {
    m_Count = 0;
    // Any order will do: the sort below orders the layers fully.
    for (Canvas* canvas : world.Listed<Canvas>()) {
        // A canvas below a disabled one is hidden with it.
        bool hidden = false;
        for (const GameObject* o = canvas->GetGameObject().GetParent(); o != nullptr && !hidden;
             o = o->GetParent()) {
            const Canvas* above = o->GetComponent<Canvas>();
            hidden = above != nullptr && !above->IsEnabled();
        }
        if (hidden) {
            continue;
        }
        if (m_Count == m_Layers.size()) {
            m_Layers.emplace_back();
        }
        CanvasLayer& layer = m_Layers[m_Count++];
        layer.Owner = canvas;
        layer.Elements.clear();
        const GameObject& root = canvas->GetGameObject();
        CollectElements(root, CanvasGroup::EffectiveOf(root), layer.Elements);
    }
    // A stable insertion sort: a handful of canvases, and no buffer to allocate as
    // std::stable_sort would.
    for (std::size_t i = 1; i < m_Count; ++i) {
        for (std::size_t j = i;
             j > 0 && Canvas::DrawsBefore(*m_Layers[j].Owner, *m_Layers[j - 1].Owner); --j) {
            std::swap(m_Layers[j], m_Layers[j - 1]);
        }
    }
}

}  // namespace engine::ui
