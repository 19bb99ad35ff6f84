#include "content/FirstWorld.h"

#include "content/PlaceholderSounds.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "flow/ConfigController.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "foundation/CreateController.h"
#include "foundation/ObjectPooling.h"

void FirstWorld::RegisterTemplates(engine::World& world) {
    engine::Resources& resources = world.GetResources();
    // The pool lists fill up as the board's pieces and effects get their templates.
    resources.RegisterPrefab("CreateController",
                             [](engine::GameObject& object) { object.AddComponent<CreateController>(); });
    resources.RegisterPrefab("ObjectPooling",
                             [](engine::GameObject& object) { object.AddComponent<ObjectPooling>(); });
}

FirstWorld FirstWorld::Build(engine::World& world) {
    RegisterTemplates(world);

    // First, so that when the world is torn down the trigger pass is gone before the pieces.
    engine::InstallPhysics(world);

    FirstWorld built;
    engine::GameObject& config = world.CreateObject("ConfigController");
    auto& configController = config.AddComponent<ConfigController>();

    engine::GameObject& levelManager = world.CreateObject("GameManager");
    built.LevelManager = &levelManager.AddComponent<GameManager>();
    engine::GameObject& blocker = world.CreateObject("BlockRaycaster", &levelManager);
    blocker.SetActive(false);
    built.LevelManager->BlockRaycaster = &blocker;

    engine::GameObject& root = world.CreateObject("Facade");
    built.Root = &root.AddComponent<Facade>();
    built.Root->GameManager = built.LevelManager;
    built.Root->ConfigController = &configController;

    PlaceholderSounds::InstallSoundManager(world);
    return built;
}
