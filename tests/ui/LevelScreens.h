#pragma once

// The first world with a shipped level being played from a returning player's profile, an ads
// service of our own (loads fill at once; what was shown is recorded; a rewarded ad is watched
// or cut short when the test says), and taps on interface objects as a finger makes them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/RecordingAudio.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/Facade.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "meta/PlayerData.h"
#include "meta/pfb_Home.h"
#include "pieces/CreatorWellController.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"
#include "services/ads/IAdsClient.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace levelscreens {

// What the fake service was asked to show, in order: "interstitial", "rewarded".
struct AdLog {
    std::vector<std::string> Shown;
    // The rewarded ad on screen now: its reward and its listener.
    std::function<void(const Reward&)> PendingReward;
    FullScreenAdListener PendingListener;
    bool Fill = true;

    [[nodiscard]] int Count(const std::string& kind) const {
        int count = 0;
        for (const std::string& shown : Shown) {
            count += shown == kind ? 1 : 0;
        }
        return count;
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
    void Destroy() override {}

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
    void LoadInterstitial(const std::string&, const AdRequest&, AdLoadCallback done) override {
        Answer("interstitial", done);
    }
    void LoadRewarded(const std::string&, const AdRequest&, AdLoadCallback done) override {
        Answer("rewarded", done);
    }
    void LoadAppOpen(const std::string&, const AdRequest&, AdLoadCallback done) override {
        Answer("appopen", done);
    }
    [[nodiscard]] AdSize AdaptiveBannerSize(int width) const override { return {width, 50}; }
    [[nodiscard]] std::unique_ptr<IBannerView> CreateBanner(const std::string&, AdSize,
                                                            AdPosition) override {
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

// A returning player (tutorial done) with `coins` and `lives`, playing shipped level `level`.
struct Profile {
    int Coins = 1000;
    int Lives = 5;
    int Level = 1;
};

class LevelScreens {
public:
    // `adsFill` false: the ads service has nothing to show, from the start.
    explicit LevelScreens(Profile profile = {}, bool adsFill = true) {
        Ads->Fill = adsFill;
        TestWorld::Options options;
        options.SeedPreferences = [profile](engine::MemoryPreferenceStore& store) {
            store.SetInt("Coin", profile.Coins);
            store.SetInt("CurrentLife", profile.Lives);
            store.SetInt("CurrentLevel", profile.Level);
            store.SetInt("DoTut01", 1);
            // A fresh half-hour wait for the next life, so no life arrives during a test.
            store.SetInt("LTSR", 1800);
        };
        m_World = std::make_unique<TestWorld>(options);
        // Our service replaces the world's before the ads manager starts it in the first frame.
        AdManager::Instance()->SetClient(std::make_unique<FakeAdsClient>(Ads));
        m_World->Frame();
        StartLevel();
    }

    // START of the profile's level with the gameplay screen shown, as the home screen does it.
    void StartLevel() {
        Manager().SetGAME_STATE(::GAME_STATE::START);
        Screens().pfb_Home->ActiveNormalPopup(false);
        Screens().pfb_GamePlay->ActiveNormalPopup(true);
        m_World->Frame();
    }

    [[nodiscard]] TestWorld& World() { return *m_World; }
    [[nodiscard]] GameManager& Manager() { return *m_World->LevelManager(); }
    [[nodiscard]] PlayerData& Player() { return *m_World->Root()->PlayerData; }
    [[nodiscard]] UIManager& Screens() { return *UIManager::Existing(); }
    [[nodiscard]] pfb_GamePlay& GamePlay() { return *Screens().pfb_GamePlay; }
    [[nodiscard]] pfb_Result& Result() { return *Screens().pfb_Result; }
    [[nodiscard]] CreatorWellController& Well() {
        return *Manager().MapManager->CreatorWellController;
    }

    // The screens shown now, in creation order.
    [[nodiscard]] std::vector<UIBehavior*> Shown() {
        std::vector<UIBehavior*> shown;
        for (UIBehavior* screen : Screens().listPopup) {
            if (screen->IsShown()) {
                shown.push_back(screen);
            }
        }
        return shown;
    }

    // A finger down and up on the centre of the object, one frame each.
    void Tap(const engine::Component& component) {
        engine::ui::LayoutGroup::ApplyAll(m_World->World());
        const glm::vec2 at =
            engine::ui::RectTransform::PlacementOf(component.GetGameObject()).Screen.Center();
        m_World->World().GetInput().Push({engine::PointerPhase::DOWN, at, 0});
        m_World->Frame();
        m_World->World().GetInput().Push({engine::PointerPhase::UP, at, 0});
        m_World->Frame();
    }

    // The rewarded ad on screen ends: watched to the end (the reward is earned) or closed early.
    void FinishRewardedAd(bool watched) {
        ASSERT_TRUE(Ads->PendingReward || Ads->PendingListener.OnAdFullScreenContentClosed)
            << "no rewarded ad is showing";
        if (watched && Ads->PendingReward) {
            Ads->PendingReward(Reward{"Reward", 10.0});
        }
        if (Ads->PendingListener.OnAdFullScreenContentClosed) {
            Ads->PendingListener.OnAdFullScreenContentClosed();
        }
        Ads->PendingReward = nullptr;
        Ads->PendingListener = {};
        // The service's notifications reach the game in the next frames.
        m_World->Advance(0.1f);
    }

    [[nodiscard]] int SoundCount(const std::string& clip) {
        int count = 0;
        for (const auto& played :
             dynamic_cast<engine::RecordingAudio&>(m_World->World().GetAudio()).Effects()) {
            count += played.Clip == clip ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<AdLog> Ads = std::make_shared<AdLog>();

private:
    std::unique_ptr<TestWorld> m_World;
};

}  // namespace levelscreens
