/*
 * Gives game components shared helpers for loading resources, editing object trees, drawing random
 * numbers and reading the build's version code. Resource lookups go through the current world and
 * log a warning when they come back empty. The layer-name overload resolves its name in a fixed
 * table, then hands the walk to the numeric one. The only mutable state here is the version code
 * provider, which a static reset clears.
 */
#include "foundation/Utils.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/StaticTables.h"
#include "engine/World.h"

namespace {

struct LayerName {
    std::string_view Name;
    int Layer;
};

// The rendering layers the game uses by name.
constexpr std::array<LayerName, 3> kLayers{{
    {"Default", 0},
    {"Ignore Raycast", 2},
    {"UI", 5},
}};

Utils::VersionCodeProvider s_VersionCodeProvider;

void ResetVersionCodeProvider() {
    s_VersionCodeProvider = nullptr;
}

}  // namespace

engine::Prefab* Utils::ResourcesLoadPrefab(std::string_view name) {
    engine::World* world = engine::World::Current();
    // A missing world and an unknown name both end as null and share the warning below.
    engine::Prefab* prefab = world != nullptr ? world->GetResources().FindPrefab(name) : nullptr;
    if (prefab == nullptr) {
        engine::Log::Warning("Resources: no template named \"" + std::string(name) + "\"");
    }
    return prefab;
}

std::optional<std::string> Utils::ResourcesLoadText(std::string_view path) {
    engine::World* world = engine::World::Current();
    std::optional<std::string> text;
    if (world != nullptr) {
        text = world->GetResources().ReadText(path);
    }
    if (!text) {
        engine::Log::Warning("Resources: cannot read \"" + std::string(path) + "\"");
    }
    return text;
}

void Utils::SetLayerRecursively(engine::GameObject* object, int layer) {
    if (object == nullptr) {
        return;
    }
    // Children lists include inactive objects, which take the layer too.
    std::vector<engine::GameObject*> stack{object};
    // An explicit stack replaces recursion, so a deep hierarchy does not use up the call stack.
    // Visiting order does not matter, as each object gets the same layer.
    while (!stack.empty()) {
        engine::GameObject* current = stack.back();
        stack.pop_back();
        current->SetLayer(layer);
        const auto& children = current->GetChildren();
        stack.insert(stack.end(), children.begin(), children.end());
    }
}

void Utils::SetLayerRecursively(engine::GameObject* object, std::string_view layerName) {
    if (object == nullptr) {
        return;
    }
    // The name is resolved before any object is touched, so an unknown one cannot leave the tree
    // half changed.
    const std::optional<int> layer = LayerFromName(layerName);
    if (!layer) {
        engine::Log::Warning("Unknown layer \"" + std::string(layerName) + "\": layers of \"" +
                             object->GetName() + "\" are left unchanged");
        return;
    }
    SetLayerRecursively(object, *layer);
}

std::optional<int> Utils::LayerFromName(std::string_view layerName) {
    for (const LayerName& entry : kLayers) {
        if (entry.Name == layerName) {
            return entry.Layer;
        }
    }
    return std::nullopt;
}

void Utils::DestroyChildren(engine::GameObject* parent) {
    if (parent == nullptr) {
        return;
    }
    // Destroying a child removes it from the list at once: walk a copy.
    const std::vector<engine::GameObject*> children = parent->GetChildren();
    engine::World& world = parent->GetWorld();
    for (engine::GameObject* child : children) {
        // The copy does not follow changes made during the loop, so a child destroyed in the
        // meantime is skipped here.
        if (!child->IsDestroyed() && child->GetName() != "TMP") {
            world.Destroy(*child);
        }
    }
}

glm::vec4 Utils::SetAlpha(glm::vec4 g, float newAlpha) {
    g.a = newAlpha;
    return g;
}

int Utils::RandomNumberExclusive(int minInclusive, int maxExclusive,
                                 std::span<const int> excluded) {
    // The width is computed in 64 bits because the full int range spans 4,294,967,295, which an
    // int cannot hold.
    const std::int64_t width =
        static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive);
    const std::int64_t size = width < 0 ? -width : width;
    // Entries are counted, not matched: for [0, 3) with {1, 1, 7} the result is -1 although 0 and
    // 2 are free. An empty range has size 0 and stops here too.
    if (static_cast<std::int64_t>(excluded.size()) >= size) {
        return -1;
    }
    if (width < 0) {
        // [min, max) with max below min holds nothing; a draw could never succeed.
        return -1;
    }
    // Fewer exclusions than values: at least one value is free, so the loop ends.
    engine::Random& random = engine::Rng();
    while (true) {
        // Excluded draws are thrown away and repeated, which keeps the free values equally likely
        // but takes longer as they get scarce: one free value in five needs five draws on average.
        const int value = random.Range(minInclusive, maxExclusive);
        if (std::find(excluded.begin(), excluded.end(), value) == excluded.end()) {
            return value;
        }
    }
}

glm::vec2 Utils::ConvertBottomLeftToMiddleCenterPoint(glm::vec2 BottomLeftPosition,
                                                      glm::vec2 Resolution) {
    // At 1920 by 1080, the corner (0, 0) becomes (-960, -540) and (1920, 1080) becomes (960, 540).
    return BottomLeftPosition - Resolution * 0.5f;
}

int Utils::GetVersionCode() {
    if (s_VersionCodeProvider) {
        return s_VersionCodeProvider();
    }
    return 1;
}

// Passing an empty provider brings back the default answer of 1, since GetVersionCode tests it
// before calling.
void Utils::SetVersionCodeProvider(VersionCodeProvider provider) {
    engine::RegisterStaticReset(&ResetVersionCodeProvider);
    s_VersionCodeProvider = std::move(provider);
}
