// The moment of a win and its rating: the banner over the board at once, the stars on the win
// popup three seconds later, the best rating kept in the profile and the total on the home screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "engine/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/ResultManager.h"
#include "flow/level/LevelData.h"
#include "flow/level/StarThresholds.h"
#include "meta/pfb_Home.h"
#include "pieces/LevelParts.h"
#include "ui/LevelScreens.h"
#include "ui/PopupWin.h"
#include "ui/WinBanner.h"
#include "ui/pfb_Result.h"

namespace {

using levelscreens::LevelScreens;
using levelscreens::ClockCase;
using levelscreens::kClockCases;
using levelscreens::Profile;

// Long enough for any count and the last star's pop to be over.
constexpr float kRevealOver = 3.0f;

// The level being played asks `thresholds` (none: its own summons decide), and the well holds
// `summonsLeft` when the last goal is done.
void WinWith(LevelScreens& game, int summonsLeft,
             std::optional<StarThresholds> thresholds = std::nullopt) {
    // Sets up the level being played, so a level must be loaded. If the assertion fails it ends
    // only this helper; the caller carries on without a win. Without thresholds the level's own
    // setting is left as it is.
    LevelData* level = LevelParts::Data();
    ASSERT_NE(level, nullptr);
    if (thresholds) {
        level->StarSummons = thresholds;
    }
    // The count must be in place before SetWin, because the rating is worked out at that call. No
    // frame is run afterwards, so callers can look at the banner and the profile in the very
    // moment of the win.
    game.Well().SetCurrentCreateNumber(summonsLeft);
    game.Manager().ResultManager->SetWin();
}

// Counts the stars that are active, whatever their size, so a star still popping in already counts
// as lit.
[[nodiscard]] int LitStars(const PopupWin& popup) {
    int lit = 0;
    for (const engine::ui::Image* star : popup.imgStars) {
        lit += star->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    }
    return lit;
}

[[nodiscard]] bool IsOpen(const engine::Component& component) {
    return component.GetGameObject().ActiveInHierarchy();
}

// Reads the x axis alone and the object's own scale, without that of its parents.
[[nodiscard]] float ScaleOf(const engine::Component& component) {
    return component.GetGameObject().transform.LocalScale.x;
}

TEST(WinMomentTest, StarsFollowTheSummonsLeftAgainstTheLevelsThresholds) {
    // With thresholds {4, 9}, 3 summons left earn one star, 4 earn two and 9 earn three. A win
    // with an empty well still earns one. The text is part of each case because a single summon
    // needs the singular form.
    struct Case {
        const char* Name;
        std::optional<StarThresholds> Thresholds;
        int CreateNumber;
        int SummonsLeft;
        int Stars;
        const char* Count;
    };
    const Case cases[] = {
        {"empty well", StarThresholds{4, 9}, 40, 0, 1, "0 summons left"},
        {"one short of two stars", StarThresholds{4, 9}, 40, 3, 1, "3 summons left"},
        {"two stars exactly", StarThresholds{4, 9}, 40, 4, 2, "4 summons left"},
        {"three stars exactly", StarThresholds{4, 9}, 40, 9, 3, "9 summons left"},
        {"well over three stars", StarThresholds{4, 9}, 40, 30, 3, "30 summons left"},
        {"one summons left", StarThresholds{1, 2}, 40, 1, 2, "1 summon left"},
        // 30 summons: two stars from 3 left, three from 6.
        {"level's own summons, two stars", std::nullopt, 30, 3, 2, "3 summons left"},
        {"level's own summons, one short of three", std::nullopt, 30, 5, 2, "5 summons left"},
        {"level's own summons, three stars", std::nullopt, 30, 6, 3, "6 summons left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Level = 7});
        LevelData* level = LevelParts::Data();
        ASSERT_NE(level, nullptr);
        level->CreateNumber = c.CreateNumber;
        // Clears any thresholds the level came with, so that the cases without their own are rated
        // from CreateNumber. The others have theirs put back by WinWith.
        level->StarSummons.reset();
        WinWith(game, c.SummonsLeft, c.Thresholds);
        EXPECT_EQ(game.Player().GetLevelStars(7), c.Stars) << "kept at once, before the popup";
        // A new profile with one rated level: the total equals that level's stars.
        EXPECT_EQ(game.Player().GetTotalStars(), c.Stars);

        game.World().Advance(pfb_Result::WinPopupDelaySeconds + kRevealOver);
        const PopupWin& popup = *game.Result().PopupWin;
        ASSERT_TRUE(IsOpen(popup));
        EXPECT_EQ(LitStars(popup), c.Stars);
        EXPECT_EQ(popup.txtSummonsLeft->GetText(), c.Count);
        // The rating is stored under a key ending in the level number, here 7. The fallback of -1
        // tells a missing entry from a real rating.
        EXPECT_EQ(game.World().Preferences().GetInt("Stars7", -1), c.Stars) << "stored";
    }
}

TEST(WinMomentTest, TheBestRatingOfALevelStaysOverAWorseLaterWin) {
    // LaterShown is what the second win earns by itself, Kept the better of the two. Three stars
    // then one shows 1 and keeps 3; one then three shows 3 and keeps 3. The total must match Kept,
    // so a replay replaces the old rating and does not add to it.
    struct Case {
        const char* Name;
        int FirstLeft;
        int LaterLeft;
        int LaterShown;
        int Kept;
    };
    const StarThresholds thresholds{4, 9};
    const Case cases[] = {
        {"three stars, then one", 9, 0, 1, 3},
        {"two stars, then two", 5, 4, 2, 2},
        {"one star, then three", 0, 12, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Level = 3});
        WinWith(game, c.FirstLeft, thresholds);
        game.World().Advance(pfb_Result::WinPopupDelaySeconds + 0.1f);
        // Taps home a tenth of a second into the popup, before the stars have finished. Nothing is
        // lost by that, since the rating was kept at the win.
        game.Tap(*game.Result().PopupWin->btnHome);

        // Level 3 again.
        game.Player().SetCurrentLevel(3);
        // The first win moved the profile on to level 4, so the level number is set back above
        // before the level is started again.
        game.StartLevel();
        WinWith(game, c.LaterLeft, thresholds);
        game.World().Advance(pfb_Result::WinPopupDelaySeconds + kRevealOver);
        EXPECT_EQ(LitStars(*game.Result().PopupWin), c.LaterShown) << "the popup shows this win";
        EXPECT_EQ(game.Player().GetLevelStars(3), c.Kept);
        EXPECT_EQ(game.Player().GetTotalStars(), c.Kept);
    }
}

TEST(WinMomentTest, BannerAndSoundComeAtTheWinAndThePopupThreeRealSecondsLater) {
    for (const ClockCase& c : kClockCases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Level = 2});
        game.World().World().GetTime().TimeScale = c.TimeScale;
        pfb_Result& result = game.Result();
        WinBanner& banner = *result.WinBanner;
        ASSERT_FALSE(banner.IsShowing());

