// The profile's numbers at the ends of their range: a win raises the level and pays its reward,
// and neither wraps round; the game plays on at the largest level number.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/ui/Text.h"
#include "flow/GameEnums.h"
#include "flow/ResultManager.h"
#include "ui/LevelScreens.h"
#include "ui/PopupWin.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {

using levelscreens::LevelScreens;
using levelscreens::Profile;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(ProfileLimitsTest, WinningAndMovingOnNeverWrapsTheProfile) {
    struct Case {
        const char* Name;
        Profile Before;
        int32_t LevelAfter;
        int32_t Reward;
        int32_t CoinsAfter;
        int32_t TotalStarsAfter;  // with the stars of this win added; kMax stays kMax
    };
    const Case cases[] = {
        {"an ordinary win", {.Coins = 40, .Level = 10}, 11, 122, 162, -1},
        {"a win at the largest level", {.Coins = 40, .Level = kMax}, kMax, kMax, kMax, -1},
        {"a reward past the largest coin count",
         {.Coins = 100, .Level = 1'073'741'824},
         1'073'741'825,
         kMax,
         kMax,
         -1},
        {"a reward that fits on coins that do not",
         {.Coins = 5, .Level = 1'073'741'772},
         1'073'741'773,
         2'147'483'646,
         kMax,
         -1},
        {"coins at the largest count", {.Coins = kMax, .Level = 10}, 11, 122, kMax, -1},
        {"a star total at the largest count",
         {.Coins = 40, .Level = 3, .TotalStars = kMax},
         4,
         108,
         148,
         kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(c.Before);
        game.Manager().ResultManager->SetWin();
        game.World().Advance(pfb_Result::WinPopupDelaySeconds + 0.1f);
        PopupWin& win = *game.Result().PopupWin;
        ASSERT_TRUE(win.GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(game.Player().GetCurrentLevel(), c.LevelAfter);
        EXPECT_EQ(win.txtGoldReward->GetText(), std::to_string(c.Reward));

        game.Tap(*win.btnNextLevel);

        EXPECT_EQ(game.Player().GetCoin(), c.CoinsAfter);
        EXPECT_EQ(game.World().Preferences().GetInt("Coin", 0), c.CoinsAfter) << "stored";
        EXPECT_EQ(game.World().Preferences().GetInt("CurrentLevel", 0), c.LevelAfter) << "stored";
        // The rating belongs to the level won, even where the level number could not rise.
        const int32_t stars = game.Player().GetLevelStars(c.Before.Level);
        EXPECT_GE(stars, 1) << "the level won holds its rating";
        EXPECT_EQ(game.Player().GetTotalStars(),
                  c.TotalStarsAfter >= 0 ? c.TotalStarsAfter : c.Before.TotalStars + stars);

        // The next level plays: a missing level number is replaced by a shipped level.
        EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::START);
        EXPECT_NE(game.Manager().CurrentLevelData, nullptr);
        EXPECT_EQ(game.GamePlay().txtLevel->GetText(), "Level " + std::to_string(c.LevelAfter));
    }
}

}  // namespace
