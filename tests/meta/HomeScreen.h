#pragma once

// The first world as a returning (or new) player opens it, on a clock the test moves: the
// profile's values are stored before loading, the local clock is fixed (UTC, no zone offset,
// unless the test asks for the C library's zone rules) and can be moved forward or back, rewarded
// ads come from a fake service the test finishes by hand, and analytics events are recorded by
// name.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "flow/PlayerData.h"
#include "foundation/SysTime.h"
#include "meta/pfb_Home.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"
#include "services/analytics/AnalyticsTrace.h"
#include "support/FakeAds.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace hometest {

// 2026-01-15 12:00:00 UTC.
inline constexpr int64_t OpeningInstant =
    SysTime::UNIX_EPOCH_TICKS + int64_t{1'768'478'400} * SysTime::TICKS_PER_SECOND;

class FixedClock final : public SysTime::Clock {
public:
    [[nodiscard]] int64_t Now() const override { return m_Now; }
    [[nodiscard]] int64_t OffsetAt(int64_t utcTicks) const override {
        return SystemZone ? SysTime::SystemClock().OffsetAt(utcTicks) : 0;
    }
    void Set(int64_t utcTicks) { m_Now = utcTicks; }

    // True: the zone's offsets come from the C library's rules (the TZ the test set), as on a
    // device; false: UTC.
    bool SystemZone = false;

private:
    int64_t m_Now = OpeningInstant;
};

// The stamp a game that quit `secondsAgo` before OpeningInstant stored (negative: in the future,
// as after the device clock was turned back).
inline std::string StampSecondsBefore(double secondsAgo) {
    return SysTime::Encode(
        OpeningInstant - static_cast<int64_t>(secondsAgo * SysTime::TICKS_PER_SECOND), 0);
}

using fakeads::AdLog;
using fakeads::FakeAdsClient;

// What the profile holds when the game opens.
struct Saved {
    int32_t Coins = 100;
    int32_t Level = 1;
    int32_t Lives = 5;
    // 1: the first lesson is done, so the home screen stays.
    int32_t DoTut01 = 1;
    int32_t LifeTotalSecondRemain = 0;
    // Seconds between the stored quit and the opening; empty: no stamp stored (a first run).
    std::optional<double> ClosedFor = 0.0;
    // A stamp stored as it is, in place of ClosedFor.
    std::optional<std::string> Stamp;
    // Seconds after OpeningInstant at which the game opens.
    double OpensLaterBy = 0.0;
    // The UTC instant, in ticks, at which the game opens, in place of OpensLaterBy.
    std::optional<int64_t> OpensAt;
    // The clock's zone follows the C library's rules (TZ), not UTC.
    bool SystemZone = false;
    int32_t SoundState = 1;
    int32_t MusicState = 1;
    int32_t HintState = 1;
    int32_t ReducedMotion = 0;
};

class HomeScreen : public IAnalyticsTraceListener {
public:
    explicit HomeScreen(Saved saved = {}) {
        TestWorld::Options options;
        options.SeedPreferences = [saved](engine::MemoryPreferenceStore& store) {
            store.SetInt("Coin", saved.Coins);
            store.SetInt("CurrentLevel", saved.Level);
            store.SetInt("CurrentLife", saved.Lives);
            store.SetInt("DoTut01", saved.DoTut01);
            store.SetInt("LTSR", saved.LifeTotalSecondRemain);
            store.SetInt("SoundState", saved.SoundState);
            store.SetInt("MusicState", saved.MusicState);
            store.SetInt("HintState", saved.HintState);
            store.SetInt("ReducedMotion", saved.ReducedMotion);
            if (saved.Stamp) {
                store.SetString("SysTime", *saved.Stamp);
            } else if (saved.ClosedFor) {
                store.SetString("SysTime", StampSecondsBefore(*saved.ClosedFor));
            }
            store.ResetWriteCount();
        };
        // Before the profile loads, so a stamp taken at loading is on the same clock.
        Clock.Set(saved.OpensAt.value_or(
            hometest::OpeningInstant +
            static_cast<int64_t>(saved.OpensLaterBy * SysTime::TICKS_PER_SECOND)));
        Clock.SystemZone = saved.SystemZone;
        options.BeforeBuild = [this](engine::World& /*world*/) { SysTime::SetClock(&Clock); };
        m_World = std::make_unique<TestWorld>(options);
        AnalyticsTrace::AddListener(this);
        if (AdmobManager* ads = AdManager::Instance()) {
            ads->SetClient(std::make_unique<FakeAdsClient>(Ads));
        }
        // The root starts and makes the screens; the home screen starts in the frame after.
        m_World->Frame();
        m_World->Frame();
    }
    ~HomeScreen() override {
        AnalyticsTrace::RemoveListener(this);
        m_World.reset();
        SysTime::SetClock(nullptr);
    }
    HomeScreen(const HomeScreen&) = delete;
    HomeScreen& operator=(const HomeScreen&) = delete;

    void OnAnalyticsEvent(std::string_view eventName) override {
        Analytics.emplace_back(eventName);
    }

    [[nodiscard]] TestWorld& World() { return *m_World; }
    [[nodiscard]] pfb_Home& Home() { return *UIManager::Existing()->pfb_Home; }
    [[nodiscard]] PlayerData& Profile() { return *m_World->Root()->PlayerData; }
    [[nodiscard]] PopupBuyMoreLife& BuyLife() { return *Home().PopupBuyMoreLife; }

    [[nodiscard]] std::string LifeText() { return Home().txtLife->GetText(); }
    [[nodiscard]] std::string CountdownText() { return Home().txtTimeLifeRemain->GetText(); }
    [[nodiscard]] bool CountdownShown() {
        return Home().txtTimeLifeRemain->GetGameObject().ActiveInHierarchy();
    }
    [[nodiscard]] static bool IsOpen(const engine::Component& popup) {
        return popup.GetGameObject().ActiveInHierarchy();
    }

    void Tap(const engine::Component& control) { m_World->Tap(control); }

    // `seconds` of time in frames of one second each: the half-hour spans of the life countdown,
    // which ticks once a second, without stepping 60 frames per tick.
    void AdvanceSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            m_World->World().Step(1.0f);
        }
    }

    // A key going down, seen in the next frame.
    void Press(const std::string& key) {
        m_World->World().GetInput().PushKey({key});
        m_World->Frame();
    }

    // The rewarded ad on screen ends, watched to the end or closed early.
    void FinishRewardedAd(bool watched) {
        ASSERT_TRUE(Ads->RewardedShowing()) << "no rewarded ad is showing";
        Ads->FinishRewarded(watched);
        // The service's notifications reach the game in the next frames.
        m_World->Advance(0.1f);
    }

    FixedClock Clock;
    std::shared_ptr<AdLog> Ads = std::make_shared<AdLog>();
    std::vector<std::string> Analytics;

private:
    std::unique_ptr<TestWorld> m_World;
};

}  // namespace hometest
