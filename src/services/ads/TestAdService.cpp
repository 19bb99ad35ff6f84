/*
 * Plays the part of a mobile ad network inside the game, with the successes and failures the
 * chosen mode asks for. A full-screen load calls back with an ad or an error before it returns;
 * the ad later opens an overlay copied from a template. A banner makes its strip when it loads and
 * then switches it on and off. Ads and banners keep their callbacks in shared state that the
 * screen objects reach only through weak pointers, so either side may go first.
 */
#include "services/ads/TestAdService.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "services/ads/TestAdOverlay.h"
#include "services/ads/TestBannerStrip.h"

namespace {

TestAdMode& ProcessMode() {
    static TestAdMode mode = TestAdMode::OK;
    return mode;
}

const char* KindTitle(AdKind kind) {
    switch (kind) {
        case AdKind::BANNER:
            return "TEST BANNER";
        case AdKind::INTERSTITIAL:
            return "TEST INTERSTITIAL";
        case AdKind::REWARDED:
            return "TEST REWARDED AD";
        case AdKind::APPOPEN:
            return "TEST APP OPEN AD";
    }
    return "TEST AD";
}

// Error codes as the mobile ads service numbers them.
constexpr int kInternalError = 0;
constexpr int kNetworkError = 2;
constexpr int kNoFill = 3;

AdError OfflineError() {
    return {kNetworkError, "Network error: the device is offline."};
}
AdError NoFillError() {
    return {kNoFill, "No fill."};
}

// What the ad and its overlay share; the overlay keeps only a weak reference, so an ad destroyed
// while shown simply stops reporting.
struct AdState {
    FullScreenAdListener Listener;
    // Stored by Show, so it is empty until then; it stays empty if the caller passes no callback.
    std::function<void(const Reward&)> OnReward;
    // Tested before the overlay's reward and close are passed on. Destroy only sets this flag, so
    // an overlay already open stays on screen until it is closed.
    bool Destroyed = false;
};

// An ad that can be shown once. Show copies the overlay template into the world and gives the
// overlay two lambdas that lead back to the listener. Show returns nothing, so its failures reach
// the game through Fail.
class TestFullScreenAd final : public IFullScreenAd {
public:
    TestFullScreenAd(engine::World& world, AdKind kind, std::string adUnitId, bool failOpen)
        : m_World(&world),
          m_Kind(kind),
          m_AdUnitId(std::move(adUnitId)),
          m_FailOpen(failOpen),
          m_State(std::make_shared<AdState>()) {}

    [[nodiscard]] bool CanShowAd() const override { return !m_Shown && !m_State->Destroyed; }

    [[nodiscard]] std::string GetResponseInfo() const override {
        return std::string("TestAdService: ") + KindTitle(m_Kind) + " for " + m_AdUnitId;
    }

    void SetListener(FullScreenAdListener listener) override {
        m_State->Listener = std::move(listener);
    }

