// The lives rules of the profile and the home screen's countdown and catch-up.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/MemoryPreferenceStore.h"
#include "meta/HomeScreen.h"

namespace {

using hometest::HomeScreen;
using hometest::Saved;

// The field is written directly and drawn through UpdateTimeUI, so the formatting is checked
// without waiting for ticks. 65 s gives 65 / 60 = 1 and 65 % 60 = 5, both padded to "01 : 05".
TEST(HomeCountdownTextTest, ShowsMinutesAndSecondsWithTwoDigits) {
    HomeScreen game;
    pfb_Home& home = game.Home();
    struct Case {
        int32_t seconds;
        const char* shown;
    } cases[] = {
        {1800, "30 : 00"}, {1799, "29 : 59"}, {600, "10 : 00"}, {599, "09 : 59"},
        {65, "01 : 05"},   {60, "01 : 00"},   {9, "00 : 09"},   {0, "00 : 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        home.totalSecondRemain = c.seconds;
        home.UpdateTimeUI();
        EXPECT_EQ(game.CountdownText(), c.shown);
        // The two getters return text that is already padded, and joining them has to give the
        // same string as the label.
        EXPECT_EQ(home.GetMinutes() + " : " + home.GetSeconds(), c.shown);
    }
}

// A run takes its first tick as it starts, so the 1800 s of a new countdown read 1799 right after
// the setter, with no time advanced.
TEST(HomeLivesTest, SpendingFromAFullStockStartsTheCountdownAtOnce) {
    HomeScreen game;
    ASSERT_FALSE(game.CountdownShown());

    game.Profile().SetCurrentLife(4);

    EXPECT_EQ(game.Home().totalSecondRemain, 1799);
    EXPECT_EQ(game.CountdownText(), "29 : 59");
    EXPECT_TRUE(game.CountdownShown());
    EXPECT_EQ(game.LifeText(), "4/5");
    // Both values are in the store before any frame passes: the setter writes the lives and the
    // run's first tick writes LTSR.
    EXPECT_EQ(game.World().Preferences().GetInt("LTSR", -1), 1799);
    EXPECT_EQ(game.World().Preferences().GetInt("CurrentLife", -1), 4);

    // Ten more ticks: 1799 - 10 = 1789, which is 29 minutes and 49 seconds. The stored value
    // follows the shown one.
    game.World().Advance(10.0f);
    EXPECT_EQ(game.CountdownText(), "29 : 49");
    EXPECT_EQ(game.World().Preferences().GetInt("LTSR", -1), 1789);
}

TEST(HomeLivesTest, SpendingBelowTheMaximumKeepsTheRunningCountdown) {
    HomeScreen game;
    game.Profile().SetCurrentLife(4);
    game.World().Advance(10.0f);

    // Going from 4 to 3 does not leave the maximum, so the setter has to leave the existing run
    // alone. Restarting it would cost the player the ten seconds already counted.
    game.Profile().SetCurrentLife(3);
    EXPECT_EQ(game.Home().totalSecondRemain, 1789) << "no new countdown";
    EXPECT_EQ(game.LifeText(), "3/5");

    // A second run started by the setter would show here: two ticks a second would take 1789 to
    // 1779 instead of 1784.
    game.World().Advance(5.0f);
    EXPECT_EQ(game.Home().totalSecondRemain, 1784) << "one tick per second, not two";
}

TEST(HomeLivesTest, CountdownGrantsALifeAfterThirtyMinutesAndStartsTheNextRunBelowTheMaximum) {
    HomeScreen game;
    game.Profile().SetCurrentLife(3);

    // The first of the 1800 ticks came with the setter, so 1799 more bring the countdown to 0.
    // Reaching 0 does not grant the life yet; the tick after it does.
    game.AdvanceSeconds(1799);
    EXPECT_EQ(game.CountdownText(), "00 : 00");
    EXPECT_EQ(game.Profile().GetCurrentLife(), 3);

    game.AdvanceSeconds(1);
    EXPECT_EQ(game.Profile().GetCurrentLife(), 4);
    EXPECT_EQ(game.LifeText(), "4/5");
    EXPECT_EQ(game.CountdownText(), "29 : 59") << "the next life's countdown begins at once";
    EXPECT_TRUE(game.CountdownShown());

    // The second life's run, near its end.
    game.Home().totalSecondRemain = 2;
    // From 2 the ticks go to 1, to 0, and then to the grant, hence three seconds. This grant
    // reaches the maximum, so no further run follows.
    game.AdvanceSeconds(3);
    EXPECT_EQ(game.Profile().GetCurrentLife(), 5);
    EXPECT_FALSE(game.CountdownShown());
    EXPECT_FALSE(game.Home().IsLifeTimeRunning()) << "nothing to count at the maximum";
}

TEST(HomeLivesTest, ReachingTheMaximumEndsTheRunningCountdownAtItsNextTick) {
    HomeScreen game;
    game.Profile().SetCurrentLife(4);
    game.World().Advance(3.0f);
    ASSERT_TRUE(game.Home().IsLifeTimeRunning());

    // The setter zeroes and hides the countdown at once, but the run itself is still waiting for
    // its next tick and ends there.
    game.Profile().SetCurrentLife(5);
    EXPECT_EQ(game.Home().totalSecondRemain, 0);
    EXPECT_FALSE(game.CountdownShown());
    EXPECT_EQ(game.LifeText(), "5/5");

    // The run wakes with 0 seconds left, the same value that grants a life below the maximum. Here
    // it must end without granting one or starting another countdown.
    game.World().Advance(1.0f);
    EXPECT_FALSE(game.Home().IsLifeTimeRunning());
    EXPECT_EQ(game.Profile().GetCurrentLife(), 5);
    // 1796 is what the third second's tick stored (1799 - 3). It stays in the store although the
    // field is already 0.
    EXPECT_EQ(game.World().Preferences().GetInt("LTSR", -1), 1796)
        << "the ending tick stores nothing";
}

TEST(HomeLivesTest, SpendingRightAfterReachingTheMaximumRunsOneCountdown) {
    HomeScreen game;
    game.Profile().SetCurrentLife(4);
    // Half a second leaves the first run in the middle of its wait, so it is still alive when the
    // stock fills and is spent again.
    game.World().Advance(0.5f);
    game.Profile().SetCurrentLife(5);
    // Before the old run's next tick.
    game.Profile().SetCurrentLife(4);
    ASSERT_EQ(game.Home().totalSecondRemain, 1799);

    // If the old run went on beside the new one, both would count down the same field and it would
    // fall by about ten instead of five.
    game.World().Advance(5.0f);
    EXPECT_EQ(game.Home().totalSecondRemain, 1794) << "one tick per second, not two";
    EXPECT_EQ(game.Profile().GetCurrentLife(), 4);
}

// ActiveRoutineLifeTime brings the given time into 0 to LifeCountdownSeconds. With startsRun a new
// run begins and ticks at once; without it the run already going takes over the new value at its
// next tick.
TEST(HomeLivesTest, CountdownIsNeverSetAboveOneLifesLength) {
    struct Case {
        const char* name;
        int32_t time;
        bool startsRun;
        const char* shown;  // after the next tick
    } cases[] = {
        {"a new run", 5000, true, "29 : 59"},
        {"the running one", 90'000, false, "29 : 59"},
        {"below zero ends the run", -30, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeScreen game;
        game.Profile().SetCurrentLife(3);
        // Puts the running countdown half a second into its wait, so that the 0.6 s further down
        // cross exactly one tick.
        game.World().Advance(0.5f);

        game.Home().ActiveRoutineLifeTime(c.time, c.startsRun);
        EXPECT_GE(game.Home().totalSecondRemain, 0);
        // The upper bound is inclusive: 90'000 is cut to 1800 and stays there until the running
        // countdown ticks, while a new run has already gone to 1799.
        EXPECT_LE(game.Home().totalSecondRemain, pfb_Home::LifeCountdownSeconds);

        if (!c.startsRun) {
            game.World().Advance(0.6f);  // the running countdown's next tick
        }
        if (c.shown != nullptr) {
            EXPECT_EQ(game.CountdownText(), c.shown);
        } else {
            EXPECT_EQ(game.Profile().GetCurrentLife(), 4) << "a countdown at 0 grants its life";
        }
    }
}

TEST(HomeLivesTest, SetterClampsStoresAndRedrawsTheLives) {
    struct Case {
        const char* name;
        int32_t from;
        int32_t value;
        int32_t stored;
        bool countdownShown;
        int32_t remaining;  // totalSecondRemain right after the change
    } cases[] = {
        // From 3 the countdown already runs at 600 (599 after its first tick).
        {"above the maximum", 3, 7, 5, false, 0},         {"below zero", 3, -2, 0, true, 599},
        {"up to the maximum", 3, 5, 5, false, 0},         {"spent from full", 5, 4, 4, true, 1799},
        {"gained below the maximum", 3, 4, 4, true, 599},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Saved saved;
        saved.Lives = c.from;
        saved.LifeTotalSecondRemain = 600;
        HomeScreen game(saved);
        ASSERT_EQ(game.Profile().GetCurrentLife(), c.from);

        // No time is advanced after this call, so the checks below see the setter's own effect.
        // Spending from 5 begins a full countdown at 1799 and ignores the 600 in the store;
        // changes that stay below the maximum keep 599.
        game.Profile().SetCurrentLife(c.value);

        EXPECT_EQ(game.Profile().GetCurrentLife(), c.stored);
        EXPECT_EQ(game.World().Preferences().GetInt("CurrentLife", -1), c.stored);
        EXPECT_EQ(game.LifeText(), std::to_string(c.stored) + "/5");
        EXPECT_EQ(game.CountdownShown(), c.countdownShown);
        EXPECT_EQ(game.Home().totalSecondRemain, c.remaining);
    }
}

// The catch-up when the game opens, from the time it was closed, the lives and the countdown's
// last tick stored at the time.
TEST(HomeCatchUpTest, AddsTheLivesEarnedWhileClosed) {
    // Whole half hours become lives, and the countdown is the distance between the rest and the
    // last tick: 3599 s give one life and 1799 over, |1799 - 300| = 1499, and the first tick
    // leaves 1498. The last tick is capped at 1800 beforehand, so 2'000'000'000 with 600 s gives
    // |600 - 1800| = 1200, then 1199.
    struct Case {
        const char* name;
        int32_t lives;
        int32_t lastTick;  // LTSR
        double closedFor;  // seconds; negative: the clock was turned back
        int32_t livesAfter;
        // totalSecondRemain after the countdown's first tick; empty: no countdown runs.
        std::optional<int32_t> remaining;
    } cases[] = {
        {"75 minutes give two lives and reach the maximum", 3, 600, 4500.0, 5, std::nullopt},
        {"20 minutes resume the countdown at 600", 3, 600, 1200.0, 3, 599},
        {"just under half an hour gives nothing", 4, 0, 1799.0, 4, 1798},
        {"59 minutes give one life", 2, 300, 3599.0, 3, 1498},
        {"a day fills up from nothing", 0, 0, 86'400.0, 5, std::nullopt},
        {"nothing to catch up at the maximum", 5, 0, 0.0, 5, std::nullopt},
        // A clock turned back is no time away: the lives stay, the countdown goes on from its
        // last tick.
        {"clock an hour back at full lives", 5, 0, -3600.0, 5, std::nullopt},
        {"clock 90 minutes back keeps the one life", 1, 100, -5400.0, 1, 99},
        {"clock 10 minutes back keeps the lives", 3, 600, -600.0, 3, 599},
        // Older or damaged stores: the countdown never starts above one life's length.
        {"a stored countdown above half an hour", 3, 5000, 0.0, 3, 1799},
        {"a stored countdown far above, ten minutes on", 3, 2'000'000'000, 600.0, 3, 1199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Saved saved;
        saved.Lives = c.lives;
        saved.LifeTotalSecondRemain = c.lastTick;
        saved.ClosedFor = c.closedFor;
        HomeScreen game(saved);

        EXPECT_EQ(game.Profile().GetCurrentLife(), c.livesAfter);
        // The caught-up lives have to reach the store during the opening, not just the profile in
        // memory.
        EXPECT_EQ(game.World().Preferences().GetInt("CurrentLife", -1), c.livesAfter);
        EXPECT_EQ(game.LifeText(), std::to_string(c.livesAfter) + "/5");
        EXPECT_EQ(game.Home().IsLifeTimeRunning(), c.remaining.has_value());
        EXPECT_EQ(game.CountdownShown(), c.livesAfter != 5);
        if (c.remaining) {
            EXPECT_EQ(game.Home().totalSecondRemain, *c.remaining);
            // The opening's first tick has already replaced the saved LTSR, so the store agrees
            // with the field.
            EXPECT_EQ(game.World().Preferences().GetInt("LTSR", -1), *c.remaining);
        }
    }
}

TEST(HomeCatchUpTest, UnreadableStampCatchesUpNothingAndSaysWhy) {
    TestWorld::Options options;
    hometest::FixedClock clock;
    options.SeedPreferences = [](engine::MemoryPreferenceStore& store) {
        store.SetInt("DoTut01", 1);
        store.SetInt("CurrentLife", 2);
        store.SetInt("LTSR", 300);
        store.SetString("SysTime", "yesterday");
    };
    // The clock is installed before the world is built, so that the profile already reads the
    // fixed time when it looks at its stamp.
    options.BeforeBuild = [&clock](engine::World& /*world*/) { SysTime::SetClock(&clock); };
    TestWorld world(options);
    world.Frame();
    world.Frame();

    // With no usable time away the lives stay at 2 and the saved 300 is taken as it is, less the
    // first tick.
    const PlayerData& profile = *world.Root()->PlayerData;
    EXPECT_EQ(profile.GetCurrentLife(), 2);
    EXPECT_EQ(UIManager::Existing()->pfb_Home->totalSecondRemain, 299)
        << "the countdown resumes from its last tick";
    EXPECT_EQ(world.Log().Count(
                  engine::LogLevel::WARNING,
                  "PlayerData: SysTime \"yesterday\" is not a time stamp; no lives are caught up"),
              1);
    // SysTime holds a pointer to the local clock, so it has to be reset before the clock goes out
    // of scope, or later tests would read a dead object.
    SysTime::SetClock(nullptr);
}

// A phone may end the game in the background without a quit: the stamp taken when the window
// lost the focus is what the next opening catches up from.
TEST(HomeCatchUpTest, StampSavedOnLosingFocusServesTheNextOpening) {
    Saved first;
    first.Lives = 2;
    first.LifeTotalSecondRemain = 900;
    std::string stamp;
    int32_t lastTick = 0;
    {
        HomeScreen game(first);
        game.AdvanceSeconds(100);
        // The wall clock is set apart from the game time, so it is moved by the same 100 s to make
        // the stamp match the ticks played.
        game.Clock.Set(hometest::OpeningInstant + int64_t{100} * SysTime::TICKS_PER_SECOND);
        game.World().World().ApplicationFocus(false);
        stamp = game.World().Preferences().GetString("SysTime", "");
        lastTick = game.World().Preferences().GetInt("LTSR", -1);
        // The process is killed here: no quit.
    }
    // 900 less the opening's first tick and the 100 played seconds.
    ASSERT_EQ(lastTick, 799);

    Saved second;
    second.Lives = 2;
    second.LifeTotalSecondRemain = lastTick;
    second.Stamp = stamp;
    // Counted from the first opening, not from the stamp: the 100 s of play are added so that the
    // time closed is exactly 3600 s, two whole half hours with nothing over.
    second.OpensLaterBy = 3600.0 + 100.0;
    HomeScreen game(second);
    EXPECT_EQ(game.Profile().GetCurrentLife(), 4) << "an hour closed gives two lives";
    // |3600 mod 1800 - 799| = 799, less the first tick.
    EXPECT_EQ(game.Home().totalSecondRemain, 798);
}

}  // namespace
