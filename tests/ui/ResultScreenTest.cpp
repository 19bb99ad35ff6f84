/*
 * Follows the result screen from the end of a level to the way out of it. A win opens its popup
 * after three real seconds and owes a reward that is paid once, on leaving. Giving up a level
 * opens the lose popup, whose offers depend on the coins and lives left. The tests drive a whole
 * game through taps and simulated time, then compare the profile, the game state and the list of
 * screens on show. Several play two levels in one game to catch state left over from the first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/Constant.h"
#include "flow/GameEnums.h"
#include "flow/ResultManager.h"
#include "meta/pfb_Home.h"
#include "ui/LevelScreens.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {

using levelscreens::LevelScreens;
using levelscreens::ClockCase;
using levelscreens::kClockCases;
using levelscreens::Profile;

// A null pointer counts as closed. For the rest the game object decides, so a component that is
// merely disabled on an active object still counts as open, which matters to the "popup disabled"
// case below.
[[nodiscard]] bool IsOpen(const engine::Component* popup) {
    return popup != nullptr && popup->GetGameObject().ActiveInHierarchy();
}

// The level is won as the goal tracker wins it.
void Win(LevelScreens& game) {
    game.Manager().ResultManager->SetWin();
    game.World().Frame();
}

// The level won and its win popup up, 3 s later.
PopupWin& WinPopupAfterAWin(LevelScreens& game) {
    // The returned popup belongs to the result screen of `game`, so the reference must not outlive
    // it. The 0.1 s past the three-second delay keeps frame rounding from deciding whether the
    // popup is up.
    Win(game);
    game.World().Advance(3.1f);
    return *game.Result().PopupWin;
}

TEST(ResultScreenTest, WinShowsNoPopupForThreeRealSecondsThenTheReward) {
    for (const ClockCase& c : kClockCases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Coins = 40, .Level = 10});
        // The delay must run on real time: whatever time scale the clock case sets, the popup
        // stays away at 2.9 s and is up at 3.1 s.
        game.World().World().GetTime().TimeScale = c.TimeScale;
        Win(game);
        pfb_Result& result = game.Result();
        EXPECT_EQ(game.Shown(), (std::vector<UIBehavior*>{&result}));

        // The win sound belongs to the banner at the win (see WinMomentTest).
        EXPECT_EQ(game.SoundCount("LEVEL_COMPLETE"), 1);

        game.World().Advance(2.9f);
        EXPECT_FALSE(IsOpen(result.PopupWin));
        EXPECT_FALSE(IsOpen(result.PopupLose));
        EXPECT_EQ(game.Ads->Count("interstitial"), 0);

        game.World().Advance(0.2f);
        ASSERT_TRUE(IsOpen(result.PopupWin));
        EXPECT_FALSE(IsOpen(result.PopupLose));
        // The rewards expected in these tests fit 100 plus twice the level reached by the win:
        // level 10 leads to 11 and pays 122, level 1 leads to 2 and pays 104.
        EXPECT_EQ(result.PopupWin->GoldRewardNum, 122);
        EXPECT_EQ(result.PopupWin->txtGoldReward->GetText(), "122");
        EXPECT_EQ(game.Ads->Count("interstitial"), 1);
        EXPECT_EQ(game.SoundCount("LEVEL_COMPLETE"), 1);
        // Shown, not yet paid.
        EXPECT_EQ(game.Player().GetCoin(), 40);
    }
}

TEST(ResultScreenTest, WinRewardIsPaidOnLeavingByEitherButton) {
    struct Case {
        const char* Name;
        bool NextLevel;
    };
    const Case cases[] = {{"next level", true}, {"home", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Coins = 40, .Level = 1});
        PopupWin& win = WinPopupAfterAWin(game);
        ASSERT_TRUE(IsOpen(&win));
        EXPECT_EQ(win.txtGoldReward->GetText(), "104");

        // Both buttons pay the same 104 on top of 40 and leave the profile on level 2. They differ
        // in where the player lands: in a started level, or on the home screen with the game state
        // at END.
        game.Tap(c.NextLevel ? *win.btnNextLevel : *win.btnHome);
        EXPECT_EQ(game.Player().GetCoin(), 144);
        EXPECT_EQ(game.Player().GetCurrentLevel(), 2);
        if (c.NextLevel) {
            EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::START);
            EXPECT_EQ(game.Shown(), (std::vector<UIBehavior*>{&game.GamePlay()}));
            EXPECT_EQ(game.GamePlay().txtLevel->GetText(), "Level 2");
        } else {
            EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::END);
            EXPECT_EQ(game.Shown(), (std::vector<UIBehavior*>{game.Screens().pfb_Home}));
        }
    }
}

TEST(ResultScreenTest, WinRewardIsPaidOnceWhicheverWayThePopupGoes) {
    struct Case {
        const char* Name;
        // One way for the popup to go away or for the game to stop under it. Some go through a
        // button, others bypass the popup's own handlers, so payment cannot depend on a tap alone.
        std::function<void(LevelScreens&, PopupWin&)> Leave;
    };
    const Case cases[] = {
        {"next level", [](LevelScreens& game, PopupWin& win) { game.Tap(*win.btnNextLevel); }},
        {"home", [](LevelScreens& game, PopupWin& win) { game.Tap(*win.btnHome); }},
        {"closed by other code",
         [](LevelScreens& /*game*/, PopupWin& win) { win.GetGameObject().SetActive(false); }},
        {"result screen deactivated",
         [](LevelScreens& game, PopupWin& /*win*/) {
             game.Result().GetGameObject().SetActive(false);
         }},
        {"popup disabled", [](LevelScreens& /*game*/, PopupWin& win) { win.SetEnabled(false); }},
        {"game sent to the background",
         [](LevelScreens& game, PopupWin& /*win*/) {
             game.World().World().ApplicationPause(true);
         }},
        {"application quits",
         [](LevelScreens& game, PopupWin& /*win*/) { game.World().World().Quit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Coins = 40, .Level = 1});
        PopupWin& win = WinPopupAfterAWin(game);
        ASSERT_TRUE(IsOpen(&win));

        c.Leave(game, win);
        EXPECT_EQ(game.Player().GetCoin(), 144);

        // Every other way out afterwards pays nothing more.
        if (IsOpen(&win)) {
            // Pausing or disabling can leave the popup open with its reward already paid. The
            // button is then still tappable, and this second exit must add nothing to the 144
            // coins.
            game.Tap(*win.btnNextLevel);
        }
        win.GetGameObject().SetActive(false);
        game.World().World().Quit();
        EXPECT_EQ(game.Player().GetCoin(), 144);
        // The fallback of -1 makes a missing key fail. The coins have to reach the stored
        // preferences, not just the player data in memory.
        EXPECT_EQ(game.World().Preferences().GetInt("Coin", -1), 144) << "stored";
    }
}

