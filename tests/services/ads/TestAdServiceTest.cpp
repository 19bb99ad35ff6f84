/*
 * Checks the test ad service from the game's side: how its modes are read from text, what each
 * mode does to loading and opening, and how the full-screen overlay counts down, grants the reward
 * and closes. A test starts a world in a chosen mode, shows an ad through the ad manager and reads
 * the overlay and the log. Buttons are pressed through the harness's script runner, which refuses
 * a button that is covered. The mode is global, so it is set while each world is being made and
 * put back to OK when the fixture ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "harness/ScriptFile.h"
#include "harness/ScriptRunner.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"
#include "services/ads/TestAdOverlay.h"
#include "services/ads/TestAdService.h"
#include "support/TestWorld.h"

namespace {

using engine::LogLevel;

// Matching is exact: upper case, an underscore in place of the dash and empty text are all
// refused.
TEST(TestAdModeTest, ParsesTheCommandLineNames) {
    struct Case {
        const char* Text;
        std::optional<TestAdMode> Mode;
    };
    const Case cases[] = {
        {"ok", TestAdMode::OK},
        {"nofill", TestAdMode::NOFILL},
        {"offline", TestAdMode::OFFLINE},
        {"fail-open", TestAdMode::FAIL_OPEN},
        {"OK", std::nullopt},
        {"fail_open", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParseTestAdMode(c.Text), c.Mode);
        // Accepted names must also survive the way back from mode to text. A refused one has no
        // mode to name.
        if (c.Mode) {
            EXPECT_EQ(TestAdModeName(*c.Mode), c.Text);
        }
    }
}

// The first world, past the tutorial, with the test ad service in `mode`.
TestWorld::Options WorldWithMode(TestAdMode mode) {
    TestWorld::Options options;
    options.SeedPreferences = [](engine::MemoryPreferenceStore& store) {
        store.SetInt("DoTut01", 1);
    };
    // The mode is captured by value because the hook runs after this function has returned, when a
    // reference to the parameter would dangle.
    options.BeforeBuild = [mode](engine::World& /*world*/) { TestAdService::SetMode(mode); };
    return options;
}

// Holds the world of the running test, and its accessors need a Start first. The destructor resets
// the mode because that setting outlives the world.
class TestAdServiceTest : public ::testing::Test {
protected:
    ~TestAdServiceTest() override { TestAdService::SetMode(TestAdMode::OK); }

    void Start(TestAdMode mode) {
        m_World = std::make_unique<TestWorld>(WorldWithMode(mode));
        // The service starts on the first frame; the loaded ads arrive on the next.
        m_World->Advance(0.5f);
    }

    [[nodiscard]] TestWorld& World() { return *m_World; }
    [[nodiscard]] AdmobManager& Ads() { return *AdManager::Instance(); }
    [[nodiscard]] TestAdOverlay* Overlay() const {
        return m_World->World().FindObjectOfType<TestAdOverlay>();
    }
    // Returns a readable placeholder when there is no overlay, so a failed comparison names the
    // cause instead of crashing on a null pointer.
    [[nodiscard]] std::string Countdown() const {
        TestAdOverlay* overlay = Overlay();
        return overlay != nullptr && overlay->txtCountdown != nullptr
                   ? overlay->txtCountdown->GetText()
                   : std::string("(no overlay)");
    }

    // Taps the named button the way a player would and lets the taps finish.
    void Press(const std::string& button) {
        // The script line carries the current game time, so it is due at once: at 0.5 seconds the
        // text is "0.500000 press btnCloseAd".
        const double now = m_World->World().GetTime().GameTime;
        ScriptFile script =
            ScriptFile::Parse(std::to_string(now) + " press " + button + "\n", "ad.txt");
        ASSERT_EQ(script.FirstError(), "");
        ScriptRunner runner(m_World->World(), std::move(script));
        // The runner lives only inside this call, so the whole press has to finish within these
        // four frames. BeforeStep comes first in each round so that its input is there for the
        // frame that follows.
        for (int frame = 0; frame < 4; ++frame) {
            runner.BeforeStep();
            m_World->Frame();
        }
    }

    std::unique_ptr<TestWorld> m_World;
};

