/*
 * Checks the registry that creates the game's four screens and decides which of them is on show.
 * The fixture runs one frame, since the screens are created when the root starts, and then picks
 * up the registry. Hiding a screen leaves its game object active, so the tests ask each screen
 * whether it is shown and do not look at object activity. Tests that change the display size or
 * remove a template build their own world, because both must happen before that first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "flow/PlayerData.h"
#include "meta/pfb_Home.h"
#include "meta/pfb_TutorialPanel.h"
#include "support/TestWorld.h"
#include "ui/UIComboZone.h"
#include "ui/UIManager.h"
#include "ui/UITargetWinZone.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {

using engine::LogLevel;

class ScreenRegistryTest : public ::testing::Test {
protected:
    ScreenRegistryTest() {
        world.Frame();  // the root starts: the registry creates the screens
        manager = UIManager::Existing();
    }

    // Walks the registry's list, so the result is in creation order and comparing it with a vector
    // also checks that order. It needs a registry: `manager` is dereferenced without a check.
    [[nodiscard]] std::vector<UIBehavior*> Shown() const {
        std::vector<UIBehavior*> shown;
        for (UIBehavior* screen : manager->listPopup) {
            if (screen->IsShown()) {
                shown.push_back(screen);
            }
        }
        return shown;
    }

    // Declared before `manager` so that the world exists by the time the constructor body runs its
    // first frame. The pointer below is only borrowed from the running game.
    TestWorld world;
    UIManager* manager = nullptr;
};

TEST_F(ScreenRegistryTest, InitializeLeavesOnlyTheHomeScreenShowingInCreationOrder) {
    ASSERT_NE(manager, nullptr);
    // The fixed positions matter to code that walks the list: game play, home, result, then
    // tutorial.
    ASSERT_EQ(manager->listPopup.size(), 4u);
    EXPECT_EQ(manager->listPopup[0], manager->pfb_GamePlay);
    EXPECT_EQ(manager->listPopup[1], manager->pfb_Home);
    EXPECT_EQ(manager->listPopup[2], manager->pfb_Result);
    EXPECT_EQ(manager->listPopup[3], manager->pfb_TutorialPanel);
    EXPECT_EQ(Shown(), (std::vector<UIBehavior*>{manager->pfb_Home}));
    for (UIBehavior* screen : manager->listPopup) {
        EXPECT_TRUE(screen->GetGameObject().ActiveInHierarchy())
            << "screens hide without deactivating";
        EXPECT_NE(screen->RenderCamera, nullptr);
    }
}

TEST_F(ScreenRegistryTest, DeactivateAllHidesEveryScreenAndStopsTheTutorialsRoutines) {
    // The counter is a parameter and not a capture because a coroutine keeps its parameters in its
    // own frame, while captures stay in the lambda object. The loop has no end of its own, so a
    // count that stands still shows that the routine was stopped from outside.
    auto lesson = [](int& steps) -> engine::Routine {
        for (;;) {
            co_await engine::NextFrame{};
            ++steps;
        }
    };
    int steps = 0;
    pfb_TutorialPanel& tutorial = *manager->pfb_TutorialPanel;
    tutorial.ActiveNormalPopup(true);
    tutorial.StartRoutine(lesson(steps));
    world.Frame();
    ASSERT_EQ(steps, 1);

    manager->DeactivateAllPopup();
    EXPECT_TRUE(Shown().empty());
    // Half a second spans many frames. A routine still alive would push the count well past 1.
    world.Advance(0.5f);
    EXPECT_EQ(steps, 1) << "hiding the tutorial stops what it was running";
}

TEST_F(ScreenRegistryTest, ActivePopupShowsOnlyThatScreenAndRefreshesIt) {
    // Raises two more screens first, so that showing home has something to hide. The coins and
    // level are set away from a new profile's 100 and 1, so text that was not refreshed would be
    // noticed.
    manager->pfb_GamePlay->ActiveNormalPopup(true);
    manager->pfb_Result->ActiveNormalPopup(true);
    world.Root()->PlayerData->SetCoin(4321);
    world.Root()->PlayerData->SetCurrentLevel(12);

    manager->pfb_Home->ActivePopup(true);
    EXPECT_EQ(Shown(), (std::vector<UIBehavior*>{manager->pfb_Home}));
    EXPECT_EQ(manager->pfb_Home->txtCoin->GetText(), "4321");
    EXPECT_EQ(manager->pfb_Home->txtLevel->GetText(), "LEVEL 12");
}

TEST_F(ScreenRegistryTest, HiddenScreenKeepsRunningAndNonInteractableSurvivesHideAndShow) {
    // Counts its own per-frame calls. Placed on the game-play screen's object, it shows whether
    // that object is still being updated while the screen is hidden.
    class Probe : public engine::Component {
    public:
        int Updates = 0;
        void Update() override { ++Updates; }
    };
    pfb_GamePlay& gameplay = *manager->pfb_GamePlay;
    auto& probe = gameplay.GetGameObject().AddComponent<Probe>();
    gameplay.SetInteractable(false);
    gameplay.ActiveNormalPopup(false);
    world.Advance(0.1f);
    EXPECT_GT(probe.Updates, 0) << "a hidden screen still gets its per-frame calls";

    gameplay.ActiveNormalPopup(true);
    EXPECT_TRUE(gameplay.IsShown());
    // Showing the screen must not switch input back on. Being shown and being interactable are
    // separate settings, and only the explicit call below restores the second.
    EXPECT_FALSE(gameplay.CanvasComponent->Interactable);
    gameplay.SetInteractable(true);
    EXPECT_TRUE(gameplay.CanvasComponent->Interactable);
}

TEST_F(ScreenRegistryTest, HomeScreenShowsTheProfile) {
    pfb_Home& home = *manager->pfb_Home;
    // A fresh profile has level 1, 100 coins and 5 lives. The refresh is called by hand so that
    // the texts are checked without relying on when the screen last updated itself.
    home.UpdateUI();
    EXPECT_EQ(home.txtLevel->GetText(), "LEVEL 1");
    EXPECT_EQ(home.txtCoin->GetText(), "100");
    EXPECT_EQ(home.txtLife->GetText(), "5/5");
    EXPECT_FALSE(home.txtTimeLifeRemain->GetGameObject().ActiveSelf())
        << "no countdown at full lives";
    world.Root()->PlayerData->SetCurrentLife(3);
    home.UpdateUILife();
    EXPECT_EQ(home.txtLife->GetText(), "3/5");
    EXPECT_TRUE(home.txtTimeLifeRemain->GetGameObject().ActiveSelf());
}

TEST_F(ScreenRegistryTest, EveryControlIsWiredAndNamedAfterItsField) {
    const pfb_Home& home = *manager->pfb_Home;
    const pfb_GamePlay& gameplay = *manager->pfb_GamePlay;
    const pfb_Result& result = *manager->pfb_Result;
    const pfb_TutorialPanel& tutorial = *manager->pfb_TutorialPanel;
    // Pairs a field's name with the control it points to; the game object must carry the same
    // name. Names may repeat under different parents, as txtLevel does on the home and game-play
    // screens. The conditional entries keep a missing popup from being dereferenced while the
    // table is built: its controls become null and are reported by name in the loop.
    struct Case {
        const char* field;
        const engine::Component* control;
    } cases[] = {
        {"btnStart", home.btnStart},
        {"btnGuide", home.btnGuide},
        {"btnPlusLife", home.btnPlusLife},
        {"txtLevel", home.txtLevel},
        {"txtLife", home.txtLife},
        {"txtTimeLifeRemain", home.txtTimeLifeRemain},
        {"txtCoin", home.txtCoin},
        {"PopupGuide", home.PopupGuide},
        {"PopupBuyMoreLife", home.PopupBuyMoreLife},
        {"btnClose", home.PopupGuide ? home.PopupGuide->btnClose : nullptr},
        {"btnBuyByCoin", home.PopupBuyMoreLife ? home.PopupBuyMoreLife->btnBuyByCoin : nullptr},
        {"btnWatchAds", home.PopupBuyMoreLife ? home.PopupBuyMoreLife->btnWatchAds : nullptr},
        {"txt_BuyCoin", home.PopupBuyMoreLife ? home.PopupBuyMoreLife->txt_BuyCoin : nullptr},
        {"btnSurrender", gameplay.btnSurrender},
        {"btnHome", gameplay.btnHome},
        {"txtLevel", gameplay.txtLevel},
        {"PopupBuyMore", gameplay.PopupBuyMore},
        {"btnBuyByCoin", gameplay.PopupBuyMore ? gameplay.PopupBuyMore->btnBuyByCoin : nullptr},
        {"PopupWin", result.PopupWin},
        {"PopupLose", result.PopupLose},
        {"btnNextLevel", result.PopupWin ? result.PopupWin->btnNextLevel : nullptr},
        {"txtGoldReward", result.PopupWin ? result.PopupWin->txtGoldReward : nullptr},
        {"btnPlayAgain", result.PopupLose ? result.PopupLose->btnPlayAgain : nullptr},
        {"txtPriceLife", result.PopupLose ? result.PopupLose->txtPriceLife : nullptr},
        {"txtLife", result.PopupLose ? result.PopupLose->txtLife : nullptr},
        {"rectangleFocus", tutorial.rectangleFocus},
        {"btnClick", tutorial.btnClick},
        {"GuideTxt", tutorial.GuideTxt},
        {"HandTut", tutorial.HandTut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(c.control->GetGameObject().GetName(), c.field);
    }
    ASSERT_NE(gameplay.UITargetWinZone, nullptr);
    EXPECT_EQ(gameplay.UITargetWinZone->GetGameObject().GetName(), "UITargetWinZone");
    ASSERT_NE(gameplay.UIComboZone, nullptr);
    EXPECT_EQ(gameplay.UIComboZone->GetGameObject().GetName(), "UIComboZone");
    // These are plain game objects, checked for presence but not for their names.
    for (const engine::GameObject* object :
         {tutorial.panel, tutorial.FX_Tutorial, tutorial.LayoutForcus, tutorial.LayoutMoveHand,
          tutorial.GuideTxtZone}) {
        EXPECT_NE(object, nullptr);
    }
    EXPECT_FALSE(result.PopupWin->GetGameObject().ActiveSelf()) << "popups wait inactive";
    EXPECT_FALSE(gameplay.PopupBuyMore->GetGameObject().ActiveSelf());
    // No lesson has run yet, so the size the tutorial remembers must equal the focus rectangle's
    // current size.
    EXPECT_EQ(tutorial.InitSizeDelta, tutorial.rectangleFocus->SizeDelta);
}

TEST(ScreenScalingTest, ShortAndTallDisplaysSwitchTheScalingRule) {
    // The rule goes by height over width. 1620 / 1080 = 1.5 matches the height fully, 1920 / 1080
    // = 1.78 balances the two, and 2400 / 1080 = 2.22 matches the width.
    struct Case {
        glm::ivec2 size;
        float match;
    } cases[] = {
        {{1080, 1620}, 1.0f},  // r = 1.5: fit the height
        {{1080, 1920}, 0.5f},  // as authored
        {{1080, 2400}, 0.0f},  // r = 2.22: fit the width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.y);
        TestWorld world;
        world.World().SetHeadlessScreenSize(c.size);
        world.Frame();  // screens are created
        world.Frame();  // and their rules run on their first frame
        const pfb_Home& home = *UIManager::Existing()->pfb_Home;
        const auto* scaler = home.GetGameObject().GetComponent<engine::ui::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight, c.match);
    }
}

TEST(ScreenRegistryMissingTest, MissingTemplateIsReportedAndStopsTheSetUp) {
    TestWorld world;
    // Has to come before the first frame, when the templates are turned into screens. The missing
    // one is logged once, its pointer stays null, and the list holds three screens with no empty
    // slot.
    world.World().GetResources().RemovePrefab("pfb_Result");
    world.Frame();
    UIManager* manager = UIManager::Existing();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(world.Log().Count(LogLevel::ERROR, "Screen template missing: pfb_Result"), 1);
    EXPECT_EQ(manager->pfb_Result, nullptr);
    EXPECT_EQ(manager->listPopup.size(), 3u);
}

}  // namespace
