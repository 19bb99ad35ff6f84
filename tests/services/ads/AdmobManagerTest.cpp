/*
 * Drives AdmobManager through a FakeAdsClient inside an otherwise empty test world, covering
 * loading, showing, retrying, app-open ads and late notifications. A test triggers the manager,
 * answers the waiting loads or fires an ad's listener by hand, and then runs a frame, because the
 * manager acts on what the service reports in the frame loop. Results are read from the client's
 * request history, from the shared state of the served ads and from the world's log. Two clocks
 * are involved: retry pauses and the interstitial gap are measured in the world's real time, while
 * app-open expiry and time spent away follow SysTime.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "flow/Constant.h"
#include "foundation/SysTime.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"
#include "services/ads/FakeAdsClient.h"
#include "support/TestWorld.h"

namespace {

using engine::LogLevel;

TestWorld::Options EmptyWorld() {
    TestWorld::Options options;
    // Without the game's first world, the ads manager in play is the one a test creates itself,
    // with ids and a client it controls.
    options.BuildFirstWorld = false;
    return options;
}

class AdmobManagerTest : public ::testing::Test {
protected:
    AdmobManagerTest() : world(EmptyWorld()) {
        auto fake = std::make_unique<FakeAdsClient>();
        // The manager takes ownership of the client below, so the raw pointer is kept first. It is
        // usable only while the manager holds the client.
        client = fake.get();
        manager = &world.World().CreateObject("AdmobManager").AddComponent<AdmobManager>();
        manager->ListInterId = {"inter-A", "inter-B", "inter-C"};
        manager->ListRewardId = {"reward-A", "reward-B", "reward-C"};
        manager->ListBannerId = {"banner-A"};
        manager->ListAppOpenId = {"open-A", "open-B", "open-C"};
        manager->SetClient(std::move(fake));
    }

    // The first frame starts the service and asks for one ad of each kind the game uses.
    void StartService() { world.Frame(); }

    // Starts the service and serves the first interstitial and rewarded ad.
    void StartWithAdsLoaded() {
        StartService();
        interstitialAd = client->Succeed(AdKind::INTERSTITIAL);
        rewardedAd = client->Succeed(AdKind::REWARDED);
        // Served ads reach the manager's slots in the frame loop, so readiness is checked after a
        // frame.
        world.Frame();
        ASSERT_TRUE(manager->IsInterstitialReady());
        ASSERT_TRUE(manager->IsRewardReady());
    }

    // Shows the loaded interstitial and lets the service report it closed.
    void ShowAndCloseInterstitial() {
        manager->ShowInterstitial();
        ASSERT_EQ(interstitialAd->Shows, 1);
        // The close also makes the manager ask for the next interstitial, which is waiting at the
        // client when this helper returns.
        interstitialAd->Listener.OnAdFullScreenContentClosed();
        world.Frame();
    }

    TestWorld world;
    FakeAdsClient* client = nullptr;
    AdmobManager* manager = nullptr;
    std::shared_ptr<FakeAdsClient::AdState> interstitialAd;
    std::shared_ptr<FakeAdsClient::AdState> rewardedAd;
};

TEST_F(AdmobManagerTest, FirstFrameStartsTheServiceAndLoadsBothAds) {
    EXPECT_EQ(client->Initializations, 0);
    StartService();
    EXPECT_EQ(client->Initializations, 1);
    // The loads go out without waiting for InitComplete, which has not been called yet at this
    // point.
    EXPECT_EQ(client->IdsRequested(AdKind::REWARDED), std::vector<std::string>{"reward-A"});
    EXPECT_EQ(client->IdsRequested(AdKind::INTERSTITIAL), std::vector<std::string>{"inter-A"});
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, "Loading the rewarded ad."), 1);
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, "Loading the interstitial ad."), 1);

    const char* ready = "Message From Morv: Load Abmod successfully";
    client->InitComplete();
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, ready), 0) << "reported on the next frame";
    world.Frame();
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, ready), 1);
}

TEST_F(AdmobManagerTest, AccessorHandsOutTheWorldsManager) {
    EXPECT_EQ(AdManager::Instance(), manager);
}

TEST_F(AdmobManagerTest, WithoutAServiceNothingLoadsAndTheGapIsLogged) {
    engine::GameObject& other = world.World().CreateObject("Other");
    // The fixture's manager goes first, so `bare`, which gets no SetClient, is the one left in the
    // world.
    world.World().Destroy(manager->GetGameObject());
    auto& bare = other.AddComponent<AdmobManager>();
    bare.ListInterId = {"inter-A"};
    world.Frame();
    bare.ShowInterstitial();
    bare.ShowRewardAd([](bool) { FAIL() << "no ad can grant a reward"; });
    // The first frame and both show requests run without a client, yet the error is logged once
    // and not once per attempt. The interstitial request must not set the block either, as no ad
    // was shown.
    EXPECT_EQ(world.Log().CountContaining(LogLevel::ERROR, "AdmobManager has no ads service"), 1);
    EXPECT_FALSE(bare.isBlockInter);
}

TEST_F(AdmobManagerTest, TestModeLoadsThePublishedTestIds) {
    manager->IsTestMode = true;
    StartService();
    manager->LoadAppOpenAd(false);
    EXPECT_EQ(client->IdsRequested(AdKind::INTERSTITIAL),
              std::vector<std::string>{"ca-app-pub-3940256099942544/1033173712"});
    EXPECT_EQ(client->IdsRequested(AdKind::REWARDED),
              std::vector<std::string>{"ca-app-pub-3940256099942544/5224354917"});
    EXPECT_EQ(client->IdsRequested(AdKind::APPOPEN),
              std::vector<std::string>{"ca-app-pub-3940256099942544/3419835294"});
    // No banner is requested here, so its id is read from the manager. The lists filled by the
    // fixture supply none of the four ids.
    EXPECT_EQ(manager->CurrentId(AdKind::BANNER), "ca-app-pub-3940256099942544/6300978111");
}

TEST_F(AdmobManagerTest, AnEmptyListStopsTheLoadEvenInTestMode) {
    manager->IsTestMode = true;
    manager->ListInterId.clear();
    StartService();
    // An empty list stops its own kind only: the rewarded load still goes out. The check comes
    // before the "Loading" message, so that line must be absent too.
    EXPECT_EQ(client->Requests(AdKind::INTERSTITIAL), 0U);
    EXPECT_EQ(client->Requests(AdKind::REWARDED), 1U);
    EXPECT_EQ(world.Log().Count(LogLevel::ERROR,
                                "AdmobManager.ListInterId is empty: the ad is not loaded."),
              1);
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, "Loading the interstitial ad."), 0);
}

// --- rewarded ---

TEST_F(AdmobManagerTest, RewardCallbackRunsOnceOnTheMainThreadAfterTheReward) {
    StartWithAdsLoaded();
    std::vector<std::thread::id> calls;
    std::vector<bool> values;
    manager->ShowRewardAd([&](bool granted) {
        calls.push_back(std::this_thread::get_id());
        values.push_back(granted);
    });
    ASSERT_EQ(rewardedAd->Shows, 1);

    // The service reports from a thread of its own, twice.
    std::thread service([&] {
        rewardedAd->OnReward(Reward{"coins", 10.0});
        rewardedAd->OnReward(Reward{"coins", 10.0});
    });
    // After the join the service thread's work is visible here, so `calls` can be read without a
    // lock. That it is still empty shows that nothing ran on that thread.
    service.join();
    EXPECT_TRUE(calls.empty()) << "the callback waits for the frame loop";
    world.Frame();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls.front(), std::this_thread::get_id());
    EXPECT_EQ(values, std::vector<bool>{true});
}

TEST_F(AdmobManagerTest, RewardRequestWithoutAReadyAdStartsALoadAndNeverCalls) {
    StartService();
    ASSERT_EQ(client->Requests(AdKind::REWARDED), 1U);
    bool called = false;
    manager->ShowRewardAd([&](bool) { called = true; });
    EXPECT_EQ(client->Requests(AdKind::REWARDED), 2U);
    // Both loads are answered, the one from the first frame and the one from the request. An ad
    // becomes ready, but the callback of the earlier request is not kept for it.
    client->Succeed(AdKind::REWARDED);
    client->Succeed(AdKind::REWARDED);
    world.Advance(1.0f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(manager->IsRewardReady());
}

TEST_F(AdmobManagerTest, RewardedAdClosedBeforeTheRewardCallsNothingAndLoadsAgain) {
    StartWithAdsLoaded();
    bool called = false;
    manager->ShowRewardAd([&](bool) { called = true; });
    rewardedAd->Listener.OnAdFullScreenContentOpened();
    rewardedAd->Listener.OnAdFullScreenContentClosed();
    world.Frame();
    EXPECT_FALSE(called);
    // One close writes two messages that differ only in "ad" and "Ad", so each is counted once.
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, "Rewarded ad full screen content closed."), 1);
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, "Rewarded Ad full screen content closed."), 1);
    EXPECT_TRUE(rewardedAd->Destroyed);
    // Opening moved on to the next id; the new load uses it.
    EXPECT_EQ(client->IdsRequested(AdKind::REWARDED),
              (std::vector<std::string>{"reward-A", "reward-B"}));
    EXPECT_FALSE(manager->IsRewardReady());
}

TEST_F(AdmobManagerTest, RewardedAdThatFailsToOpenLogsTwiceMovesOnAndLoadsAgain) {
    StartWithAdsLoaded();
    manager->ShowRewardAd([](bool) { FAIL() << "no reward from an ad that did not open"; });
    // No opened notification comes here, so it is the failure that moves the rotation from
    // reward-A to reward-B.
    rewardedAd->Listener.OnAdFullScreenContentFailed(AdError{1, "busy"});
    world.Frame();
    EXPECT_EQ(world.Log().Count(LogLevel::ERROR,
                                "Rewarded ad failed to open full screen content with error : "
                                "Code 1: busy"),
              2);
    EXPECT_EQ(client->IdsRequested(AdKind::REWARDED),
              (std::vector<std::string>{"reward-A", "reward-B"}));
}

TEST_F(AdmobManagerTest, PlainRewardShowLogsTheRewardAndIgnoresTheStoredCallback) {
    StartWithAdsLoaded();
    bool called = false;
    // ShowRewardAd without an argument only logs the reward; a callback left in CallbackFunc must
    // stay uncalled.
    manager->CallbackFunc = [&](bool) { called = true; };
    manager->ShowRewardAd();
    rewardedAd->OnReward(Reward{"coins", 10.0});
    world.Frame();
    EXPECT_FALSE(called);
    EXPECT_EQ(world.Log().Count(LogLevel::INFO,
                                "Rewarded ad rewarded the user. Type: coins, amount: 10."),
              1);
}

TEST_F(AdmobManagerTest, PlainRewardShowWithoutAnAdDoesNotLoad) {
    StartService();
    manager->ShowRewardAd();
    // Still just the load of the first frame. The overload with a callback would have made it two.
    EXPECT_EQ(client->Requests(AdKind::REWARDED), 1U);
}

// --- interstitial ---

TEST_F(AdmobManagerTest, InterstitialShowsAgainOnlyAfterTheGapFromItsClose) {
    StartWithAdsLoaded();
    ShowAndCloseInterstitial();
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, "Interstitial Ad full screen content closed."), 1);
    EXPECT_TRUE(interstitialAd->Destroyed);
    std::shared_ptr<FakeAdsClient::AdState> next = client->Succeed(AdKind::INTERSTITIAL);
    ASSERT_NE(next, nullptr);
    world.Frame();
    ASSERT_TRUE(manager->IsInterstitialReady());

    // A level end well inside the gap: nothing shown, nothing loaded.
    world.Advance(static_cast<float>(Constant::gapTimeInter) - 1.0f);
    const std::size_t loads = client->Requests(AdKind::INTERSTITIAL);
    manager->ShowInterstitial();
    EXPECT_EQ(next->Shows, 0);
    // A request refused by the block differs from one that finds no ad: it does not start a load.
    EXPECT_EQ(client->Requests(AdKind::INTERSTITIAL), loads);
    EXPECT_TRUE(manager->isBlockInter);

    // The first step stopped one second short of the gap, so 1.1 s more ends about 0.1 s past it.
    world.Advance(1.1f);
    EXPECT_FALSE(manager->isBlockInter);
    manager->ShowInterstitial();
    EXPECT_EQ(next->Shows, 1);
}

TEST_F(AdmobManagerTest, GapIsCountedInRealTimeWhileTheGameIsPaused) {
    StartWithAdsLoaded();
    world.World().GetTime().TimeScale = 0.0f;
    ShowAndCloseInterstitial();
    world.Advance(static_cast<float>(Constant::gapTimeInter) + 0.1f);
    EXPECT_FALSE(manager->isBlockInter);
}

TEST_F(AdmobManagerTest, InterstitialThatFailsToOpenBlocksOnlyForTheGap) {
    StartWithAdsLoaded();
    manager->ShowInterstitial();
    // Showing the ad has already set the block. As no close will follow a failed opening, the
    // failure has to let the gap run out as well.
    interstitialAd->Listener.OnAdFullScreenContentFailed(AdError{1, "busy"});
    world.Frame();
    EXPECT_EQ(world.Log().Count(LogLevel::ERROR,
                                "Interstitial ad failed to open full screen content with error : "
                                "Code 1: busy"),
              1);
    std::shared_ptr<FakeAdsClient::AdState> next = client->Succeed(AdKind::INTERSTITIAL);
    ASSERT_NE(next, nullptr);
    world.Frame();
    manager->ShowInterstitial();
    EXPECT_EQ(next->Shows, 0) << "still inside the gap";

    world.Advance(static_cast<float>(Constant::gapTimeInter));
    manager->ShowInterstitial();
    EXPECT_EQ(next->Shows, 1);
}

TEST_F(AdmobManagerTest, InterstitialRequestWithoutAReadyAdStartsALoadAndDoesNotBlock) {
    StartService();
    manager->ShowInterstitial();
    EXPECT_EQ(client->Requests(AdKind::INTERSTITIAL), 2U);
    EXPECT_FALSE(manager->isBlockInter);
}

TEST_F(AdmobManagerTest, InterstitialCallbackRunsRightAfterAskingToShow) {
    StartWithAdsLoaded();
    int calls = 0;
    // The callback runs inside ShowInterstitial, right after the ad was asked to show: Shows is
    // already 1 and no frame has passed.
    manager->ShowInterstitial([&] {
        EXPECT_EQ(interstitialAd->Shows, 1);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    // The ad has not been closed yet, so the block holds and the second callback is dropped.
    manager->ShowInterstitial([&] { ++calls; });
    EXPECT_EQ(calls, 1) << "blocked: nothing was shown";
}

TEST_F(AdmobManagerTest, OnlyTheNewestLoadFillsTheSlot) {
    StartService();
    manager->ShowInterstitial();  // a second load while the first is still under way
    ASSERT_EQ(client->Waiting(AdKind::INTERSTITIAL), 2U);
    // The client answers its oldest load first, so the first result belongs to the load that the
    // second one replaced.
    std::shared_ptr<FakeAdsClient::AdState> older = client->Succeed(AdKind::INTERSTITIAL);
    std::shared_ptr<FakeAdsClient::AdState> newer = client->Succeed(AdKind::INTERSTITIAL);
    world.Frame();
    EXPECT_TRUE(older->Destroyed);
    EXPECT_FALSE(newer->Destroyed);
    manager->ShowInterstitial();
    EXPECT_EQ(older->Shows + newer->Shows, 1);
    EXPECT_EQ(newer->Shows, 1);
}

TEST_F(AdmobManagerTest, NoNetworkSkipsLoadsUntilTheNextRequest) {
    client->Online = false;
    StartService();
    manager->ShowInterstitial();
    manager->ShowRewardAd([](bool) {});
    EXPECT_EQ(client->History.size(), 0U);
    client->Online = true;
    manager->ShowInterstitial();
    manager->ShowRewardAd([](bool) {});
    // One load each: the requests made offline were not saved up to be sent now.
    EXPECT_EQ(client->Requests(AdKind::INTERSTITIAL), 1U);
    EXPECT_EQ(client->Requests(AdKind::REWARDED), 1U);
}

// --- failing loads ---

struct RotationCase {
    const char* Name;
    std::vector<std::string> Ids;
    // Ids expected for the first five attempts: attempt n, counted from 0, uses Ids[n % size].
    // With three ids that gives A, B, C, A, B.
    std::vector<std::string> Tried;
};

TEST_F(AdmobManagerTest, FailingLoadsWalkEveryIdOfTheList) {
    const RotationCase cases[] = {
        {"one id", {"A"}, {"A", "A", "A", "A", "A"}},
        {"two ids", {"A", "B"}, {"A", "B", "A", "B", "A"}},
        {"three ids", {"A", "B", "C"}, {"A", "B", "C", "A", "B"}},
        {"four ids", {"A", "B", "C", "D"}, {"A", "B", "C", "D", "A"}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A world of its own for each case starts the rotation, the pauses and the log from
        // scratch.
        TestWorld caseWorld(EmptyWorld());
        auto fake = std::make_unique<FakeAdsClient>();
        FakeAdsClient* service = fake.get();
        service->AutoAnswer = FakeAdsClient::Answer::FAIL;
        auto& ads = caseWorld.World().CreateObject("AdmobManager").AddComponent<AdmobManager>();
        ads.ListInterId = c.Ids;
        ads.ListRewardId = c.Ids;
        ads.SetClient(std::move(fake));
        // Pauses of 1, 2, 4 and 8 s: 16 s covers the first five attempts.
        caseWorld.Advance(15.5f);
        // Attempts come at about 0, 1, 3, 7 and 15 s. The next pause is 16 s, so a sixth attempt
        // would come near 31 s and the count stays at five.
        EXPECT_EQ(service->IdsRequested(AdKind::INTERSTITIAL), c.Tried);
        EXPECT_EQ(service->IdsRequested(AdKind::REWARDED), c.Tried);
        EXPECT_EQ(caseWorld.Log().CountContaining(
                      LogLevel::ERROR, "interstitial ad failed to load an ad with error : "),
                  static_cast<int>(c.Tried.size()));
        EXPECT_EQ(caseWorld.Log().CountContaining(LogLevel::ERROR,
                                                  "Rewarded ad failed to load an ad with error : "),
                  static_cast<int>(c.Tried.size()));
    }
}

TEST_F(AdmobManagerTest, FailedLoadsRetryAfterAGrowingPauseResetBySuccess) {
    StartService();
    const double start = world.World().GetTime().RealTime;
    std::vector<double> retryTimes;
    // Fail every interstitial load as it comes and note when the next one starts.
    std::size_t seen = client->Requests(AdKind::INTERSTITIAL);
    // The pauses 1 + 2 + 4 + 8 + 16 + 32 + 60 + 60 add up to 183 s, so 200 s holds eight retries
    // and ends before a ninth at about 243 s.
    while (world.World().GetTime().RealTime - start < 200.0) {
        while (client->Fail(AdKind::INTERSTITIAL)) {
        }
        world.Frame();
        if (client->Requests(AdKind::INTERSTITIAL) != seen) {
            seen = client->Requests(AdKind::INTERSTITIAL);
            retryTimes.push_back(world.World().GetTime().RealTime - start);
        }
    }
    std::vector<double> pauses;
    double previous = 0.0;
    for (double t : retryTimes) {
        pauses.push_back(t - previous);
        previous = t;
    }
    // The pause doubles up to 32 and is then held at 60, where doubling would give 64.
    const std::vector<double> expected = {1, 2, 4, 8, 16, 32, 60, 60};
    ASSERT_GE(pauses.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("retry " + std::to_string(i + 1));
        // The failure is seen on the frame after it came, so each pause may run one frame long.
        EXPECT_NEAR(pauses[i], expected[i] + TestWorld::FrameSeconds, 0.02);
    }

    // A success sets the pause back to the first one.
    while (!client->Succeed(AdKind::INTERSTITIAL)) {
        world.Frame();
    }
    world.Frame();
    ASSERT_TRUE(manager->IsInterstitialReady());
    manager->ShowInterstitial();
    // The rewarded load is never answered in this test, so the last ad served is the interstitial.
    interstitialAd = client->Served.back();
    interstitialAd->Listener.OnAdFullScreenContentClosed();
    world.Frame();
    ASSERT_TRUE(client->Fail(AdKind::INTERSTITIAL));
    world.Frame();
    // Before the success the pauses had grown to 60 s; about 1 s here shows that the doubling
    // began anew.
    const std::optional<double> retry = manager->RetryIn(AdKind::INTERSTITIAL);
    ASSERT_TRUE(retry.has_value());
    EXPECT_NEAR(*retry, 1.0, 0.02);
}

TEST_F(AdmobManagerTest, AShowRequestDuringARetryPauseLoadsAtOnce) {
    StartService();
    ASSERT_TRUE(client->Fail(AdKind::INTERSTITIAL));
    world.Frame();
    ASSERT_TRUE(manager->RetryIn(AdKind::INTERSTITIAL).has_value());
    manager->ShowInterstitial();
    EXPECT_EQ(client->Requests(AdKind::INTERSTITIAL), 2U);
    // The request replaces the timed retry. The 2 s that follow pass the moment where the 1 s
    // pause would have ended, and no third load may appear.
    EXPECT_FALSE(manager->RetryIn(AdKind::INTERSTITIAL).has_value());
    world.Advance(2.0f);
    EXPECT_EQ(client->Requests(AdKind::INTERSTITIAL), 2U) << "the pending retry was dropped";
}

// --- app open ---

class FixedClock final : public SysTime::Clock {
public:
    [[nodiscard]] int64_t Now() const override { return NowTicks; }
    [[nodiscard]] int64_t OffsetAt(int64_t /*utcTicks*/) const override { return 0; }
    int64_t NowTicks = SysTime::UNIX_EPOCH_TICKS + 1'700'000'000LL * SysTime::TICKS_PER_SECOND;
};

