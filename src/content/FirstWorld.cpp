#include "content/FirstWorld.h"

#include <cstdint>

#include "board/BoardCamera.h"
#include "board/GridController.h"
#include "board/MapManager.h"
#include "content/BakedArt.h"
#include "content/HintObjects.h"
#include "content/PauseVeilObjects.h"
#include "content/PieceTemplates.h"
#include "content/ScreenTemplates.h"
#include "content/ServiceObjects.h"
#include "content/SoundFiles.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "engine/WorldDrawPass.h"
#include "engine/ui/InterfaceRoot.h"
#include "flow/ConfigController.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/ResultManager.h"
#include "flow/TurnCounterController.h"
#include "foundation/CreateController.h"
#include "foundation/ObjectPooling.h"
#include "meta/pfb_Home.h"
#include "meta/pfb_TutorialPanel.h"
#include "pieces/CreatorWellController.h"
#include "pieces/SpawnerManager.h"
#include "ui/IdleHint.h"
#include "ui/UIComboZone.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {

// What the level flow asks of the board and the spawner: of whichever are wired into the level
// manager when it asks (tests may swap in their own).
void WireBoardHooks(GameManager& level) {
    GameManager* manager = &level;
    level.BoardHooks.LoadLevel = [manager](const LevelData& data) {
        manager->MapManager->LoadLevel(data);
    };
    level.BoardHooks.InitMap = [manager](const LevelData& data) {
        manager->SpawnerManager->InitMap(data);
    };
    level.BoardHooks.GetRandomEmptyGrid = [manager]() -> const GridPosition* {
        const GridController* cell = manager->MapManager->GetRandomEmptyGrid();
        return cell != nullptr ? &cell->GridData.GridPosition : nullptr;
    };
    level.BoardHooks.CreateANewMonster = [manager](::MONSTER_TYPE type, int levelNumber,
                                                   const GridPosition& position) {
        manager->SpawnerManager->CreateANewMonster(type, levelNumber, position);
    };
}

// The screens come into being while the root initialises (after the pools have preloaded); then
// the game's lower parts are told who listens to them: the profile's coins and lives go to the
// home screen, the well's call for more summons to the gameplay screen's buy-more popup, and the
// combo meter (with its point on the ground, the special slime's entrance) to the board and the
// spawner. Screens live as long as the world; the weak handles cover its teardown.
void BuildAndWireScreens(engine::World& world, Facade& root, GameManager& level, IdleHint* hint) {
    // The gameplay, home, result and tutorial screens, in that order, then all but the home
    // screen hidden.
    UIManager& screens = world.CreateObject("UIManager").AddComponent<UIManager>();
    screens.pfb_GamePlay = screens.InstantiateAndSetExistUIByName<pfb_GamePlay>("pfb_GamePlay");
    screens.pfb_Home = screens.InstantiateAndSetExistUIByName<pfb_Home>("pfb_Home");
    screens.SetHomeScreen(screens.pfb_Home);
    screens.pfb_Result = screens.InstantiateAndSetExistUIByName<pfb_Result>("pfb_Result");
    screens.pfb_TutorialPanel =
        screens.InstantiateAndSetExistUIByName<pfb_TutorialPanel>("pfb_TutorialPanel");
    // A missing template is an authoring error, already reported: nothing is hidden then.
    if (screens.pfb_GamePlay != nullptr && screens.pfb_Home != nullptr &&
        screens.pfb_Result != nullptr && screens.pfb_TutorialPanel != nullptr) {
        screens.pfb_GamePlay->ActiveNormalPopup(false);
        screens.pfb_Result->ActiveNormalPopup(false);
        screens.pfb_TutorialPanel->ActiveNormalPopup(false);
    }
    if (screens.pfb_Home != nullptr) {
        WireAdsToHomeScreen(*screens.pfb_Home);
    }
    if (screens.pfb_Home != nullptr && root.PlayerData != nullptr) {
        const engine::Weak<pfb_Home> home(screens.pfb_Home);
        // The open price offers follow the coins and lives too: an offer that could not be paid
        // a moment ago may be now, and the other way round.
        const engine::Weak<PopupLose> lose(
            screens.pfb_Result != nullptr ? screens.pfb_Result->PopupLose : nullptr);
        const engine::Weak<PopupBuyMore> buyMore(
            screens.pfb_GamePlay != nullptr ? screens.pfb_GamePlay->PopupBuyMore : nullptr);
        const auto refreshOpenOffers = [lose, buyMore] {
            if (PopupLose* popup = lose.Get();
                popup != nullptr && popup->GetGameObject().ActiveInHierarchy()) {
                popup->UpdateUI();
            }
            if (PopupBuyMore* popup = buyMore.Get();
                popup != nullptr && popup->GetGameObject().ActiveInHierarchy()) {
                popup->UpdateUI();
            }
        };
        root.PlayerData->CoinsChanged = [home, refreshOpenOffers] {
            if (pfb_Home* shown = home.Get()) {
                shown->UpdateUICoin();
            }
            refreshOpenOffers();
        };
        root.PlayerData->LivesChanged = [home, refreshOpenOffers](int32_t before, int32_t after) {
            if (pfb_Home* shown = home.Get()) {
                shown->OnLivesChanged(before, after);
            }
            refreshOpenOffers();
        };
    }
    pfb_GamePlay* gamePlay = screens.pfb_GamePlay;
    if (hint != nullptr) {
        hint->GamePlay = gamePlay;
        hint->LessonPanel = screens.pfb_TutorialPanel;
    }
    if (gamePlay == nullptr) {
        return;
    }
    if (level.MapManager != nullptr) {
        level.MapManager->UIComboZone = gamePlay->UIComboZone;
        if (CreatorWellController* well = level.MapManager->CreatorWellController) {
            const engine::Weak<pfb_GamePlay> screen(gamePlay);
            well->AskForMoreSummons = [screen] {
                if (pfb_GamePlay* shown = screen.Get()) {
                    shown->OpenBuyMore();
                }
            };
        }
    }
    if (level.SpawnerManager != nullptr && gamePlay->UIComboZone != nullptr) {
        level.SpawnerManager->SpecialSlimeEntrance = gamePlay->UIComboZone->SlimeSpecialTransform;
    }
}

}  // namespace

