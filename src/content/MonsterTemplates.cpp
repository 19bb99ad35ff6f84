#include <array>
#include <string>

#include "content/ArtKeys.h"
#include "content/ArtLookup.h"
#include "content/PieceTemplates.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "flow/Facade.h"
#include "foundation/EnumUtil.h"
#include "pieces/MonsterAnimator.h"
#include "pieces/Morv_Dragger.h"
#include "pieces/Slime.h"
#include "pieces/Slime02.h"
#include "pieces/Slime03.h"
#include "pieces/Slime04.h"
#include "pieces/Slime05.h"
#include "pieces/StarMonster.h"

namespace {

// Copies made up front per level: many level-1 slimes stand on a board at once, fewer of each
// higher level. The special slime only comes from the combo meter, a few at a time.
constexpr std::array<int, ArtKeys::MaxMonsterLevel> kPreloadByLevel{12, 8, 6, 4, 2};
constexpr std::array<int, ArtKeys::MaxMonsterLevel> kSpecialPreloadByLevel{4, 3, 2, 2, 1};
constexpr int kLevelUpPreload = 4;

// A monster stands at a uniform scale of 2 (set at every activation), so these sizes are half
// the world size: the body is a little under one cell (cells are 3.05 units apart).
constexpr glm::vec2 kBodySize{1.3f, 1.3f};
constexpr glm::vec2 kBadgeSize{0.6f, 0.6f};
// The badge sits on the top right corner of the body, clear of its face, inside the cell.
constexpr glm::vec3 kBadgeOffset{0.5f, 1.05f, 0.0f};
// The trigger volume covers the body's footprint without reaching the neighbouring cells, so
// only a dragged monster overlaps another.
constexpr float kTriggerRadius = 0.6f;
// While dragged, the monster sits a little beyond the finger so it stays visible.
constexpr glm::vec3 kDragOffset{0.0f, 0.0f, 0.6f};
constexpr glm::vec2 kLevelUpSize{1.6f, 1.6f};

template <class T>
void BuildMonster(engine::GameObject& object, const std::string& name, ::MonsterData data) {
    object.SetName(name);
    object.SetTag("Monster");

    engine::GameObject& body = object.GetWorld().CreateObject("Body", &object);
    auto& bodyRenderer = body.AddComponent<engine::SpriteRenderer>();
    bodyRenderer.Size = kBodySize;
    // The sprite carries the ground pivot, so the slime stands on its cell.
    bodyRenderer.SetSprite(GameplaySprite(name));
    body.AddComponent<MonsterAnimator>();

    engine::GameObject& badge = object.GetWorld().CreateObject("Star", &object);
    badge.transform.LocalPosition = kBadgeOffset;
    auto& badgeRenderer = badge.AddComponent<engine::SpriteRenderer>();
    badgeRenderer.Size = kBadgeSize;
    badgeRenderer.SortOrder = 1;
    auto& star = badge.AddComponent<StarMonster>();
    star.imgStar = &badgeRenderer;

    auto& trigger = object.AddComponent<engine::CircleCollider>();
    trigger.Radius = kTriggerRadius;
    trigger.IsTrigger = true;

    T& monster = object.AddComponent<T>();
    monster.MonsterData = data;

    auto& dragger = object.AddComponent<Morv_Dragger>();
    dragger.offsetPos = kDragOffset;
    dragger.baseMonsterController = &monster;
}

template <class T>
void RegisterFamily(engine::World& world, std::vector<ObjectPoolItem>& pool, ::MONSTER_TYPE type,
                    const std::array<int, ArtKeys::MaxMonsterLevel>& preload) {
    for (int level = 1; level <= ArtKeys::MaxMonsterLevel; ++level) {
        std::string name = ArtKeys::LevelKey(EnumUtil::ToName(type), level);
        const ::MonsterData data{type, level, level == ArtKeys::MaxMonsterLevel};
        engine::Prefab& prefab = world.GetResources().RegisterPrefab(
            name,
            [name, data](engine::GameObject& object) { BuildMonster<T>(object, name, data); });
        pool.push_back(ObjectPoolItem{name, preload[static_cast<std::size_t>(level - 1)],
                                      engine::Weak<engine::Prefab>(&prefab)});
    }
}

// The arrow over a freshly merged monster; it rises and returns itself to the pool.
void RegisterLevelUp(engine::World& world, std::vector<ObjectPoolItem>& pool) {
    engine::Prefab& prefab =
        world.GetResources().RegisterPrefab("VFXLevelUp", [](engine::GameObject& object) {
            object.SetName("VFXLevelUp");
            auto& renderer = object.AddComponent<engine::SpriteRenderer>();
            renderer.Size = kLevelUpSize;
            renderer.SetSprite(GameplaySprite("VFXLevelUp"));
        });
    pool.push_back(
        ObjectPoolItem{"VFXLevelUp", kLevelUpPreload, engine::Weak<engine::Prefab>(&prefab)});
}

}  // namespace

void RegisterMonsterTemplates(engine::World& world, std::vector<ObjectPoolItem>& pool) {
    RegisterFamily<Slime>(world, pool, ::MONSTER_TYPE::SLIME, kPreloadByLevel);
    RegisterFamily<Slime02>(world, pool, ::MONSTER_TYPE::SLIME_TYPE2, kPreloadByLevel);
    RegisterFamily<Slime03>(world, pool, ::MONSTER_TYPE::SLIME_TYPE3, kPreloadByLevel);
    RegisterFamily<Slime04>(world, pool, ::MONSTER_TYPE::SLIME_TYPE4, kPreloadByLevel);
    RegisterFamily<Slime05>(world, pool, ::MONSTER_TYPE::SLIME_TYPE5, kSpecialPreloadByLevel);
    RegisterLevelUp(world, pool);
}
