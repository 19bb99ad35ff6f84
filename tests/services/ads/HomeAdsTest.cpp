/*
 * Runs the first world against the local test ad service and judges the banner and the app-open ad
 * by the objects found in the world, the log lines and the ad manager's own answers. A test calls
 * Start with a mode, switches screens or plays out an absence, and then reads the state back.
 * Calendar time comes from a clock that follows the world's real time, so an absence also ages the
 * loaded ads. The clock and the ad mode are process-wide settings, so Stop puts both back before
 * another world is started and when the fixture ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/SysTime.h"
#include "meta/pfb_Home.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"
#include "services/ads/TestAdOverlay.h"
#include "services/ads/TestAdService.h"
#include "services/ads/TestBannerStrip.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

// The banner and the app-open ad in the first world, with the local test ad service in each of
// its modes: what the player sees on the home screen, in a level and on the result screen, and
// what a return to the game after some time away brings.

namespace {

using engine::LogLevel;

// The calendar of the test: it moves with the world's real time, as the harness's run clock
// does, and can be sent hours ahead at once.
class WorldClock final : public SysTime::Clock {
public:
    // The world is pointed to, not owned, and Now reads it on each call, so the clock can be asked
    // only while that world lives.
    explicit WorldClock(const engine::World& world) : m_World(&world) {}
    // After Skip(14400) and 31 seconds of real time this gives kStart plus 14431 seconds in ticks.
    // The seconds are scaled as a double and cut to whole ticks before kStart is added, so the
    // large start value never goes through floating point.
    [[nodiscard]] int64_t Now() const override {
        const double seconds = m_World->GetTime().RealTime + m_Skipped;
        return kStart +
               static_cast<int64_t>(seconds * static_cast<double>(SysTime::TICKS_PER_SECOND));
    }
    // A zero offset makes local time equal to UTC, so results do not depend on the machine's time
    // zone.
    [[nodiscard]] int64_t OffsetAt(int64_t /*utcTicks*/) const override { return 0; }
    // Only the calendar jumps: the world's RealTime stays where it is and no frames run. Repeated
    // skips add up.
    void Skip(double seconds) { m_Skipped += seconds; }

private:
    // A fixed instant, 1,790,000,000 seconds after the Unix epoch, so the machine's own date has
    // no influence.
    static constexpr int64_t kStart =
        SysTime::UNIX_EPOCH_TICKS + 1'790'000'000LL * SysTime::TICKS_PER_SECOND;
    const engine::World* m_World;
    double m_Skipped = 0.0;
};

// Holds one world at a time. The accessors dereference m_World unchecked, so a test must call
// Start before it uses them. Tests that loop over cases call Start in each round, and the line
// counts then refer to the log of the newest world.
class HomeAdsTest : public ::testing::Test {
protected:
    // Stopping here restores the global clock and mode even when a failed ASSERT leaves the test
    // early.
    ~HomeAdsTest() override { Stop(); }

    // The first world past the tutorial, on the home screen, the ads service in `mode`.
    void Start(TestAdMode mode) {
        // Without this, the assignment to m_World below would build the new world while the old
        // one was still alive.
        Stop();
        TestWorld::Options options;
        // The clock needs a world to read, and that exists only once TestWorld is being made, so
        // the mode and the clock are set in this hook and not ahead of the constructor. Both are
        // then in place before the first frame starts the service.
        options.BeforeBuild = [this, mode](engine::World& world) {
            TestAdService::SetMode(mode);
            m_Clock = std::make_unique<WorldClock>(world);
            SysTime::SetClock(m_Clock.get());
        };
        m_World = std::make_unique<TestWorld>(options);
        // The service starts on the first frame; its ads arrive in the frames after.
        m_World->Advance(0.5f);
    }
    // The clock is freed only after SysTime has let go of it, so SysTime is not left with a
    // dangling pointer. With nothing started the resets do nothing, which is what happens on the
    // first Start of a test.
    void Stop() {
        m_World.reset();
        SysTime::SetClock(nullptr);
        m_Clock.reset();
        TestAdService::SetMode(TestAdMode::OK);
    }

    [[nodiscard]] TestWorld& World() { return *m_World; }
    [[nodiscard]] AdmobManager& Ads() { return *AdManager::Instance(); }
    [[nodiscard]] UIManager& Screens() { return *UIManager::Existing(); }
    // Tells whether a strip exists in the world, not whether an ad is held: a loaded banner that
    // is hidden during a level counts as off screen.
    [[nodiscard]] bool BannerOnScreen() const {
        return m_World->World().FindObjectOfType<TestBannerStrip>() != nullptr;
    }
    // The title of the full-screen test ad up now; empty when there is none.
    [[nodiscard]] std::string FullScreenAd() const {
        const TestAdOverlay* overlay = m_World->World().FindObjectOfType<TestAdOverlay>();
        if (overlay == nullptr) {
            return "";
        }
        // An overlay without a title still returns some text, so a check for "no ad" cannot pass
        // by mistake while one is up.
        return overlay->txtTitle != nullptr ? overlay->txtTitle->GetText() : "(untitled)";
    }
    // Counts over the whole life of the current world, so the expectations are totals, or are
    // compared with an earlier reading.
    [[nodiscard]] int Lines(const char* line) const {
        return m_World->Log().Count(LogLevel::INFO, line);
    }

