#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "board/MapManager.h"
#include "content/ArtLookup.h"
#include "content/FirstWorld.h"
#include "content/PieceTemplates.h"
#include "content/UiKit.h"
#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/WorldText.h"
#include "flow/Constant.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "pieces/BinController.h"
#include "pieces/CreatorWellController.h"
#include "pieces/SpawnerManager.h"

namespace {
// Several monsters can be summoned within one circle's life (a fill every 0.1 s), and several
// goals can be collected at once.
constexpr int kSummonCirclePreload = 8;
constexpr int kSlimeFlightPreload = 6;

constexpr glm::vec2 kSummonCircleSize{2.6f, 2.6f};
constexpr glm::vec2 kSlimeFlightSize{1.2f, 1.2f};
constexpr glm::vec2 kWellSize{3.2f, 3.2f};
constexpr glm::vec2 kBinSize{2.8f, 2.8f};

// The well and the bin stand below the first row, the well right of the board's middle and the
// bin left of it, so a dragged monster reaches the bin without crossing the well.
constexpr float kBesideBoardZ = -4.5f;
constexpr float kWellColumn = 3.5f;
constexpr float kBinColumn = 1.5f;
// The well's touch area: a block standing on the ground around the well's picture.
constexpr glm::vec3 kWellTouchSize{3.0f, 2.5f, 3.0f};
// The count floats above the well.
constexpr float kCountHeight = 3.4f;
constexpr float kCountWorldHeight = 1.4f;
// The count's outline, in pixels of its rendering.
constexpr int kCountOutlinePixels = 4;
constexpr float kBinRadius = 1.5f;

void BuildSummonCircle(engine::GameObject& object) {
    auto& picture = object.AddComponent<engine::SpriteRenderer>();
    picture.SetSprite(GameplaySprite("SummonCircle"));
    picture.Size = kSummonCircleSize;
    object.AddComponent<SummonCircleEffect>();
}

void BuildSlimeFlight(engine::GameObject& object) {
    auto& picture = object.AddComponent<engine::SpriteRenderer>();
    picture.SetSprite(GameplaySprite("VFXSlime"));
    picture.Size = kSlimeFlightSize;
}

void AddTemplate(engine::World& world, std::vector<ObjectPoolItem>& pool, const char* name,
                 int preload, engine::Prefab::BuildFn build) {
    engine::Prefab& prefab = world.GetResources().RegisterPrefab(name, std::move(build));
    pool.push_back(ObjectPoolItem{name, preload, &prefab});
}

glm::vec3 BesideBoard(float column) {
    return {Constant::FirstGridPos.x + Constant::GridSpaceX * column, 0.0f,
            Constant::FirstGridPos.z + kBesideBoardZ};
}

CreatorWellController& MakeWell(engine::World& world, engine::GameObject* parent) {
    engine::GameObject& object = world.CreateObject("CreatorWell", parent);
    object.transform.LocalPosition = BesideBoard(kWellColumn);
    auto& picture = object.AddComponent<engine::SpriteRenderer>();
    picture.SetSprite(GameplaySprite("Well"));
    picture.Size = kWellSize;
    auto& touchArea = object.AddComponent<engine::BoxCollider>();
    touchArea.Size = kWellTouchSize;
    touchArea.Center = {0.0f, kWellTouchSize.y * 0.5f, 0.0f};

    engine::GameObject& label = world.CreateObject("txtCreateNumber", &object);
    label.transform.LocalPosition = {0.0f, kCountHeight, 0.0f};
    auto& count = label.AddComponent<engine::WorldText>();
    count.WorldHeight = kCountWorldHeight;
    // White in a dark outline: it reads over the well's light water and over the board behind.
    count.Tint = UiKit::White;
    count.OutlineColor = UiKit::Ink;
    count.SetOutlineWidth(kCountOutlinePixels);

    auto& well = object.AddComponent<CreatorWellController>();
    well.txtCreateNumber = &count;
    well.OnUpdateCreateNumber();
    return well;
}

BinController& MakeBin(engine::World& world, engine::GameObject* parent) {
    engine::GameObject& object = world.CreateObject("Bin", parent);
    object.SetTag("Bin");
    object.transform.LocalPosition = BesideBoard(kBinColumn);
    auto& picture = object.AddComponent<engine::SpriteRenderer>();
    picture.SetSprite(GameplaySprite("Bin"));
    picture.Size = kBinSize;
    auto& volume = object.AddComponent<engine::CircleCollider>();
    volume.Radius = kBinRadius;
    volume.IsTrigger = true;
    return object.AddComponent<BinController>();
}
}  // namespace

void RegisterSpawnerTemplates(engine::World& world, std::vector<ObjectPoolItem>& pool) {
    AddTemplate(world, pool, "SummonCircle", kSummonCirclePreload, &BuildSummonCircle);
    AddTemplate(world, pool, "VFXSlime", kSlimeFlightPreload, &BuildSlimeFlight);
}

void BuildSpawnerObjects(engine::World& world, FirstWorld& built) {
    GameManager* levelManager = built.LevelManager;
    engine::GameObject* parent = levelManager != nullptr ? &levelManager->GetGameObject() : nullptr;

    engine::GameObject& spawnerObject = world.CreateObject("SpawnerManager", parent);
    auto& spawner = spawnerObject.AddComponent<SpawnerManager>();
    spawner.GameManager = levelManager;

    CreatorWellController& well = MakeWell(world, parent);
    BinController& bin = MakeBin(world, parent);

    MapManager* map = levelManager != nullptr ? levelManager->MapManager : nullptr;
    bin.mapManager = map;
    if (map != nullptr) {
        map->CreatorWellController = &well;
        map->BinController = &bin;
    }
    if (levelManager != nullptr) {
        levelManager->SpawnerManager = &spawner;
    }
}