TEST_F(TestAdServiceTest, RewardedAdWatchedToTheEndGrantsOnce) {
    Start(TestAdMode::OK);
    ASSERT_TRUE(Ads().IsRewardReady());
    // A list and not a flag, so that a second grant, or one with false, would be noticed.
    std::vector<bool> grants;
    Ads().ShowRewardAd([&](bool granted) { grants.push_back(granted); });
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Countdown(), "Reward in 5");
    World().Advance(2.0f);
    EXPECT_EQ(Countdown(), "Reward in 3");
    EXPECT_TRUE(grants.empty());
    // Together with the 2.0 seconds above this makes 5.1, just past the five-second countdown. The
    // grant comes when the countdown ends, before the ad is closed.
    World().Advance(3.1f);
    EXPECT_EQ(Countdown(), "Reward earned!");
    EXPECT_EQ(grants, std::vector<bool>{true});

    Press("btnCloseAd");
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(grants, std::vector<bool>{true});
    EXPECT_EQ(World().Log().Count(LogLevel::INFO, "Rewarded ad full screen content closed."), 1);
    World().Frame();
    EXPECT_TRUE(Ads().IsRewardReady()) << "the next rewarded ad is loaded";
}

TEST_F(TestAdServiceTest, RewardedAdClosedEarlyGrantsNothing) {
    Start(TestAdMode::OK);
    bool granted = false;
    // The flag is set on any call, whatever its argument, so the test passes only if the callback
    // is not called at all.
    Ads().ShowRewardAd([&](bool) { granted = true; });
    World().Advance(4.0f);
    Press("btnCloseAd");
    // Four plus three seconds go past the full countdown, so one that went on running after the
    // early close would still grant here.
    World().Advance(3.0f);
    EXPECT_FALSE(granted);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(TestAdServiceTest, CountdownRunsWhileTheGameClockIsStopped) {
    Start(TestAdMode::OK);
    bool granted = false;
    Ads().ShowRewardAd([&](bool) { granted = true; });
    // A time scale of zero stops game time, so the countdown can finish only if it runs on real
    // time.
    World().World().GetTime().TimeScale = 0.0f;
    World().Advance(TestAdService::COUNTDOWN_SECONDS + 0.1f);
    EXPECT_TRUE(granted);
}

TEST_F(TestAdServiceTest, OverlayCoversTheGameUntilClosed) {
    Start(TestAdMode::OK);
    Ads().ShowInterstitial();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Countdown(), "Ad ends in 5");
    // btnStart belongs to the home screen under the overlay. The runner reports it as covered
    // instead of pressing it.
    Press("btnStart");
    EXPECT_EQ(
        World().Log().CountContaining(LogLevel::ERROR, "press btnStart: the button is covered"), 1);
    World().Advance(5.0f);
    EXPECT_EQ(Countdown(), "Thanks for watching");
    Press("btnCloseAd");
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(World().Log().Count(LogLevel::INFO, "Interstitial Ad full screen content closed."),
              1);
    EXPECT_TRUE(Ads().isBlockInter);
}

// OFFLINE differs from NOFILL in that the manager does not even ask for these two ads, so there is
// no load line and no load error.
TEST_F(TestAdServiceTest, ModesScriptWhatTheGameSees) {
    struct Case {
        TestAdMode Mode;
        bool Ready;             // both ads loaded after the start
        bool LoadsTried;        // the manager asked for ads at all
        const char* LoadError;  // an error line of the first interstitial load, if any
        bool OverlayOnShow;     // ShowInterstitial puts the test ad up
        const char* OpenError;  // an error line of the opening, if any
    };
    const Case cases[] = {
        {TestAdMode::OK, true, true, nullptr, true, nullptr},
        {TestAdMode::NOFILL, false, true,
         "interstitial ad failed to load an ad with error : Code 3: No fill.", false, nullptr},
        {TestAdMode::OFFLINE, false, false, nullptr, false, nullptr},
        {TestAdMode::FAIL_OPEN, true, true, nullptr, false,
         "Interstitial ad failed to open full screen content with error : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TestAdModeName(c.Mode)));
        Start(c.Mode);
        EXPECT_EQ(Ads().IsInterstitialReady(), c.Ready);
        EXPECT_EQ(Ads().IsRewardReady(), c.Ready);
        EXPECT_EQ(World().Log().Count(LogLevel::INFO, "Loading the interstitial ad.") > 0,
                  c.LoadsTried);
        if (c.LoadError != nullptr) {
            EXPECT_EQ(World().Log().Count(LogLevel::ERROR, c.LoadError), 1);
        }
        // Called even when no ad is ready: in that case it must simply put up no overlay.
        Ads().ShowInterstitial();
        World().Frame();
        EXPECT_EQ(Overlay() != nullptr, c.OverlayOnShow);
        if (c.OpenError != nullptr) {
            EXPECT_EQ(World().Log().CountContaining(LogLevel::ERROR, c.OpenError), 1);
        }
        // Ends this world before the next Start, whose assignment would otherwise build the new
        // one while the old still existed.
        m_World.reset();
    }
}

}  // namespace