    // The window loses focus, `seconds` of real time pass, and it gets focus back.
    void AwayFor(float seconds) {
        // The time passes between the two focus calls, so both the world's real time and the
        // WorldClock see the absence. The tests look at the state one frame after the return.
        m_World->World().ApplicationFocus(false);
        m_World->Advance(seconds);
        m_World->World().ApplicationFocus(true);
        m_World->Frame();
    }

    std::unique_ptr<WorldClock> m_Clock;
    std::unique_ptr<TestWorld> m_World;
};

// Each mode goes through home, level, result and home again in one world. FAIL_OPEN fills the
// banner like OK does, because that mode spoils the opening of full-screen ads and not the
// loading.
TEST_F(HomeAdsTest, BannerShowsOnTheHomeScreenOnlyInEveryMode) {
    struct Case {
        TestAdMode Mode;
        bool Fills;             // the test banner is drawn on the home screen
        const char* LoadError;  // the error line of a failed banner load, if any
    };
    const Case cases[] = {
        {TestAdMode::OK, true, nullptr},
        {TestAdMode::NOFILL, false,
         "Banner view failed to load an ad with error : Code 3: No fill."},
        {TestAdMode::OFFLINE, false,
         "Banner view failed to load an ad with error : Code 2: Network error: the device is "
         "offline."},
        {TestAdMode::FAIL_OPEN, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TestAdModeName(c.Mode)));
        Start(c.Mode);
        EXPECT_EQ(Lines("Creating banner view"), 1);
        // Only a lower bound, so the check also holds for modes in which a failed load is
        // repeated.
        EXPECT_GE(Lines("Loading banner ad."), 1);
        EXPECT_EQ(BannerOnScreen(), c.Fills) << "on the home screen";
        EXPECT_EQ(Lines("Banner view recorded an impression."), c.Fills ? 1 : 0);
        if (c.LoadError != nullptr) {
            EXPECT_GE(World().Log().Count(LogLevel::ERROR, c.LoadError), 1);
        }

        World().StartLevel();
        World().Frame();
        EXPECT_FALSE(BannerOnScreen()) << "in a level";
        // Nobody would see it: a banner that failed is not tried again during the level.
        const int loadsBeforeLevel = Lines("Loading banner ad.");
        // Twenty seconds is the span in which the retry test below sees at least three loads on
        // the home screen, so a retry still running in the level would show up here.
        World().Advance(20.0f);
        EXPECT_EQ(Lines("Loading banner ad."), loadsBeforeLevel) << "in a level";

        Screens().SwitchScreen(Screens().pfb_GamePlay, Screens().pfb_Result);
        World().Frame();
        EXPECT_FALSE(BannerOnScreen()) << "on the result screen";

        // If a failing mode had made 2 loads before the level, the count after this switch must be
        // 3. A mode that fills stays at its old count, because the held banner is reused.
        Screens().SwitchScreen(Screens().pfb_Result, Screens().HomeScreen());
        World().Frame();
        EXPECT_EQ(BannerOnScreen(), c.Fills) << "back home";
        // A banner that holds its ad is shown again, one that failed is asked for again.
        EXPECT_EQ(Lines("Loading banner ad."), loadsBeforeLevel + (c.Fills ? 0 : 1));
        EXPECT_EQ(Lines("Creating banner view"), 1) << "one view for the whole run";
    }
}

TEST_F(HomeAdsTest, BannerThatCannotLoadIsTriedAgainAfterAGrowingPauseOnly) {
    for (TestAdMode mode : {TestAdMode::NOFILL, TestAdMode::OFFLINE}) {
        SCOPED_TRACE(std::string(TestAdModeName(mode)));
        Start(mode);
        // The bounds come from this span: at least 3 loads, and at most 20 / 2 = 10, which is one
        // every two seconds on average. The load made during Start counts too.
        const float seconds = 20.0f;
        World().Advance(seconds);
        const int loads = Lines("Loading banner ad.");
        EXPECT_GE(loads, 3) << "it keeps trying";
        EXPECT_LE(static_cast<float>(loads), seconds / 2.0f) << "but not in a loop";
        // One error line per load means that each attempt really ended in a failure and none is
        // still pending.
        EXPECT_EQ(World().Log().CountContaining(LogLevel::ERROR, "Banner view failed to load"),
                  loads);
        EXPECT_FALSE(BannerOnScreen());
    }
}

