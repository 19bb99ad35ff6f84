#include "content/HintObjects.h"

#include <glm/vec2.hpp>
#include <string>

#include "content/ArtLookup.h"
#include "content/FirstWorld.h"
#include "engine/GameObject.h"
#include "engine/GroundQuad.h"
#include "engine/World.h"
#include "engine/WorldDrawPass.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "ui/IdleHint.h"

namespace {
// A little wider than a cell's surface, so its ring shows around the slime's feet.
constexpr glm::vec2 kGlowSize{3.1f, 3.1f};
}  // namespace

IdleHint& MakeIdleHint(engine::World& world) {
    return world.CreateObject("IdleHint").AddComponent<IdleHint>();
}

void BuildHintObjects(engine::World& world, FirstWorld& built) {
    if (built.Hint == nullptr) {
        return;
    }
    IdleHint& hint = *built.Hint;
    for (std::size_t i = 0; i < hint.Glows.size(); ++i) {
        engine::GameObject& glow =
            world.CreateObject("HintGlow" + std::to_string(i + 1), &hint.GetGameObject());
        auto& quad = glow.AddComponent<engine::GroundQuad>();
        quad.SetSprite(GameplaySprite("HintGlow"));
        quad.Size = kGlowSize;
        // Over the cell and its preview marks, under the standing pieces.
        quad.SortOrder = engine::WorldSortOrder::GROUND + 2;
        glow.SetActive(false);
        hint.Glows[i] = &glow;
    }
    hint.LevelManager = built.LevelManager;
    hint.Board = built.LevelManager != nullptr ? built.LevelManager->MapManager : nullptr;
    hint.Profile = built.Root != nullptr ? built.Root->PlayerData : nullptr;
}
