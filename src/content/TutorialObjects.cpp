#include <glm/vec3.hpp>

#include "content/FirstWorld.h"
#include "content/ServiceObjects.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "meta/TutorialController.h"

namespace {
// The board touch blocker: a box standing on the ground over the board, the well and the bin,
// taller than any of their touch areas, so that while it is active every ray from the main
// camera meets it first.
constexpr glm::vec3 kBlockerSize{400.0f, 20.0f, 400.0f};
}  // namespace

void BuildTutorialObjects(engine::World& world, FirstWorld& built) {
    engine::GameObject& object = world.CreateObject("TutorialController");
    auto& controller = object.AddComponent<TutorialController>();
    if (built.Root != nullptr) {
        built.Root->TutorialController = &controller;
    }
    if (built.LevelManager != nullptr && built.LevelManager->BlockRaycaster != nullptr) {
        engine::GameObject& blocker = *built.LevelManager->BlockRaycaster;
        if (blocker.GetComponent<engine::BoxCollider>() == nullptr) {
            auto& area = blocker.AddComponent<engine::BoxCollider>();
            area.Size = kBlockerSize;
            area.Center = {0.0f, kBlockerSize.y * 0.5f, 0.0f};
        }
    }
}