TEST_F(AdmobManagerTest, AppOpenAdIsAvailableForFourHoursAfterItLoaded) {
    struct Case {
        const char* Name;
        int64_t SecondsAfterLoad;
        bool Available;
    };
    // The limit itself is already too old: at 14399 s the ad is available, at 14400 s it is not.
    const Case cases[] = {
        {"just loaded", 0, true},
        {"a second short of four hours", 4 * 3600 - 1, true},
        {"four hours", 4 * 3600, false},
        {"a day", 24 * 3600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FixedClock clock;
        SysTime::SetClock(&clock);
        manager->LoadAppOpenAd(false);
        ASSERT_NE(client->Succeed(AdKind::APPOPEN), nullptr);
        world.Frame();
        clock.NowTicks += c.SecondsAfterLoad * SysTime::TICKS_PER_SECOND;
        EXPECT_EQ(manager->IsAppOpenAvailable(), c.Available);
        EXPECT_NE(manager->appOpenAd, nullptr) << "the ad is still held";
        // `clock` dies with this pass, so SysTime must let go of it first.
        SysTime::SetClock(nullptr);
    }
}

TEST_F(AdmobManagerTest, AppOpenLoadedForImmediateShowOpensAndReloadsAfterClose) {
    StartService();
    manager->LoadAppOpenAd(true);
    std::shared_ptr<FakeAdsClient::AdState> ad = client->Succeed(AdKind::APPOPEN);
    world.Frame();
    EXPECT_EQ(ad->Shows, 1);
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, "Showing app open ad."), 1);
    ad->Listener.OnAdFullScreenContentClosed();
    world.Frame();
    EXPECT_EQ(client->Requests(AdKind::APPOPEN), 2U);
    // The second load has not been answered, so there is nothing to show and only the message is
    // logged.
    manager->ShowAppOpenAd();
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, "App open ad is not ready yet."), 1);
}

