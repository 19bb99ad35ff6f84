#include <glm/vec2.hpp>
#include <string>
#include <type_traits>

#include "content/ArtLookup.h"
#include "content/PieceTemplates.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "flow/Facade.h"
#include "flow/level/TargetData.h"
#include "foundation/EnumUtil.h"
#include "pieces/Carrot.h"
#include "pieces/Rock.h"
#include "pieces/SmallFlame.h"
#include "pieces/Watermelon.h"
#include "pieces/Wheat.h"

namespace {

// Every target kind has TargetData::MaxLevel levels. Enemies start high and are hit down to 0;
// allies grow up to their top level, where they are harvested. TREE is never placed by a level, so
// it has no templates (and no class).
constexpr int kTargetLevels = ::TargetData::MaxLevel;
// Copies made up front per template: more than any board holds of one kind and level.
constexpr int kPreloadCount = 10;
// World size of a target's picture: a little under one cell (cells are 3.05 units apart).
constexpr glm::vec2 kTargetSize{2.6f, 2.6f};

template <class T>
void RegisterFamily(engine::World& world, std::vector<ObjectPoolItem>& pool) {
    for (int level = 1; level <= kTargetLevels; ++level) {
        std::string name = std::string(EnumUtil::ToName(T::Type)) + "_" + std::to_string(level);
        const bool isLevelMax =
            std::is_base_of_v<BaseAllyTargetController, T> && level == kTargetLevels;
        engine::Prefab& prefab = world.GetResources().RegisterPrefab(
            name, [name, level, isLevelMax](engine::GameObject& object) {
                object.SetName(name);
                auto& renderer = object.AddComponent<engine::SpriteRenderer>();
                renderer.Size = kTargetSize;
                // The sprite carries the ground pivot, so the piece stands on its cell.
                renderer.SetSprite(GameplaySprite(name));
                T& target = object.AddComponent<T>();
                target.SetMAIN_TYPE(::MAIN_TYPE::TARGET);
                target.TargetData = ::TargetData{T::Type, level, isLevelMax};
            });
        pool.push_back(ObjectPoolItem{name, kPreloadCount, engine::Weak<engine::Prefab>(&prefab)});
    }
}

}  // namespace

void RegisterTargetTemplates(engine::World& world, std::vector<ObjectPoolItem>& pool) {
    RegisterFamily<Rock>(world, pool);
    RegisterFamily<SmallFlame>(world, pool);
    RegisterFamily<Carrot>(world, pool);
    RegisterFamily<Watermelon>(world, pool);
    RegisterFamily<Wheat>(world, pool);
}