        WinWith(game, 6);
        EXPECT_TRUE(banner.IsShowing()) << "at once, in the frame of the win";
        EXPECT_EQ(game.SoundCount("LEVEL_COMPLETE"), 1);
        EXPECT_FALSE(IsOpen(*result.PopupWin));

        game.World().Advance(1.0f);
        EXPECT_TRUE(banner.IsShowing());
        EXPECT_FLOAT_EQ(ScaleOf(banner), 1.0f) << "scaled in";

        // Runs to 0.05 s after the end of the fade; the 1.0 taken off is the second already
        // advanced.
        game.World().Advance(WinBanner::FadeStartSeconds + WinBanner::FadeSeconds - 1.0f + 0.05f);
        EXPECT_FALSE(banner.IsShowing()) << "faded out before the popup";
        EXPECT_FALSE(IsOpen(*result.PopupWin));

        // Brings the total to 0.05 s before the popup is due. The 0.2 s step that follows ends
        // 0.15 s after it, so the two checks enclose the moment closely while leaving room for
        // frame rounding.
        game.World().Advance(pfb_Result::WinPopupDelaySeconds -
                             (WinBanner::FadeStartSeconds + WinBanner::FadeSeconds) - 0.1f);
        EXPECT_FALSE(IsOpen(*result.PopupWin)) << "not before 3 s";
        game.World().Advance(0.2f);
        EXPECT_TRUE(IsOpen(*result.PopupWin));
        EXPECT_EQ(game.SoundCount("LEVEL_COMPLETE"), 1) << "the popup does not play it again";
    }
}

