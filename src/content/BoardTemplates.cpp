/*
 * Registers the pooled templates of the board (cells, droplets and the magic aura) and builds the
 * board manager with its confetti. Each template is a build function that AddTemplate gives to the
 * world's resources and lists, with a preload count, in the pool list of the caller. The board
 * manager is made separately, straight in the world, and is joined both ways to the level manager
 * if one exists by then.
 */
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "board/DropletsVFXMove.h"
#include "board/GridColliderCheck.h"
#include "board/GridController.h"
#include "board/MapManager.h"
#include "content/ArtLookup.h"
#include "content/FirstWorld.h"
#include "content/PieceTemplates.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/GroundQuad.h"
#include "engine/ParticleBurst.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "flow/Constant.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "ui/VFXMagicAura.h"

namespace {
constexpr int kGridPreload = 100;
constexpr int kDropletsPreload = 60;
constexpr int kAuraPreload = 2;

// A cell's surface leaves a thin seam to its neighbours; its touch area covers the whole pitch,
// so every point of the board belongs to exactly one cell.
constexpr float kCellSurface = 2.9f;
// Marks lie just above the surface and are drawn over it.
constexpr float kMarkHeight = 0.02f;
// Smaller than the 2.9 surface, so a rim of (2.9 - 2.7) / 2 = 0.1 of the cell stays visible on
// each side of a mark.
constexpr float kMarkSize = 2.7f;
constexpr glm::vec4 kCanMergeTint{0.35f, 1.0f, 0.45f, 0.55f};
constexpr glm::vec4 kCanDamageTint{1.0f, 0.55f, 0.2f, 0.5f};
constexpr glm::vec4 kCannotMergeTint{1.0f, 0.2f, 0.2f, 0.55f};

constexpr glm::vec2 kDropletSize{0.8f, 0.8f};
constexpr glm::vec2 kAuraSize{6.0f, 6.0f};

// The mark is a child of the cell, so its position is relative and it goes wherever the cell is
// put. It comes back inactive; the caller keeps the pointer to switch it on.
engine::GameObject& MakeMark(engine::GameObject& cell, const char* name, glm::vec4 tint) {
    engine::GameObject& mark = cell.GetWorld().CreateObject(name, &cell);
    mark.transform.LocalPosition = {0.0f, kMarkHeight, 0.0f};
    auto& quad = mark.AddComponent<engine::GroundQuad>();
    quad.Size = {kMarkSize, kMarkSize};
    quad.Tint = tint;
    // One step over the cell. The idle hint's glow takes GROUND + 2, so a higher value here would
    // cover or tie with it.
    quad.SortOrder = engine::WorldSortOrder::GROUND + 1;
    mark.SetActive(false);
    return mark;
}

// Each pointer set here leads to a part of the same object, so a cell has its own three marks and
// its touch area answers for its own controller.
void BuildGrid(engine::GameObject& object) {
    auto& cell = object.AddComponent<GridController>();
    auto& surface = object.AddComponent<engine::GroundQuad>();
    surface.Size = {kCellSurface, kCellSurface};
    cell.MeshRenderer = &surface;
    cell.canMergeObj = &MakeMark(object, "canMergeObj", kCanMergeTint);
    cell.canDamageObj = &MakeMark(object, "canDamageObj", kCanDamageTint);
    cell.cannotMergeGrid = &MakeMark(object, "cannotMergeGrid", kCannotMergeTint);
    auto& area = object.AddComponent<engine::BoxCollider>();
    area.Size = {Constant::GridSpaceX, 0.0f, Constant::GridSpaceZ};
    object.AddComponent<GridColliderCheck>().CurrentGridController = &cell;
}

void BuildDroplets(engine::GameObject& object) {
    auto& picture = object.AddComponent<engine::SpriteRenderer>();
    picture.SetSprite(GameplaySprite("Droplets"));
    picture.Size = kDropletSize;
    object.AddComponent<DropletsVFXMove>();
}

void BuildAura(engine::GameObject& object) {
    auto& picture = object.AddComponent<engine::SpriteRenderer>();
    picture.SetSprite(GameplaySprite("VFXMagicAura"));
    picture.Size = kAuraSize;
    object.AddComponent<VFXMagicAura>();
}

// One name serves both the prefab and its pool entry. The entry holds only a pointer, so the
// registered prefab must keep its address as long as the list is in use.
void AddTemplate(engine::World& world, std::vector<ObjectPoolItem>& pool, const char* name,
                 int preload, engine::Prefab::BuildFn build) {
    engine::Prefab& prefab = world.GetResources().RegisterPrefab(name, std::move(build));
    pool.push_back(ObjectPoolItem{name, preload, &prefab});
}

// Confetti over the board for a won level: shown by the board manager, hidden at the next start.
engine::GameObject& MakeConfetti(engine::World& world, engine::GameObject& parent) {
    engine::GameObject& confetti = world.CreateObject("FXConfetti", &parent);
    confetti.transform.LocalPosition = {0.0f, 6.0f, 0.0f};
    auto& burst = confetti.AddComponent<engine::ParticleBurst>();
    burst.SetSprite(GameplaySprite("Particle"));
    burst.Count = 60;
    burst.MinSpeed = 3.0f;
    burst.MaxSpeed = 8.0f;
    burst.BaseVelocity = {0.0f, 6.0f, 0.0f};
    burst.Lifetime = 2.0f;
    burst.Size = 0.35f;
    burst.Tint = {1.0f, 0.85f, 0.3f, 1.0f};
    confetti.SetActive(false);
    return confetti;
}
}  // namespace

// Appends without clearing, since the other template groups add to the same list.
void RegisterBoardTemplates(engine::World& world, std::vector<ObjectPoolItem>& pool) {
    AddTemplate(world, pool, "Grid", kGridPreload, &BuildGrid);
    AddTemplate(world, pool, "Droplets", kDropletsPreload, &BuildDroplets);
    AddTemplate(world, pool, "VFXMagicAura", kAuraPreload, &BuildAura);
}

// Must run after built.LevelManager is set and before the hint objects, which copy the level
// manager's board pointer. With no level manager the board is still built, without a parent.
void BuildBoardObjects(engine::World& world, FirstWorld& built) {
    engine::GameObject* parent =
        built.LevelManager != nullptr ? &built.LevelManager->GetGameObject() : nullptr;
    engine::GameObject& board = world.CreateObject("MapManager", parent);
    auto& map = board.AddComponent<MapManager>();
    map.GameManager = built.LevelManager;
    map.FXConfetti = &MakeConfetti(world, board);
    if (built.LevelManager != nullptr) {
        // The level's board hooks follow this pointer at the moment they are called, so it has to
        // be set before a level loads.
        built.LevelManager->MapManager = &map;
    }
}
