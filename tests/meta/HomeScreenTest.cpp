// The home screen: what it shows, start, the buy-life popup and the guide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "meta/HomeScreen.h"
#include "meta/pfb_TutorialPanel.h"
#include "ui/pfb_GamePlay.h"

namespace {

using hometest::HomeScreen;
using hometest::Saved;

// Checks the home screen by opening it on a chosen stored profile, tapping its buttons and reading
// back the texts, the profile, the logged events and the game state. Starting a level and buying
// lives both depend on the life count, so most tests seed lives and coins first and then follow
// one tap to its result. The popup tests also change the profile while the popup is open, to see
// that its button keeps up. The screen returned here is looked up through the UI manager without a
// null check, so a HomeScreen must already be built.
pfb_GamePlay& GamePlay() {
    return *UIManager::Existing()->pfb_GamePlay;
}

TEST(HomeScreenTest, FirstRunShowsTheFreshProfileThenStartsLevelOneAndTheTutorial) {
    Saved fresh;
    fresh.DoTut01 = -1;
    // With no quit stamp stored, the game has no time away to reckon with, as on a first run.
    fresh.ClosedFor.reset();
    HomeScreen game(fresh);
    pfb_Home& home = game.Home();

    EXPECT_EQ(home.txtLevel->GetText(), "LEVEL 1");
    EXPECT_EQ(home.txtCoin->GetText(), "100");
    EXPECT_EQ(game.LifeText(), "5/5");
    EXPECT_FALSE(game.CountdownShown());

    // The test taps nothing: with the lesson not done, the level has already started within the
    // two frames that the fixture's constructor runs.
    EXPECT_EQ(game.Analytics, std::vector<std::string>{"play_level_1"});
    EXPECT_EQ(game.World().LevelManager()->GetGAME_STATE(), ::GAME_STATE::START);
    EXPECT_FALSE(home.IsShown());
    EXPECT_TRUE(GamePlay().IsShown());
    EXPECT_EQ(game.Profile().GetCurrentLife(), 5) << "starting takes no life";
    game.World().Advance(1.0f);
    EXPECT_TRUE(UIManager::Existing()->pfb_TutorialPanel->IsShown()) << "the first lesson runs";
}

TEST(HomeScreenTest, LessonNotDoneWithoutLivesOffersLivesInsteadOfTheLesson) {
    Saved saved;
    saved.DoTut01 = -1;
    saved.Lives = 0;
    // The stored quit is at the opening instant, so no time away is credited and the 600 seconds
    // are still nearly whole after the one second stepped below. No life can come back and let the
    // lesson start.
    saved.LifeTotalSecondRemain = 600;
    HomeScreen game(saved);
    game.World().Advance(1.0f);

    EXPECT_TRUE(HomeScreen::IsOpen(game.BuyLife()));
    EXPECT_TRUE(game.Home().IsShown());
    EXPECT_FALSE(UIManager::Existing()->pfb_TutorialPanel->IsShown());
    EXPECT_TRUE(game.Analytics.empty());
}

TEST(HomeScreenTest, ReturningPlayerStaysOnTheHomeScreen) {
    Saved saved;
    saved.Coins = 2345;
    saved.Level = 7;
    HomeScreen game(saved);

    EXPECT_TRUE(game.Home().IsShown());
    EXPECT_EQ(game.Home().txtLevel->GetText(), "LEVEL 7");
    EXPECT_EQ(game.Home().txtCoin->GetText(), "2345");
    // An empty list shows that opening with the lesson done starts no level by itself, unlike the
    // first run above.
    EXPECT_TRUE(game.Analytics.empty());
    EXPECT_NE(game.World().LevelManager()->GetGAME_STATE(), ::GAME_STATE::START);
}

TEST(HomeScreenTest, StartWithLivesLogsTheLevelAndSwapsTheScreens) {
    Saved saved;
    saved.Level = 12;
    saved.Lives = 3;
    saved.LifeTotalSecondRemain = 600;
    HomeScreen game(saved);

    game.Tap(*game.Home().btnStart);

    EXPECT_EQ(game.Analytics, std::vector<std::string>{"play_level_12"});
    EXPECT_EQ(game.World().LevelManager()->GetGAME_STATE(), ::GAME_STATE::START);
    EXPECT_FALSE(game.Home().IsShown());
    EXPECT_TRUE(GamePlay().IsShown());
    // The three lives are still there after the start, so entering a level is free.
    EXPECT_EQ(game.Profile().GetCurrentLife(), 3);
    EXPECT_FALSE(HomeScreen::IsOpen(game.BuyLife()));
}

TEST(HomeScreenTest, StartWithoutLivesOpensTheBuyLifePopupInstead) {
    Saved saved;
    saved.Lives = 0;
    saved.LifeTotalSecondRemain = 600;
    HomeScreen game(saved);

    game.Tap(*game.Home().btnStart);

    EXPECT_TRUE(HomeScreen::IsOpen(game.BuyLife()));
    EXPECT_TRUE(game.Analytics.empty());
    EXPECT_NE(game.World().LevelManager()->GetGAME_STATE(), ::GAME_STATE::START);
    EXPECT_TRUE(game.Home().IsShown());
    EXPECT_FALSE(GamePlay().IsShown());
}

TEST(HomeScreenTest, CoinChangesShowAtOnce) {
    HomeScreen game;
    // SetCoin replaces the balance instead of adding to it: the profile opens with 100 coins, and
    // the text becomes -40, not 60. No frame runs in between, so the text is redrawn within the
    // call.
    game.Profile().SetCoin(-40);
    EXPECT_EQ(game.Home().txtCoin->GetText(), "-40");
}

TEST(HomeScreenTest, GuideOpensAndCloses) {
    HomeScreen game;
    ::PopupGuide& guide = *game.Home().PopupGuide;
    game.Tap(*game.Home().btnGuide);
    ASSERT_TRUE(HomeScreen::IsOpen(guide));
    game.Tap(*guide.btnClose);
    EXPECT_FALSE(HomeScreen::IsOpen(guide));
}

TEST(BuyLifePopupTest, BuysALifeForCoinsOnlyWhenAffordableAndBelowTheMaximum) {
    // A life costs 500 coins, and both conditions have to hold. With 1000 coins and 3 lives the
    // purchase leaves 500 and 4, and the popup closes although one more life would fit. With 499
    // coins, or with 5 lives and 800 coins, nothing changes and the popup stays open.
    struct Case {
        const char* name;
        int32_t coins;
        int32_t lives;
        int32_t coinsAfter;
        int32_t livesAfter;
        bool stillOpen;
        bool offered;  // the coin button is interactable
    } cases[] = {
        {"exactly the price", 500, 4, 0, 5, false, true},
        {"below the maximum", 1000, 3, 500, 4, false, true},
        {"one coin short", 499, 4, 499, 4, true, false},
        {"full lives keep the coins", 800, 5, 800, 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Saved saved;
        saved.Coins = c.coins;
        saved.Lives = c.lives;
        saved.LifeTotalSecondRemain = 600;
        HomeScreen game(saved);
        PopupBuyMoreLife& popup = game.BuyLife();

        game.Tap(*game.Home().btnPlusLife);
        ASSERT_TRUE(HomeScreen::IsOpen(popup));
        EXPECT_EQ(popup.txt_BuyCoin->GetText(), "500");
        EXPECT_EQ(popup.btnBuyByCoin->Interactable, c.offered);
        // The look is checked apart from the Interactable flag, since a button that refuses taps
        // could still be drawn as usable.
        EXPECT_EQ(popup.btnBuyByCoin->IsShowingDisabled(), !c.offered) << "looks it";

        // The tap is sent in the refused cases too, where the disabled button must leave coins,
        // lives and popup as they were.
        game.Tap(*popup.btnBuyByCoin);

        EXPECT_EQ(game.Profile().GetCoin(), c.coinsAfter);
        EXPECT_EQ(game.Profile().GetCurrentLife(), c.livesAfter);
        EXPECT_EQ(HomeScreen::IsOpen(popup), c.stillOpen);
        EXPECT_EQ(game.Home().txtCoin->GetText(), std::to_string(c.coinsAfter));
        EXPECT_EQ(game.LifeText(), std::to_string(c.livesAfter) + "/5") << "redrawn at once";
    }
}

TEST(BuyLifePopupTest, PurchaseIsRefusedAtFullLivesEvenWhenCalledDirectly) {
    Saved saved;
    saved.Coins = 800;
    HomeScreen game(saved);
    game.Tap(*game.Home().btnPlusLife);

    // Calling the handler directly goes around the disabled button. The 800 coins cover the price
    // of 500, so only the handler's own check of the life count can refuse the purchase.
    game.BuyLife().OnBuyByCoin();

    EXPECT_EQ(game.Profile().GetCoin(), 800);
    EXPECT_EQ(game.Profile().GetCurrentLife(), 5);
}

TEST(BuyLifePopupTest, CoinPurchaseIsOfferedAgainOnceALifeIsSpent) {
    Saved saved;
    saved.Coins = 800;
    HomeScreen game(saved);
    PopupBuyMoreLife& popup = game.BuyLife();
    game.Tap(*game.Home().btnPlusLife);
    ASSERT_FALSE(popup.btnBuyByCoin->Interactable);

    // Only the life count changes here, with the 800 coins untouched and no frame stepped, so the
    // open popup must react to the profile's change itself.
    game.Profile().SetCurrentLife(4);
    EXPECT_TRUE(popup.btnBuyByCoin->Interactable);
    game.Profile().SetCurrentLife(5);
    EXPECT_FALSE(popup.btnBuyByCoin->Interactable);
}

TEST(BuyLifePopupTest, CoinPurchaseFollowsTheCoinsWhileThePopupIsOpen) {
    Saved saved;
    saved.Coins = 499;
    saved.Lives = 4;
    saved.LifeTotalSecondRemain = 600;
    HomeScreen game(saved);
    PopupBuyMoreLife& popup = game.BuyLife();
    game.Tap(*game.Home().btnPlusLife);
    ASSERT_TRUE(popup.btnBuyByCoin->IsShowingDisabled());

    // The steps cross the price in both directions: 500 is just enough, 499 is one short again,
    // and 1200 leaves the button usable for the purchase after the loop.
    struct Step {
        int32_t coins;
        bool offered;
    } steps[] = {{500, true}, {499, false}, {1200, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.coins);
        game.Profile().SetCoin(step.coins);
        EXPECT_EQ(popup.btnBuyByCoin->Interactable, step.offered);
        EXPECT_EQ(popup.btnBuyByCoin->IsShowingDisabled(), !step.offered);
        EXPECT_EQ(game.Home().txtCoin->GetText(), std::to_string(step.coins));
    }
    game.Tap(*popup.btnBuyByCoin);
    // The last step set 1200 coins, so paying 500 leaves 700, and the fourth life becomes the
    // fifth.
    EXPECT_EQ(game.Profile().GetCoin(), 700);
    EXPECT_EQ(game.Profile().GetCurrentLife(), 5);
}

// The reward is two lives, cut off at five: 2 becomes 4, while 4 would become 6 and stops at 5. An
// ad closed early leaves the 2 lives and keeps the popup open for another try.
TEST(BuyLifePopupTest, RewardedAdWatchedToTheEndGivesTwoLivesUpToTheMaximum) {
    struct Case {
        const char* name;
        int32_t lives;
        bool watched;
        int32_t livesAfter;
        bool stillOpen;
    } cases[] = {
        {"two lives", 2, true, 4, false},
        {"clamped at the maximum", 4, true, 5, false},
        {"closed early gives nothing", 2, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Saved saved;
        saved.Lives = c.lives;
        // Ten minutes are left until the next life, far more than the test steps through, so any
        // life gained comes from the ad and not from the countdown.
        saved.LifeTotalSecondRemain = 600;
        HomeScreen game(saved);
        PopupBuyMoreLife& popup = game.BuyLife();
        game.Tap(*game.Home().btnPlusLife);

        game.Tap(*popup.btnWatchAds);
        ASSERT_EQ(game.Ads->Count("rewarded"), 1);
        // This ends the ad by hand and then runs a tenth of a second of frames, because the reward
        // reaches the game only in later frames; checking the lives before that would be too
        // early.
        game.FinishRewardedAd(c.watched);

        EXPECT_EQ(game.Profile().GetCurrentLife(), c.livesAfter);
        EXPECT_EQ(game.LifeText(), std::to_string(c.livesAfter) + "/5");
        EXPECT_EQ(HomeScreen::IsOpen(popup), c.stillOpen);
        EXPECT_EQ(game.Profile().GetCoin(), 100) << "an ad costs no coins";
    }
}

TEST(BuyLifePopupTest, CloseButtonClosesThePopup) {
    HomeScreen game;
    game.Tap(*game.Home().btnPlusLife);
    game.Tap(*game.BuyLife().btnClose);
    EXPECT_FALSE(HomeScreen::IsOpen(game.BuyLife()));
}

}  // namespace