    void Show(std::function<void(const Reward&)> onUserEarnedReward) override {
        if (m_State->Destroyed) {
            return;
        }
        if (m_Shown) {
            Fail({kInternalError, "The ad has already been shown."});
            return;
        }
        // Set before the steps that can fail, so an ad that failed to open is used up too:
        // CanShowAd turns false and a second Show reports it as already shown.
        m_Shown = true;
        m_State->OnReward = std::move(onUserEarnedReward);
        if (m_FailOpen) {
            Fail({kInternalError, "The test ad service was told to fail every opening."});
            return;
        }
        const engine::Prefab* overlayTemplate =
            m_World->GetResources().FindPrefab(TestAdService::OVERLAY_TEMPLATE);
        if (overlayTemplate == nullptr) {
            Fail({kInternalError, std::string("No template named ") +
                                      TestAdService::OVERLAY_TEMPLATE + " to show the ad with."});
            return;
        }
        engine::GameObject& object = m_World->Instantiate(*overlayTemplate);
        auto* overlay = object.GetComponent<TestAdOverlay>();
        if (overlay == nullptr) {
            // The copy is already in the world at this point and has to be taken out again, or it
            // would stay there with nothing to close it.
            m_World->Destroy(object);
            Fail({kInternalError, std::string("The template ") + TestAdService::OVERLAY_TEMPLATE +
                                      " has no TestAdOverlay."});
            return;
        }
        std::weak_ptr<AdState> state = m_State;
        const bool rewarded = m_Kind == AdKind::REWARDED;
        overlay->Begin(
            KindTitle(m_Kind), TestAdService::COUNTDOWN_SECONDS, rewarded,
            [state, rewarded] {
                // The local shared pointer keeps the state alive during the call, so the callback
                // may delete the ad.
                std::shared_ptr<AdState> live = state.lock();
                // Interstitial and app open ads run the same countdown, but their reward callback
                // is not called even if one was given to Show.
                if (rewarded && live && !live->Destroyed && live->OnReward) {
                    live->OnReward(
                        Reward{TestAdService::REWARD_TYPE, TestAdService::REWARD_AMOUNT});
                }
            },
            [state] {
                std::shared_ptr<AdState> live = state.lock();
                if (live && !live->Destroyed && live->Listener.OnAdFullScreenContentClosed) {
                    live->Listener.OnAdFullScreenContentClosed();
                }
            });
        // The opening and then the impression are reported before Show returns; the reward and the
        // closing come later, from the overlay.
        if (m_State->Listener.OnAdFullScreenContentOpened) {
            m_State->Listener.OnAdFullScreenContentOpened();
        }
        if (m_State->Listener.OnAdImpressionRecorded) {
            m_State->Listener.OnAdImpressionRecorded();
        }
    }

    void Destroy() override { m_State->Destroyed = true; }

private:
    void Fail(const AdError& error) const {
        if (m_State->Listener.OnAdFullScreenContentFailed) {
            m_State->Listener.OnAdFullScreenContentFailed(error);
        }
    }

    engine::World* m_World;
    AdKind m_Kind;
    std::string m_AdUnitId;
    bool m_FailOpen;
    bool m_Shown = false;
    std::shared_ptr<AdState> m_State;
};

// A strip across the top of the screen (a copy of BANNER_TEMPLATE), drawn while the banner holds
// an ad and is not hidden. Like the real service's banner it appears on its own once loaded,
// until the game hides it.
class TestBannerView final : public IBannerView {
public:
    TestBannerView(engine::World& world, std::string adUnitId, TestAdMode mode)
        : m_World(&world),
          m_AdUnitId(std::move(adUnitId)),
          m_Mode(mode),
          m_Listener(std::make_shared<BannerListener>()) {}
    ~TestBannerView() override { RemoveStrip(); }
    // Not copyable, since two views would hold the same strip and the first to be destroyed would
    // remove it from under the other.
    TestBannerView(const TestBannerView&) = delete;
    TestBannerView& operator=(const TestBannerView&) = delete;

    // Replaces the contents and not the pointer: the strip's click lambda watches this very
    // object, so it finds the new listener without being set again.
    void SetListener(BannerListener listener) override { *m_Listener = std::move(listener); }

    void LoadAd(const AdRequest& /*request*/) override {
        if (m_Destroyed) {
            return;
        }
        // FAIL_OPEN is not tested here, so a banner loads in that mode just as in OK.
        if (m_Mode == TestAdMode::OFFLINE || m_Mode == TestAdMode::NOFILL) {
            Fail(m_Mode == TestAdMode::OFFLINE ? OfflineError() : NoFillError());
            return;
        }
        if (const std::string problem = MakeStrip(); !problem.empty()) {
            Fail({kInternalError, problem});
            return;
        }
        m_Loaded = true;
        // A reload keeps the existing strip but counts as a new ad, so the next Refresh that finds
        // it visible records another impression.
        m_Impressed = false;
        // Told before Refresh, so a listener that calls Hide from here keeps the strip from
        // appearing and its impression from being recorded.
        if (m_Listener->OnBannerAdLoaded) {
            m_Listener->OnBannerAdLoaded();
        }
        Refresh();
    }