TEST_F(AdmobManagerTest, FailedAppOpenLoadMovesOnWithoutLoadingAgain) {
    StartService();
    manager->LoadAppOpenAd(false);
    ASSERT_TRUE(client->Fail(AdKind::APPOPEN));
    // An interstitial would have retried after 1 s, well inside these five seconds; a failed
    // app-open load is not retried.
    world.Advance(5.0f);
    EXPECT_EQ(client->Requests(AdKind::APPOPEN), 1U);
    // The rotation has moved on all the same, from index 0 to 1.
    EXPECT_EQ(manager->CountAppOpenId, 1);
    EXPECT_EQ(world.Log().Count(LogLevel::ERROR,
                                "app open ad failed to load an ad with error : Code 3: No fill."),
              1);
}

TEST_F(AdmobManagerTest, ComingToTheForegroundAfterMoreThanHalfAMinuteShowsTheAppOpenAd) {
    struct Case {
        const char* Name;
        int64_t SecondsAway;
        bool Shows;
    };
    // The time away must be more than 30 s: 30 does not show the ad, 31 does.
    const Case cases[] = {
        {"at once", 0, false},
        {"29 s", 29, false},
        {"30 s", 30, false},
        {"31 s", 31, true},
        {"three hours", 3 * 3600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        world.Log().Clear();
        FixedClock clock;
        SysTime::SetClock(&clock);
        manager->LoadAppOpenAd(false);
        std::shared_ptr<FakeAdsClient::AdState> ad = client->Succeed(AdKind::APPOPEN);
        ASSERT_NE(ad, nullptr);
        world.Frame();
        manager->OnAppStateChanged(AppState::BACKGROUND);
        EXPECT_EQ(ad->Shows, 0);
        clock.NowTicks += c.SecondsAway * SysTime::TICKS_PER_SECOND;
        manager->OnAppStateChanged(AppState::FOREGROUND);
        EXPECT_EQ(ad->Shows, c.Shows ? 1 : 0);
        EXPECT_EQ(world.Log().Count(LogLevel::INFO, "Showing app open ad."), c.Shows ? 1 : 0);
        EXPECT_EQ(world.Log().Count(LogLevel::INFO, "App State changed to : FOREGROUND"), 1);
        EXPECT_EQ(world.Log().Count(LogLevel::INFO, "App State changed to : BACKGROUND"), 1);
        // A shown ad is closed, and the load that follows is answered here. Left waiting, it would
        // be the oldest app-open load at the client, so the Succeed of the next pass would answer
        // it and `ad` would not be the ad that pass asked for.
        if (c.Shows) {
            ad->Listener.OnAdFullScreenContentClosed();
            world.Frame();
            // The close asked for the next one.
            ASSERT_NE(client->Succeed(AdKind::APPOPEN), nullptr);
            world.Frame();
        }
        SysTime::SetClock(nullptr);
    }
}

TEST_F(AdmobManagerTest, ComingToTheForegroundWithoutHavingLeftShowsNothing) {
    manager->LoadAppOpenAd(false);
    std::shared_ptr<FakeAdsClient::AdState> ad = client->Succeed(AdKind::APPOPEN);
    world.Frame();
    // An ad is loaded, but with no BACKGROUND before this call there is no time away to measure.
    manager->OnAppStateChanged(AppState::FOREGROUND);
    EXPECT_EQ(ad->Shows, 0);
}

TEST_F(AdmobManagerTest, FocusAndPauseHooksFoldIntoOneAppState) {
    using Hook = std::function<void(engine::World&)>;
    const Hook focusLost = [](engine::World& w) { w.ApplicationFocus(false); };
    const Hook focusGained = [](engine::World& w) { w.ApplicationFocus(true); };
    const Hook paused = [](engine::World& w) { w.ApplicationPause(true); };
    const Hook resumed = [](engine::World& w) { w.ApplicationPause(false); };
    struct Case {
        const char* Name;
        std::vector<Hook> Hooks;
        std::vector<std::string> States;  // the state lines, in order
    };
    // The app counts as in the foreground only when it has focus and is not paused, and a state
    // line is written only on a change. In the phone case, paused gives BACKGROUND, losing and
    // regaining focus changes nothing while paused, and resumed gives FOREGROUND.
    const Case cases[] = {
        {"the window loses focus and gets it back",
         {focusLost, focusGained},
         {"BACKGROUND", "FOREGROUND"}},
        {"the app is paused and resumed", {paused, resumed}, {"BACKGROUND", "FOREGROUND"}},
        {"a phone going to the background and back",
         {paused, focusLost, focusGained, resumed},
         {"BACKGROUND", "FOREGROUND"}},
        {"focus back while still paused", {paused, focusLost, focusGained}, {"BACKGROUND"}},
        {"focus gained in the foreground", {focusGained}, {}},
        {"lost twice", {focusLost, focusLost}, {"BACKGROUND"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        world.Log().Clear();
        for (const Hook& hook : c.Hooks) {
            hook(world.World());
        }
        std::vector<std::string> states;
        for (const engine::LogEntry& entry : world.Log().Entries()) {
            const std::string prefix = "App State changed to : ";
            if (entry.Message.starts_with(prefix)) {
                states.push_back(entry.Message.substr(prefix.size()));
            }
        }
        EXPECT_EQ(states, c.States);
        // Back to the foreground for the next case.
        world.World().ApplicationPause(false);
        // Pause and focus are both restored, since a case may leave the app paused or without
        // focus.
        world.World().ApplicationFocus(true);
        EXPECT_EQ(manager->CurrentAppState(), AppState::FOREGROUND);
    }
}

// --- notifications ---

TEST_F(AdmobManagerTest, PaidNotificationsNameValueThenCurrency) {
    StartWithAdsLoaded();
    interstitialAd->Listener.OnAdPaid(AdValue{1250, "EUR"});
    rewardedAd->Listener.OnAdPaid(AdValue{-3, "USD"});
    world.Frame();
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, "Interstitial ad paid 1250 EUR."), 1);
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, "Rewarded ad paid -3 USD."), 1);
}

TEST_F(AdmobManagerTest, NotificationsAfterTheManagerIsGoneAreDropped) {
    StartWithAdsLoaded();
    // Copies of the handlers let the test call them after the manager that installed them is gone.
    // OnReward is filled by Show, so it can be copied only after ShowRewardAd.
    FullScreenAdListener listener = rewardedAd->Listener;
    std::function<void(const Reward&)> reward;
    manager->ShowRewardAd([](bool) { FAIL() << "the manager is gone"; });
    reward = rewardedAd->OnReward;
    world.World().Destroy(manager->GetGameObject());
    world.Frame();
    // When it goes, the manager destroys the ads it still holds, the one shown and the one merely
    // loaded.
    EXPECT_TRUE(rewardedAd->Destroyed);
    EXPECT_TRUE(interstitialAd->Destroyed);
    std::thread service([&] {
        reward(Reward{"coins", 1.0});
        listener.OnAdFullScreenContentClosed();
    });
    service.join();
    world.Frame();
    EXPECT_EQ(world.Log().Count(LogLevel::INFO, "Rewarded ad full screen content closed."), 0);
}

}  // namespace
