#pragma once

// An ads service of our own for the game's tests: loads fill at once (or never), what was shown is
// recorded, an interstitial closes at once and a rewarded ad stays on screen until the test
// watches it to the end or cuts it short.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/ads/IAdsClient.h"

namespace fakeads {

// What the service was asked to show, in order: "interstitial", "rewarded".
struct AdLog {
    std::vector<std::string> Shown;
    // The rewarded ad on screen now: its reward and its listener.
    std::function<void(const Reward&)> PendingReward;
    FullScreenAdListener PendingListener;
    // Loads fill; false: every load answers "No fill".
    bool Fill = true;

    [[nodiscard]] int Count(const std::string& kind) const {
        int count = 0;
        for (const std::string& shown : Shown) {
            count += shown == kind ? 1 : 0;
        }
        return count;
    }
    [[nodiscard]] bool RewardedShowing() const {
        return PendingReward || PendingListener.OnAdFullScreenContentClosed;
    }
    // The rewarded ad on screen ends, watched to the end (the reward is earned) or closed early.
    // The game hears of it in its next frames.
    void FinishRewarded(bool watched) {
        if (watched && PendingReward) {
            PendingReward(Reward{"Reward", 10.0});
        }
        if (PendingListener.OnAdFullScreenContentClosed) {
            PendingListener.OnAdFullScreenContentClosed();
        }
        PendingReward = nullptr;
        PendingListener = {};
    }
};

class FakeAd final : public IFullScreenAd {
public:
    FakeAd(std::shared_ptr<AdLog> log, std::string kind)
        : m_Log(std::move(log)), m_Kind(std::move(kind)) {}

    [[nodiscard]] bool CanShowAd() const override { return !m_Shown; }
    [[nodiscard]] std::string GetResponseInfo() const override { return "fake " + m_Kind; }
    void SetListener(FullScreenAdListener listener) override { m_Listener = std::move(listener); }
    void Show(std::function<void(const Reward&)> onUserEarnedReward) override {
        m_Shown = true;
        m_Log->Shown.push_back(m_Kind);
        if (m_Listener.OnAdFullScreenContentOpened) {
            m_Listener.OnAdFullScreenContentOpened();
        }
        if (m_Kind == "rewarded") {
            m_Log->PendingReward = std::move(onUserEarnedReward);
            m_Log->PendingListener = m_Listener;
        } else if (m_Listener.OnAdFullScreenContentClosed) {
            // An interstitial is closed at once.
            m_Listener.OnAdFullScreenContentClosed();
        }
    }
    void Destroy() override { m_Shown = true; }

private:
    std::shared_ptr<AdLog> m_Log;
    std::string m_Kind;
    FullScreenAdListener m_Listener;
    bool m_Shown = false;
};

class FakeAdsClient final : public IAdsClient {
public:
    explicit FakeAdsClient(std::shared_ptr<AdLog> log) : m_Log(std::move(log)) {}

    void Initialize(std::function<void()> onComplete) override {
        if (onComplete) {
            onComplete();
        }
    }
    [[nodiscard]] bool IsNetworkReachable() const override { return true; }
    void LoadInterstitial(const std::string& /*id*/, const AdRequest& /*request*/,
                          AdLoadCallback done) override {
        Answer("interstitial", done);
    }
    void LoadRewarded(const std::string& /*id*/, const AdRequest& /*request*/,
                      AdLoadCallback done) override {
        Answer("rewarded", done);
    }
    void LoadAppOpen(const std::string& /*id*/, const AdRequest& /*request*/,
                     AdLoadCallback done) override {
        Answer("appopen", done);
    }
    [[nodiscard]] AdSize AdaptiveBannerSize(int width) const override { return {width, 50}; }
    [[nodiscard]] std::unique_ptr<IBannerView> CreateBanner(const std::string& /*id*/,
                                                            AdSize /*size*/,
                                                            AdPosition /*position*/) override {
        return nullptr;
    }

private:
    void Answer(const std::string& kind, const AdLoadCallback& done) {
        AdLoadResult result;
        if (m_Log->Fill) {
            result.Ad = std::make_unique<FakeAd>(m_Log, kind);
        } else {
            result.Error = AdError{3, "No fill"};
        }
        done(std::move(result));
    }

    std::shared_ptr<AdLog> m_Log;
};

}  // namespace fakeads