    // Before a load this only sets the flag; the strip appears when a load succeeds.
    void Show() override {
        m_Shown = true;
        Refresh();
    }
    void Hide() override {
        m_Shown = false;
        Refresh();
    }
    void Destroy() override {
        // Final for this view: later loads return at once without telling the listener, and
        // Refresh no longer finds a strip to show.
        m_Destroyed = true;
        RemoveStrip();
    }

    [[nodiscard]] std::string GetResponseInfo() const override {
        return m_Loaded ? "TestAdService: TEST BANNER for " + m_AdUnitId : std::string();
    }

private:
    // Makes the strip, hidden, once; the reason when it cannot be made.
    std::string MakeStrip() {
        if (m_Strip) {
            return {};
        }
        const engine::Prefab* stripTemplate =
            m_World->GetResources().FindPrefab(TestAdService::BANNER_TEMPLATE);
        if (stripTemplate == nullptr) {
            return std::string("No template named ") + TestAdService::BANNER_TEMPLATE +
                   " to draw the banner with.";
        }
        engine::GameObject& object = m_World->Instantiate(*stripTemplate);
        auto* strip = object.GetComponent<TestBannerStrip>();
        if (strip == nullptr) {
            m_World->Destroy(object);
            return std::string("The template ") + TestAdService::BANNER_TEMPLATE +
                   " has no TestBannerStrip.";
        }
        object.SetActive(false);
        std::weak_ptr<BannerListener> listener = m_Listener;
        strip->OnClicked = [listener] {
            std::shared_ptr<BannerListener> live = listener.lock();
            if (live && live->OnAdClicked) {
                live->OnAdClicked();
            }
        };
        m_Strip = strip;
        return {};
    }

    // Brings the strip in line with the flags. It runs after each successful load, Show and Hide;
    // a repeated call records nothing more, because m_Impressed lets one impression through per
    // load.
    void Refresh() {
        TestBannerStrip* strip = m_Strip.Get();
        const bool visible = m_Loaded && m_Shown && !m_Destroyed;
        if (strip == nullptr) {
            return;
        }
        strip->GetGameObject().SetActive(visible);
        if (visible && !m_Impressed) {
            // Set before the listener is told, so a listener that calls Show from there does not
            // record the same impression twice.
            m_Impressed = true;
            if (m_Listener->OnAdImpressionRecorded) {
                m_Listener->OnAdImpressionRecorded();
            }
        }
    }

    // Does nothing when there is no strip, so the destructor can run it again after Destroy.
    void RemoveStrip() {
        if (TestBannerStrip* strip = m_Strip.Get()) {
            m_World->Destroy(strip->GetGameObject());
        }
        m_Strip.Reset();
    }

    void Fail(const AdError& error) const {
        if (m_Listener->OnBannerAdLoadFailed) {
            m_Listener->OnBannerAdLoadFailed(error);
        }
    }

    engine::World* m_World;
    std::string m_AdUnitId;
    // Copied from the service when the banner is created; a later SetServiceMode does not change
    // this banner.
    TestAdMode m_Mode;
    // Shared with the strip's click, which may come after the view is gone.
    std::shared_ptr<BannerListener> m_Listener;
    engine::Weak<TestBannerStrip> m_Strip;
    bool m_Loaded = false;
    // Shown unless hidden, as the real service's banner.
    bool m_Shown = true;
    bool m_Destroyed = false;
    // The impression of the ad now loaded was reported.
    bool m_Impressed = false;
};

}  // namespace