// Rectangles are compared in screen space, where y grows downwards from the top: Min.y is an upper
// edge and Max.y a lower one.
TEST_F(HomeAdsTest, BannerIsAtTheTopAndCoversNoneOfTheHomeScreensControls) {
    Start(TestAdMode::OK);
    ASSERT_TRUE(BannerOnScreen());
    const TestBannerStrip& strip = *World().World().FindObjectOfType<TestBannerStrip>();
    ASSERT_NE(strip.btnBanner, nullptr);
    const engine::ui::Rect banner =
        engine::ui::RectTransform::PlacementOf(strip.btnBanner->GetGameObject()).Screen;
    // Half a unit of tolerance leaves room for rounding in the layout.
    EXPECT_NEAR(banner.Min.y, 0.0f, 0.5f) << "anchored at the top";
    EXPECT_NEAR(banner.Size().x, World().World().ScreenSize().x, 0.5f) << "full width";

    const pfb_Home& home = *Screens().pfb_Home;
    for (const engine::ui::Button* button :
         {home.btnStart, home.btnGuide, home.btnPlusLife, home.btnSettings}) {
        ASSERT_NE(button, nullptr);
        const engine::ui::Rect rect =
            engine::ui::RectTransform::PlacementOf(button->GetGameObject()).Screen;
        SCOPED_TRACE(button->GetGameObject().GetName());
        // A control that just touches the banner's lower edge passes; one that overlaps it fails.
        EXPECT_GE(rect.Min.y, banner.Max.y) << "below the banner";
    }
    for (const engine::ui::Text* text : {home.txtCoin, home.txtLife}) {
        const engine::ui::Rect rect =
            engine::ui::RectTransform::PlacementOf(text->GetGameObject()).Screen;
        EXPECT_GE(rect.Min.y, banner.Max.y) << text->GetGameObject().GetName();
    }
}

TEST_F(HomeAdsTest, TappingTheTestBannerIsAClickOnIt) {
    Start(TestAdMode::OK);
    // The next line dereferences the strip it finds without a check, so its presence has to be
    // asserted first.
    ASSERT_TRUE(BannerOnScreen());
    World().Tap(*World().World().FindObjectOfType<TestBannerStrip>()->btnBanner);
    World().Frame();
    EXPECT_EQ(Lines("Banner view was clicked."), 1);
}

