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
#include "flow/PlayerData.h"
#include "meta/pfb_Home.h"
#include "pieces/CreatorWellController.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"
#include "support/FakeAds.h"
#include "support/TestWorld.h"
#include "ui/PopupAskHome.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace levelscreens {

using fakeads::AdLog;
using fakeads::FakeAdsClient;

// A returning player (tutorial done) with `coins` and `lives`, playing shipped level `level`.
// The clocks the result screen's real-time waits are checked under: a game clock stopped or
// slowed must not hold the popups back.
struct ClockCase {
    const char* Name;
    float TimeScale;
};
inline constexpr ClockCase kClockCases[] = {
    {"normal clock", 1.0f},
    {"game clock stopped", 0.0f},
    {"game clock slowed", 0.25f},
};

struct Profile {
    int Coins = 1000;
    int Lives = 5;
    int Level = 1;
    // The stars of every level's best rating together.
    int TotalStars = 0;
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
            store.SetInt("TotalStars", profile.TotalStars);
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
        m_World->StartLevel();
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

    void Tap(const engine::Component& control) { m_World->Tap(control); }
    // A button of the bar that asks before leaving (home or flag), then yes to its question.
    void TapAndConfirm(const engine::ui::Button& button) {
        Tap(button);
        ASSERT_TRUE(GamePlay().PopupAskHome->GetGameObject().ActiveInHierarchy())
            << "the button asked nothing";
        Tap(*GamePlay().PopupAskHome->btnYes);
    }
    // The level given up for a life: the flag, then yes.
    void Surrender() { TapAndConfirm(*GamePlay().btnSurrender); }

    // The rewarded ad on screen ends: watched to the end (the reward is earned) or closed early.
    void FinishRewardedAd(bool watched) {
        ASSERT_TRUE(Ads->RewardedShowing()) << "no rewarded ad is showing";
        Ads->FinishRewarded(watched);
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