TEST(WinMomentTest, BannerScalesInAndFadesOut) {
    LevelScreens game;
    WinBanner& banner = *game.Result().WinBanner;
    WinWith(game, 6);
    ASSERT_NE(banner.Group, nullptr);

    float previousAlpha = 1.0f;
    float largest = 0.0f;
    EXPECT_LT(ScaleOf(banner), 0.5f) << "starts small";
    // Samples the banner before each frame until it hides itself. Opacity must stay full up to the
    // start of the fade and must not rise at any point. After the loop, `previousAlpha` holds the
    // opacity of the last frame in which the banner was visible.
    while (banner.IsShowing()) {
        const float seconds = banner.ShownSeconds();
        largest = std::max(largest, ScaleOf(banner));
        if (seconds < WinBanner::FadeStartSeconds) {
            EXPECT_FLOAT_EQ(banner.Group->Alpha, 1.0f) << seconds << " s";
        }
        EXPECT_LE(banner.Group->Alpha, previousAlpha) << seconds << " s";
        previousAlpha = banner.Group->Alpha;
        game.World().Frame();
    }
    EXPECT_GT(largest, 1.0f) << "overshoots a little before settling";
    EXPECT_LT(previousAlpha, 0.1f) << "nearly gone in its last frame";
}

TEST(WinMomentTest, ReducedMotionShowsTheBannerStillAndWithoutSparkles) {
    struct Case {
        const char* Name;
        int ReducedMotion;
    };
    const Case cases[] = {{"full motion", 0}, {"reduced motion", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game;
        // Chosen before the win, because the banner starts its animation and its burst at that
        // moment.
        game.Player().SetReducedMotionState(c.ReducedMotion);
        WinBanner& banner = *game.Result().WinBanner;
        ASSERT_NE(banner.Burst, nullptr);
        const bool reduced = c.ReducedMotion == 1;

        WinWith(game, 6);
        ASSERT_TRUE(banner.IsShowing());
        // The burst has to be playing, with particles out, before any frame has run. With reduced
        // motion it must not start at all.
        EXPECT_EQ(banner.Burst->IsPlaying(), !reduced);
        EXPECT_EQ(banner.Burst->Particles().empty(), reduced);
        // Twenty frames cover the start of the scale-in, where a banner that still moved would
        // differ from 1. The full-motion case is left unmeasured here, as its scale is meant to
        // change.
        for (int frame = 0; frame < 20; ++frame) {
            if (reduced) {
                EXPECT_FLOAT_EQ(ScaleOf(banner), 1.0f) << "frame " << frame;
            }
            game.World().Frame();
        }
        EXPECT_TRUE(banner.IsShowing());
        EXPECT_EQ(banner.Burst->IsPlaying(), !reduced);
    }
}

TEST(WinMomentTest, SparklesLeaveTheGamesRandomDrawsAlone) {
    // Two identical runs but for the sparkles: the game's next draw after the win must agree.
    const auto nextDrawAfterWin = [](bool sparkles) {
        LevelScreens game;
        if (!sparkles) {
            game.Result().WinBanner->Burst = nullptr;
        }
        WinWith(game, 6);
        return engine::Rng().NextU64();
    };
    EXPECT_EQ(nextDrawAfterWin(true), nextDrawAfterWin(false));
}

TEST(WinMomentTest, StarsPopInOneAfterAnotherAsTheCountPassesTheirThresholds) {
    struct Case {
        const char* Name;
        int ReducedMotion;
        float TimeScale;
        StarThresholds Thresholds;
        int SummonsLeft;
    };
    const Case cases[] = {
        {"three stars", 0, 1.0f, {4, 9}, 12},
        {"two stars", 0, 1.0f, {4, 9}, 6},
        {"one star", 0, 1.0f, {4, 9}, 2},
        {"equal thresholds still pop apart", 0, 1.0f, {5, 5}, 5},
        {"long count", 0, 1.0f, {20, 60}, 80},
        {"game clock stopped", 0, 0.0f, {4, 9}, 12},
        {"reduced motion", 1, 1.0f, {4, 9}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game;
        game.Player().SetReducedMotionState(c.ReducedMotion);
        WinWith(game, c.SummonsLeft, c.Thresholds);
        game.World().Advance(pfb_Result::WinPopupDelaySeconds + 0.1f);
        PopupWin& popup = *game.Result().PopupWin;
        ASSERT_TRUE(IsOpen(popup));
        // Set once the popup is open, so a stopped game clock affects the reveal and not the wait
        // before it. The stars and the count have to run on real time.
        game.World().World().GetTime().TimeScale = c.TimeScale;

        const int earned = c.Thresholds.StarsFor(c.SummonsLeft);
        // The count each star waits for, by index. The first star needs 0, because a win is worth
        // at least one.
        const int thresholdOf[] = {0, c.Thresholds.TwoStars, c.Thresholds.ThreeStars};
        // The time each star was first seen lit, with -1 for not yet. Times count from the first
        // sample, shortly after the popup opened, so a star lit by then gets 0.
        std::vector<double> litAt(PopupWin::StarCount, -1.0);
        int lastCount = 0;
        bool sawPopBelowFull = false;
        bool countedThroughAll = true;
        for (double seconds = 0.0; seconds < kRevealOver; seconds += TestWorld::FrameSeconds) {
            const int count = popup.ShownSummons();
            EXPECT_GE(count, lastCount) << "counts up only, at " << seconds << " s";
            // Accepts a rise of up to two between samples. The result is used only for counts up
            // to 20; a long one such as 80 may skip numbers to finish in time.
            countedThroughAll = countedThroughAll && count - lastCount <= 2;
            lastCount = count;
            for (std::size_t i = 0; i < popup.imgStars.size(); ++i) {
                const engine::ui::Image& star = *popup.imgStars[i];
                if (!star.GetGameObject().ActiveInHierarchy()) {
                    // An unlit star must have no recorded time, otherwise it was lit before and
                    // has gone dark again.
                    EXPECT_LT(litAt[i], 0.0) << "star " << i + 1 << " went out";
                    continue;
                }
                if (litAt[i] < 0.0) {
                    litAt[i] = seconds;
                    // Checked once, when the star first appears. With {4, 9} the third star may
                    // not come up while the count shows 8.
                    EXPECT_GE(count, thresholdOf[i]) << "star " << i + 1 << " before its count";
                }
                const float scale = ScaleOf(star);
                if (c.ReducedMotion == 1) {
                    EXPECT_FLOAT_EQ(scale, 1.0f) << "star " << i + 1;
                }
                // Catches at least one star below full size, which proves that a pop took place.
                // With reduced motion the scale is held at 1, though the count still runs up.
                sawPopBelowFull = sawPopBelowFull || scale < 0.9f;
            }
            game.World().Frame();
        }
        EXPECT_EQ(lastCount, c.SummonsLeft);
        EXPECT_EQ(popup.txtSummonsLeft->GetText(), PopupWin::SummonsLeftText(c.SummonsLeft));
        EXPECT_EQ(LitStars(popup), earned);
        EXPECT_EQ(sawPopBelowFull, c.ReducedMotion == 0) << "stars pop only with full motion";
        if (c.SummonsLeft <= 20) {
            EXPECT_TRUE(countedThroughAll) << "a short count shows every number";
        }
        // Compares neighbouring stars that were earned. With thresholds {5, 5} the second and
        // third are due at the same count, yet must still be StarGapSeconds apart. One frame is
        // allowed off the gap because times are sampled once per frame.
        for (int i = 1; i < earned; ++i) {
            EXPECT_GE(litAt[static_cast<std::size_t>(i)] - litAt[static_cast<std::size_t>(i - 1)],
                      PopupWin::StarGapSeconds - TestWorld::FrameSeconds)
                << "star " << i + 1 << " after star " << i;
        }
    }
}

TEST(WinMomentTest, HomeScreenShowsTheStarTotalWheneverItIsShown) {
    LevelScreens game(Profile{.Level = 4});
    pfb_Home& home = *game.Screens().pfb_Home;
    ASSERT_NE(home.txtStars, nullptr);
    EXPECT_EQ(home.txtStars->GetText(), "0");

    WinWith(game, 9, StarThresholds{4, 9});
    game.World().Advance(pfb_Result::WinPopupDelaySeconds + 0.1f);
    game.Tap(*game.Result().PopupWin->btnNextLevel);
    // WinWith sets the thresholds again because the next button has started another level. The
    // first win earns 3 stars with 9 left and this one 2 with 5 left, so home must show 5. Home is
    // not visited between the wins, so its text has to catch up when it is shown.
    WinWith(game, 5, StarThresholds{4, 9});
    game.World().Advance(pfb_Result::WinPopupDelaySeconds + 0.1f);
    game.Tap(*game.Result().PopupWin->btnHome);
    ASSERT_TRUE(home.IsShown());
    EXPECT_EQ(home.txtStars->GetText(), "5");
    EXPECT_EQ(game.Player().GetTotalStars(), 5);
}

}  // namespace
