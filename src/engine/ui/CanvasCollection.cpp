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
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsEnabled()) {
            out.push_back({graphic, group});
        }
    }
    for (const GameObject* child : object.GetChildren()) {
        if (!child->ActiveInHierarchy() || child->GetComponent<Canvas>() != nullptr) {
            continue;  // a nested canvas draws as its own layer
        }
        CollectElements(*child, group.Combine(CanvasGroup::OwnOf(*child)), out);
    }
}
}  // namespace

std::vector<CanvasLayer> CollectCanvases(World& world) {
    std::vector<CanvasLayer> layers;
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
        CanvasLayer layer;
        layer.Owner = canvas;
        const GameObject& root = canvas->GetGameObject();
        CollectElements(root, CanvasGroup::EffectiveOf(root), layer.Elements);
        layers.push_back(std::move(layer));
    }
    std::stable_sort(layers.begin(), layers.end(), [](const CanvasLayer& a, const CanvasLayer& b) {
        return Canvas::DrawsBefore(*a.Owner, *b.Owner);
    });
    return layers;
}

}  // namespace engine::ui
