// The pause veil over the home screen: game time stops while the window is away, the first touch
// back only lifts the veil, and the lives catch up on the calendar time away.

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "meta/HomeScreen.h"

namespace {

using hometest::HomeScreen;
using hometest::Saved;

// Drives the home screen through losing and regaining window focus, then checks the veil, the log,
// the life count and the countdown. Two clocks matter here: frames move game time, while the
// calendar moves only when a test sets the fixture's fixed clock. This helper reads the veil's
// state from its Panel child, and its null checks are needed because EXPECT_NE lets the function
// run on after a failure.
bool VeilShown(HomeScreen& game) {
    engine::GameObject* veil = game.World().World().Find("PauseVeil");
    EXPECT_NE(veil, nullptr) << "the first world has a pause veil";
    engine::GameObject* panel = veil != nullptr ? veil->FindChild("Panel") : nullptr;
    return panel != nullptr && panel->ActiveInHierarchy();
}

// A finger down and up on a spot with nothing under it, one frame each.
void TapNothing(HomeScreen& game) {
    engine::World& world = game.World().World();
    world.GetInput().Push({engine::PointerPhase::DOWN, {2.0f, 500.0f}, 1});
    game.World().Frame();
    world.GetInput().Push({engine::PointerPhase::UP, {2.0f, 500.0f}, 1});
    game.World().Frame();
}

TEST(HomePauseTest, TheFirstTouchBackOnlyLiftsTheVeil) {
    HomeScreen game;
    ASSERT_FALSE(VeilShown(game));
    game.World().World().ApplicationFocus(false);
    game.World().Advance(1.0f);
    EXPECT_TRUE(VeilShown(game));
    EXPECT_TRUE(game.World().Log().Count(engine::LogLevel::INFO, "Game paused") == 1);
    game.World().World().ApplicationFocus(true);
    game.World().Advance(1.0f);
    EXPECT_TRUE(VeilShown(game)) << "the veil waits for a touch, not for the focus";

    // The tap lands on a working button, yet the buy-life popup must stay closed: the veil uses up
    // this touch, and only the same tap repeated below opens the popup.
    game.Tap(*game.Home().btnPlusLife);
    EXPECT_FALSE(VeilShown(game));
    EXPECT_FALSE(HomeScreen::IsOpen(game.BuyLife())) << "the touch that lifted the veil";
    EXPECT_TRUE(game.World().Log().Count(engine::LogLevel::INFO, "Game continues") == 1);

    game.Tap(*game.Home().btnPlusLife);
    EXPECT_TRUE(HomeScreen::IsOpen(game.BuyLife())) << "the next touch plays";
}

TEST(HomePauseTest, GameTimeStopsButLivesCatchUpOnTheCalendarTimeAway) {
    struct Case {
        const char* Name;
        int AwaySeconds;
        const char* Lives;
        bool CountdownShown;
        // 90 seconds off 29:59 leaves 1799 - 90 = 1709 seconds, or 28:29, and the next tick shows
        // 28:28. After 1800 seconds the last life is full, so no countdown is left to compare.
        const char* Countdown;  // the next second's, once it runs again
    } cases[] = {
        {"a minute and a half", 90, "4/5", true, "28 : 28"},
        {"a whole life's time", 1800, "5/5", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HomeScreen game;
        game.Profile().SetCurrentLife(4);
        ASSERT_EQ(game.CountdownText(), "29 : 59");
        engine::World& world = game.World().World();
        world.ApplicationFocus(false);
        const double gameTime = world.GetTime().GameTime;

        game.AdvanceSeconds(c.AwaySeconds);
        // Stepping frames does not move the fixed clock, so the time away is set here by hand;
        // without it the lives would have nothing to catch up on.
        game.Clock.Set(hometest::OpeningInstant +
                       int64_t{c.AwaySeconds} * SysTime::TICKS_PER_SECOND);
        EXPECT_DOUBLE_EQ(world.GetTime().GameTime, gameTime) << "game time stood still";
        EXPECT_EQ(game.CountdownText(), "29 : 59") << "the countdown stood still with it";

        world.ApplicationFocus(true);
        TapNothing(game);
        EXPECT_EQ(game.LifeText(), c.Lives);
        EXPECT_EQ(game.CountdownShown(), c.CountdownShown);
        if (c.Countdown != nullptr) {
            EXPECT_EQ(game.CountdownText(), c.Countdown);
        }
    }
}

}  // namespace