TEST_F(HomeAdsTest, ReturnAfterMoreThanHalfAMinuteOpensTheAppOpenAdOverTheHomeScreen) {
    struct Case {
        const char* Name;
        float Away;
        bool Opens;
    };
    // The cases lie one second on each side of the half minute, so neither depends on what happens
    // at exactly 30 seconds.
    const Case cases[] = {
        {"29 s away", 29.0f, false},
        {"31 s away", 31.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(TestAdMode::OK);
        // Without a loaded ad the 29 s case would pass for the wrong reason.
        ASSERT_TRUE(Ads().IsAppOpenAvailable()) << "loaded at start-up";
        EXPECT_EQ(FullScreenAd(), "") << "not shown at start-up";
        AwayFor(c.Away);
        EXPECT_EQ(Lines("App State changed to : BACKGROUND"), 1);
        EXPECT_EQ(Lines("App State changed to : FOREGROUND"), 1);
        EXPECT_EQ(FullScreenAd(), c.Opens ? "TEST APP OPEN AD" : "");
        EXPECT_EQ(Lines("Showing app open ad."), c.Opens ? 1 : 0);
        EXPECT_EQ(BannerOnScreen(), !c.Opens) << "the app-open ad hides the banner";
        EXPECT_EQ(World().World().IsPaused(), !c.Opens)
            << "the app-open ad takes the place of the pause veil: the first touch closes it";
        // After the short absence there is no overlay, so the tap below would dereference a null
        // pointer.
        if (!c.Opens) {
            continue;
        }
        World().Tap(*World().World().FindObjectOfType<TestAdOverlay>()->btnCloseAd);
        // A tenth of a second covers the removal of the overlay, the return of the banner and the
        // arrival of the next ad, all checked below.
        World().Advance(0.1f);
        EXPECT_EQ(FullScreenAd(), "");
        EXPECT_EQ(Lines("App open ad full screen content closed."), 1);
        EXPECT_TRUE(BannerOnScreen()) << "back after the close";
        EXPECT_TRUE(Ads().IsAppOpenAvailable()) << "the next one is loaded";
    }
}

// All three absences last 31 seconds, long enough to open the ad at home, so the screen is the
// only thing that differs between them.
TEST_F(HomeAdsTest, NoAppOpenAdOverALevelOrTheResultScreen) {
    Start(TestAdMode::OK);
    World().StartLevel();
    World().Frame();
    AwayFor(31.0f);
    EXPECT_EQ(FullScreenAd(), "") << "in a level";
    Screens().SwitchScreen(Screens().pfb_GamePlay, Screens().pfb_Result);
    AwayFor(31.0f);
    EXPECT_EQ(FullScreenAd(), "") << "on the result screen";
    EXPECT_EQ(Lines("Showing app open ad."), 0);
    EXPECT_TRUE(Ads().IsAppOpenAvailable()) << "kept for a return to the home screen";

    Screens().SwitchScreen(Screens().pfb_Result, Screens().HomeScreen());
    // The same absence now opens the ad, which shows that the screen held it back before and not a
    // missing ad.
    AwayFor(31.0f);
    EXPECT_EQ(FullScreenAd(), "TEST APP OPEN AD");
}

TEST_F(HomeAdsTest, NoAppOpenAdOverAnotherFullScreenAd) {
    Start(TestAdMode::OK);
    // The reward callback is empty because only the title of the overlay matters here.
    Ads().ShowRewardAd([](bool) {});
    World().Frame();
    ASSERT_EQ(FullScreenAd(), "TEST REWARDED AD");
    // Long enough to open the app-open ad over a bare home screen, so it is the rewarded overlay
    // that keeps it away.
    AwayFor(31.0f);
    EXPECT_EQ(FullScreenAd(), "TEST REWARDED AD");
    EXPECT_EQ(Lines("Showing app open ad."), 0);
}

// The focus calls are spelled out instead of using AwayFor, because the calendar has to jump
// between the loss of focus and the return.
TEST_F(HomeAdsTest, ReturnWithoutAnAvailableAppOpenAdShowsNothingAndAsksForOne) {
    struct Case {
        TestAdMode Mode;
        double HoursAhead;      // the calendar jumps this far while the game is away
        const char* LoadError;  // the error line of each failed app-open load, if any
    };
    const Case cases[] = {
        // Out of date four hours after it loaded, though still held.
        {TestAdMode::OK, 4.0, nullptr},
        {TestAdMode::NOFILL, 0.0, "app open ad failed to load an ad with error : Code 3: No fill."},
        {TestAdMode::OFFLINE, 0.0,
         "app open ad failed to load an ad with error : Code 2: Network error: the device is "
         "offline."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TestAdModeName(c.Mode)));
        Start(c.Mode);
        EXPECT_EQ(Lines("Loading the app open ad."), 1) << "once at start-up";
        World().World().ApplicationFocus(false);
        // Four hours are 4.0 * 3600 = 14400 seconds. The 31 seconds that follow carry the ad's age
        // past that limit before the return.
        m_Clock->Skip(c.HoursAhead * 3600.0);
        // An absence of more than half a minute rules out a short one as the reason why nothing
        // opens.
        World().Advance(31.0f);
        World().World().ApplicationFocus(true);
        World().Frame();
        EXPECT_EQ(FullScreenAd(), "");
        EXPECT_EQ(Lines("Showing app open ad."), 0);
        EXPECT_EQ(Lines("Loading the app open ad."), 2) << "one more for the next return";
        if (c.LoadError != nullptr) {
            // Two error lines match the two loads, one at start-up and one on the return.
            EXPECT_EQ(World().Log().Count(LogLevel::ERROR, c.LoadError), 2);
            // A failed app-open load is not tried again by itself.
            World().Advance(10.0f);
            EXPECT_EQ(Lines("Loading the app open ad."), 2);
        } else {
            EXPECT_TRUE(Ads().IsAppOpenAvailable()) << "a fresh one";
        }
    }
}

// In this mode the ad loads normally and fails only when it is shown, so it is available
// beforehand and the attempt is logged although no overlay stays up.
TEST_F(HomeAdsTest, AppOpenAdThatFailsToOpenLeavesTheHomeScreenAsItWas) {
    Start(TestAdMode::FAIL_OPEN);
    ASSERT_TRUE(Ads().IsAppOpenAvailable());
    AwayFor(31.0f);
    // One frame more than AwayFor runs, so that the banner's return and the next load have had
    // time to happen.
    World().Frame();
    EXPECT_EQ(Lines("Showing app open ad."), 1);
    EXPECT_EQ(World().Log().CountContaining(
                  LogLevel::ERROR, "App open ad failed to open full screen content with error : "),
              1);
    EXPECT_EQ(FullScreenAd(), "");
    EXPECT_TRUE(BannerOnScreen()) << "nothing covers the home screen after all";
    EXPECT_EQ(Lines("Loading the app open ad."), 2) << "the next one is asked for";
    EXPECT_TRUE(Screens().pfb_Home->btnStart->IsInteractable());
}

}  // namespace
