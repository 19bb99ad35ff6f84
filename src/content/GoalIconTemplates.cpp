#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "content/ArtLookup.h"
#include "content/PieceTemplates.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/Facade.h"
#include "flow/GameEnums.h"
#include "foundation/EnumUtil.h"
#include "ui/FX_Target.h"

namespace {
// Several goals can be collected at once, each flying its own icon to the goal tracker.
constexpr int kGoalIconPreload = 3;
// Reference pixels (of the 1080 x 1920 layout).
constexpr glm::vec2 kGoalIconSize{120.0f, 120.0f};

// The targets a level can ask to collect; each has its own flying icon.
constexpr std::array<TARGET_TYPE, 5> kGoalTargets{TARGET_TYPE::ROCK, TARGET_TYPE::SMALL_FLAME,
                                                  TARGET_TYPE::CARROT, TARGET_TYPE::WATERMELON,
                                                  TARGET_TYPE::WHEAT};

void BuildGoalIcon(engine::GameObject& object, std::string_view spriteKey) {
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.SizeDelta = kGoalIconSize;
    rect.Pivot = {0.5f, 0.5f};
    auto& picture = object.AddComponent<engine::ui::Image>();
    picture.PreserveAspect = true;
    picture.RaycastTarget = false;
    // Templates are copied once the assets are installed; without them the icon is a plain quad.
    picture.SetSprite(InterfaceSprite(spriteKey));
    auto& flight = object.AddComponent<FX_Target>();
    flight.imgTarget = &picture;
    flight.rect = &rect;
}
}  // namespace

void RegisterGoalIconTemplates(engine::World& world, std::vector<ObjectPoolItem>& pool) {
    for (const TARGET_TYPE type : kGoalTargets) {
        const std::string_view typeName = EnumUtil::ToName(type);
        const std::string name = "FX_" + std::string(typeName);
        engine::Prefab& prefab = world.GetResources().RegisterPrefab(
            name, [typeName](engine::GameObject& object) { BuildGoalIcon(object, typeName); });
        pool.push_back(ObjectPoolItem{name, kGoalIconPreload, &prefab});
    }
}