// The match is exact and case-sensitive: "OK" and "fail_open" both give nullopt. TestAdModeName is
// the reverse, so a new mode needs an entry in both.
std::optional<TestAdMode> ParseTestAdMode(std::string_view text) {
    if (text == "ok") {
        return TestAdMode::OK;
    }
    if (text == "nofill") {
        return TestAdMode::NOFILL;
    }
    if (text == "offline") {
        return TestAdMode::OFFLINE;
    }
    if (text == "fail-open") {
        return TestAdMode::FAIL_OPEN;
    }
    return std::nullopt;
}

std::string_view TestAdModeName(TestAdMode mode) {
    switch (mode) {
        case TestAdMode::OK:
            return "ok";
        case TestAdMode::NOFILL:
            return "nofill";
        case TestAdMode::OFFLINE:
            return "offline";
        case TestAdMode::FAIL_OPEN:
            return "fail-open";
    }
    return "ok";
}

void TestAdService::SetMode(TestAdMode mode) {
    ProcessMode() = mode;
}

TestAdMode TestAdService::Mode() {
    return ProcessMode();
}

// The process mode is read once, here; afterwards only SetServiceMode changes this service's mode.
TestAdService::TestAdService(engine::World& world) : m_World(&world), m_Mode(ProcessMode()) {}

TestAdService::~TestAdService() = default;

// Completes before returning and in every mode, OFFLINE included, so being offline shows up in
// IsNetworkReachable and in the loads, not here.
void TestAdService::Initialize(std::function<void()> onComplete) {
    engine::Log::Info("Test ad service started in mode " + std::string(TestAdModeName(m_Mode)));
    if (onComplete) {
        onComplete();
    }
}

bool TestAdService::IsNetworkReachable() const {
    return m_Mode != TestAdMode::OFFLINE;
}

void TestAdService::Load(AdKind kind, const std::string& adUnitId,
                         const AdLoadCallback& done) const {
    // With no callback there would be nobody to take ownership of the ad, so none is made.
    if (!done) {
        return;
    }
    AdLoadResult result;
    if (m_Mode == TestAdMode::OFFLINE) {
        result.Error = OfflineError();
    } else if (m_Mode == TestAdMode::NOFILL) {
        result.Error = NoFillError();
    } else {
        // FAIL_OPEN travels with the ad as a flag: the load succeeds, and the failure comes when
        // Show is called.
        result.Ad = std::make_unique<TestFullScreenAd>(*m_World, kind, adUnitId,
                                                       m_Mode == TestAdMode::FAIL_OPEN);
    }
    // Exactly one of Ad and Error has been filled in by now. The result is moved because it owns
    // the ad, which then belongs to the callback.
    done(std::move(result));
}

void TestAdService::LoadInterstitial(const std::string& adUnitId, const AdRequest& /*request*/,
                                     AdLoadCallback done) {
    Load(AdKind::INTERSTITIAL, adUnitId, done);
}

void TestAdService::LoadRewarded(const std::string& adUnitId, const AdRequest& /*request*/,
                                 AdLoadCallback done) {
    Load(AdKind::REWARDED, adUnitId, done);
}

void TestAdService::LoadAppOpen(const std::string& adUnitId, const AdRequest& /*request*/,
                                AdLoadCallback done) {
    Load(AdKind::APPOPEN, adUnitId, done);
}

// Integer arithmetic, then limits: width 400 gives 60, width 320 gives 48 and is raised to 50,
// width 728 gives 109 and is lowered to 90.
AdSize TestAdService::AdaptiveBannerSize(int width) const {
    // Anchored adaptive banners are about 15% of the width, between 50 and 90 tall.
    return {width, std::clamp(width * 15 / 100, 50, 90)};
}

// The requested size and position have no effect; the strip is drawn as BANNER_TEMPLATE lays it
// out.
std::unique_ptr<IBannerView> TestAdService::CreateBanner(const std::string& adUnitId,
                                                         AdSize /*size*/, AdPosition /*position*/) {
    return std::make_unique<TestBannerView>(*m_World, adUnitId, m_Mode);
}