// Guards against a "paid" mark surviving from one showing to the next. The first win pays 104; the
// second, on level 2, pays 106 when its popup is left, which makes 210 in total.
TEST(ResultScreenTest, EachShowingOfTheWinPopupOwesItsOwnReward) {
    LevelScreens game(Profile{.Coins = 0, .Level = 1});
    Win(game);
    game.World().Advance(3.1f);
    game.Tap(*game.Result().PopupWin->btnNextLevel);
    ASSERT_EQ(game.Player().GetCoin(), 104);

    Win(game);
    game.World().Advance(3.1f);
    ASSERT_TRUE(IsOpen(game.Result().PopupWin));
    EXPECT_EQ(game.Player().GetCoin(), 104) << "shown, not yet paid";
    game.Tap(*game.Result().PopupWin->btnHome);
    EXPECT_EQ(game.Player().GetCoin(), 104 + 106);
}

TEST(ResultScreenTest, WinningLevelTenAndPressingNextStartsLevelElevenWithTheCoins) {
    LevelScreens game(Profile{.Coins = 0, .Level = 10});
    Win(game);
    game.World().Advance(3.1f);
    game.Tap(*game.Result().PopupWin->btnNextLevel);
    EXPECT_EQ(game.Player().GetCoin(), 122);
    EXPECT_EQ(game.GamePlay().txtLevel->GetText(), "Level 11");
    EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::START);
}