void FirstWorld::RegisterTemplates(engine::World& world) {
    engine::Resources& resources = world.GetResources();
    // The pool controller's list: every cell, piece and effect template with its preload count.
    std::vector<ObjectPoolItem> pool;
    RegisterBoardTemplates(world, pool);
    RegisterTargetTemplates(world, pool);
    RegisterMonsterTemplates(world, pool);
    RegisterSpawnerTemplates(world, pool);
    RegisterGoalIconTemplates(world, pool);
    resources.RegisterPrefab("CreateController", [pool](engine::GameObject& object) {
        object.AddComponent<CreateController>().ListItemPool = pool;
    });
    resources.RegisterPrefab(
        "ObjectPooling", [](engine::GameObject& object) { object.AddComponent<ObjectPooling>(); });
    RegisterScreenTemplates(world);
}

namespace {
// The board's cells start at Constant::FirstGridPos and run towards +x and +z; the main camera
// looks down on them from behind the first row, at an angle.
constexpr glm::vec3 kMainCameraPosition{6.2f, 56.0f, -30.0f};
constexpr glm::vec3 kMainCameraTarget{6.2f, 0.0f, 5.0f};
constexpr float kMainCameraFieldOfView = 40.0f;

engine::Camera& MakeCamera(engine::World& world, const char* name, const char* tag) {
    engine::GameObject& object = world.CreateObject(name);
    object.SetTag(tag);
    return object.AddComponent<engine::Camera>();
}
}  // namespace

FirstWorld FirstWorld::Build(engine::World& world) {
    RegisterTemplates(world);

    // First, so that when the world is torn down the trigger pass is gone before the pieces.
    engine::InstallPhysics(world);
    engine::InstallWorldDrawing(world);
    FirstWorld built;
    // Before the interface: the hint sees each touch before the dispatcher hands it out.
    built.Hint = &MakeIdleHint(world);
    engine::ui::InstallInterface(world);

    engine::Camera& mainCamera = MakeCamera(world, "Main Camera", "MainCamera");
    mainCamera.GetGameObject().transform.LocalPosition = kMainCameraPosition;
    mainCamera.FieldOfView = kMainCameraFieldOfView;
    mainCamera.LookAt(kMainCameraTarget);
    // Frames each level's board when it starts; the view above holds until then.
    mainCamera.GetGameObject().AddComponent<BoardCamera>();
    engine::Camera& interfaceCamera = MakeCamera(world, "UI Camera", "Untagged");
    AssetsManager& assets = BakedArt::InstallAssets(world);
    engine::GameObject& config = world.CreateObject("ConfigController");
    auto& configController = config.AddComponent<ConfigController>();

    engine::GameObject& levelManager = world.CreateObject("GameManager");
    built.LevelManager = &levelManager.AddComponent<GameManager>();
    engine::GameObject& blocker = world.CreateObject("BlockRaycaster", &levelManager);
    blocker.SetActive(false);
    built.LevelManager->BlockRaycaster = &blocker;
    built.LevelManager->TurnCounterController =
        &world.CreateObject("TurnCounterController", &levelManager)
             .AddComponent<TurnCounterController>();
    auto& result = world.CreateObject("ResultManager", &levelManager).AddComponent<ResultManager>();
    result.gameManager = built.LevelManager;
    built.LevelManager->ResultManager = &result;

    engine::GameObject& root = world.CreateObject("Facade");
    built.Root = &root.AddComponent<Facade>();
    built.Root->BuildScreens = [&world, facade = built.Root, level = built.LevelManager,
                                hint = built.Hint] {
        BuildAndWireScreens(world, *facade, *level, hint);
    };
    built.Root->GameManager = built.LevelManager;
    built.Root->ConfigController = &configController;
    built.Root->AssetsManager = &assets;
    built.Root->CAM_Main = &mainCamera;
    built.Root->CAM_UI = &interfaceCamera;

    BuildBoardObjects(world, built);
    BuildSpawnerObjects(world, built);
    WireBoardHooks(*built.LevelManager);
    SoundFiles::InstallSoundManager(world);
    BuildServiceObjects(world, built);
    BuildTutorialObjects(world, built);
    BuildHintObjects(world, built);
    BuildPauseVeil(world);
    return built;
}
