// The first world hands the game's lower parts the screens that listen to them.

#include <gtest/gtest.h>

#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "meta/pfb_Home.h"
#include "pieces/CreatorWellController.h"
#include "pieces/SpawnerManager.h"
#include "support/TestWorld.h"
#include "ui/UIComboZone.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {

TEST(FirstWorldWiringTest, TheProfileTheWellAndTheSpawnerReachTheirScreens) {
    TestWorld world;
    world.Frame();
    const UIManager& screens = *UIManager::Existing();
    GameManager& level = *world.LevelManager();
    ASSERT_NE(screens.pfb_GamePlay, nullptr);
    ASSERT_NE(screens.pfb_GamePlay->UIComboZone, nullptr);

    // The special slime enters from the combo meter's point on the ground.
    EXPECT_EQ(level.SpawnerManager->SpecialSlimeEntrance,
              screens.pfb_GamePlay->UIComboZone->SlimeSpecialTransform);
    ASSERT_NE(level.SpawnerManager->SpecialSlimeEntrance, nullptr);
    EXPECT_EQ(level.MapManager->UIComboZone, screens.pfb_GamePlay->UIComboZone);

    // A well out of summons opens the gameplay screen's buy-more popup.
    ASSERT_TRUE(level.MapManager->CreatorWellController->AskForMoreSummons);
    level.MapManager->CreatorWellController->AskForMoreSummons();
    EXPECT_TRUE(screens.pfb_GamePlay->PopupBuyMore->GetGameObject().ActiveSelf());

    // The home screen shows the profile's coins and lives as they change.
    PlayerData& profile = *world.Root()->PlayerData;
    profile.SetCoin(777);
    EXPECT_EQ(screens.pfb_Home->txtCoin->GetText(), "777");
    profile.SetCurrentLife(profile.GetCurrentLife() - 1);
    EXPECT_TRUE(screens.pfb_Home->IsLifeTimeRunning()) << "a life spent from a full stock";
}

}  // namespace