TEST(ResultScreenTest, BuyingALifeNeedsTheFullPriceAndSwapsTheOffersForPlayAgain) {
    struct Case {
        const char* Name;
        int Coins;
        int CoinsAfter;
        int LivesAfter;
        const char* LifeText;
    };
    const Case cases[] = {
        {"one coin short", 499, 499, 0, "0/5"},
        {"exactly the price", 500, 0, 1, "1/5"},
        {"rich", 1800, 1300, 1, "1/5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Coins = c.Coins, .Lives = 1});
        // Giving up takes the last life, so the popup opens at 0 lives with its offers showing.
        // One tap then either buys a single life for 500, as in 1800 to 1300, or changes nothing.
        game.Surrender();
        PopupLose& lose = *game.Result().PopupLose;
        ASSERT_TRUE(IsOpen(lose.btnBuy));
        const bool affordable = c.Coins >= Constant::LifePrice;
        EXPECT_EQ(lose.btnBuy->Interactable, affordable);
        EXPECT_EQ(lose.btnBuy->IsShowingDisabled(), !affordable);

        game.Tap(*lose.btnBuy);
        EXPECT_EQ(game.Player().GetCoin(), c.CoinsAfter);
        EXPECT_EQ(game.Player().GetCurrentLife(), c.LivesAfter);
        EXPECT_EQ(lose.txtLife->GetText(), c.LifeText);
        // Play Again and the two offers exclude each other: with a life in hand only Play Again is
        // up, without one only the coin and ad buttons are.
        const bool bought = c.LivesAfter > 0;
        EXPECT_EQ(IsOpen(lose.btnPlayAgain), bought);
        EXPECT_EQ(IsOpen(lose.btnBuy), !bought);
        EXPECT_EQ(IsOpen(lose.btnWatchAds), !bought);
    }
}

TEST(ResultScreenTest, WatchingAnAdOnTheLosePopupGrantsTwoLivesOnlyWhenWatched) {
    struct Case {
        const char* Name;
        bool Fill;
        bool Watched;
        const char* LifeText;
    };
    const Case cases[] = {
        {"watched to the end", true, true, "2/5"},
        {"closed early", true, false, "0/5"},
        {"no ad ready", false, false, "0/5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Coins = 0, .Lives = 1}, c.Fill);
        game.Surrender();
        PopupLose& lose = *game.Result().PopupLose;

        game.Tap(*lose.btnWatchAds);
        EXPECT_EQ(game.Ads->Count("rewarded"), c.Fill ? 1 : 0);
        // An ad can be finished only if one was started. With no fill the request count stays 0
        // and there is nothing to complete.
        if (c.Fill) {
            game.FinishRewardedAd(c.Watched);
        }
        // Leaves half a second for the outcome to reach the popup, so a late grant after an ad
        // closed early would show up too.
        game.World().Advance(0.5f);
        EXPECT_EQ(lose.txtLife->GetText(), c.LifeText);
        EXPECT_EQ(IsOpen(lose.btnPlayAgain), c.Watched);
        EXPECT_TRUE(IsOpen(&lose));
    }
}

// The life is charged on giving up, not on restarting: 4 lives become 3, Play Again leaves 3, and
// the second surrender makes 2. The second count of the lose sound and the "2/5" text show that
// the popup was set up again and not just left as it was.
TEST(ResultScreenTest, PlayAgainRestartsTheSameLevelAndTheNextEndShowsThePopupAfresh) {
    LevelScreens game(Profile{.Lives = 4, .Level = 3});
    game.Surrender();
    game.Tap(*game.Result().PopupLose->btnPlayAgain);

    EXPECT_EQ(game.Player().GetCurrentLevel(), 3);
    EXPECT_EQ(game.Player().GetCurrentLife(), 3);
    EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::START);
    EXPECT_EQ(game.Shown(), (std::vector<UIBehavior*>{&game.GamePlay()}));
    EXPECT_EQ(game.GamePlay().txtLevel->GetText(), "Level 3");

    game.Surrender();
    EXPECT_EQ(game.SoundCount("LEVEL_LOSE"), 2);
    EXPECT_EQ(game.Result().PopupLose->txtLife->GetText(), "2/5");
}

TEST(ResultScreenTest, LoseThenWinResetsThePopupsSoOnlyTheWinPopupEndsUpOpen) {
    LevelScreens game(Profile{.Lives = 4, .Level = 2});
    game.Surrender();
    game.Tap(*game.Result().PopupLose->btnPlayAgain);
    Win(game);
    // Between the win and its popup both must be closed. The lose popup of the earlier round would
    // otherwise reappear with the result screen during the three-second wait.
    EXPECT_FALSE(IsOpen(game.Result().PopupLose));
    EXPECT_FALSE(IsOpen(game.Result().PopupWin));
    game.World().Advance(3.1f);
    EXPECT_TRUE(IsOpen(game.Result().PopupWin));
    EXPECT_FALSE(IsOpen(game.Result().PopupLose));
}

TEST(ResultScreenTest, LosePopupHomeShowsTheHomeScreenAloneWithTheLivesLeft) {
    // The surrender takes one of the two lives; going home must not take another.
    LevelScreens game(Profile{.Lives = 2});
    game.Surrender();
    game.Tap(*game.Result().PopupLose->btnHome);
    EXPECT_EQ(game.Shown(), (std::vector<UIBehavior*>{game.Screens().pfb_Home}));
    EXPECT_EQ(game.Player().GetCurrentLife(), 1);
    EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::END);
}

TEST(ResultScreenTest, PlayAgainIsRefusedWithNoLifeLeft) {
    LevelScreens game(Profile{.Coins = 0, .Lives = 1});
    game.Surrender();
    PopupLose& lose = *game.Result().PopupLose;
    ASSERT_FALSE(IsOpen(lose.btnPlayAgain));
    // The button is hidden with no lives, so the handler is called directly to prove that it
    // checks the life count itself. Nothing may change: the state stays END and the result screen
    // stays alone on show.
    lose.OnPlayAgain();
    EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::END);
    EXPECT_EQ(game.Shown(), (std::vector<UIBehavior*>{&game.Result()}));
}

}  // namespace
