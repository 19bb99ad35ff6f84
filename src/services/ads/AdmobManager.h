#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "services/ads/IAdsClient.h"
#include "services/ads/MainThreadQueue.h"

enum class AppState { FOREGROUND, BACKGROUND };

// The game's single gateway to the ads service: it starts the service on the first frame, keeps
// one interstitial and one rewarded ad loaded, shows them when asked, and holds the banner and
// app-open logic. Every notification of the service runs on the main thread, in the frame after
// it arrived (Update drains them), whatever thread the service used.
//
// Unit ids come from one list per kind, with an index that moves to the next id after a failure
// (and, for rewarded ads, after every opening) and wraps to 0 after the last id. A load that fails
// is tried again after a pause of 1 s, doubled after each further failure up to 60 s and back to
// 1 s after a success. After an interstitial closes or fails to open, ShowInterstitial does
// nothing for Constant::gapTimeInter seconds of real time.
class AdmobManager : public MonoSingleton<AdmobManager> {
public:
    static constexpr const char* TEST_BANNER_ID = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* TEST_INTERSTITIAL_ID = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* TEST_REWARDED_ID = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* TEST_APPOPEN_ID = "ca-app-pub-3940256099942544/3419835294";
    // How long a loaded app-open ad may be shown, in seconds.
    static constexpr int64_t APPOPEN_VALID_SECONDS = 4 * 60 * 60;
    // Pause before the first retry of a failed load and the longest pause, in real seconds.
    static constexpr double FIRST_RETRY_SECONDS = 1.0;
    static constexpr double LONGEST_RETRY_SECONDS = 60.0;

    AdmobManager();
    ~AdmobManager() override;

    // The service client; set it before the first frame (the manager starts the service then).
    // Without one the manager logs an error on the first frame and every request does nothing.
    void SetClient(std::unique_ptr<IAdsClient> client);
    [[nodiscard]] IAdsClient* GetClient() const { return m_Client.get(); }

    // --- what the game calls ---

    // Shows the loaded interstitial unless one was shown less than the gap ago; when none is
    // ready, starts loading one and shows nothing.
    void ShowInterstitial();
    // As ShowInterstitial(), then calls `callback` (when set) at once after asking to show.
    void ShowInterstitial(const std::function<void()>& callback);
    // Shows the loaded rewarded ad; `callback(true)` runs on the main thread once the player has
    // earned the reward, and never otherwise (an ad closed early calls nothing). With no ad ready
    // it starts a load and never calls the callback.
    void ShowRewardAd(std::function<void(bool)> callback);
    // Shows the loaded rewarded ad and only logs the reward; with none ready, nothing.
    void ShowRewardAd();

    // --- loading and state ---

    void LoadInterstitialAd();
    void LoadRewardedAd();
    void DestroyInterstitial();
    [[nodiscard]] bool IsInterstitialReady() const;
    [[nodiscard]] bool IsRewardReady() const;
    [[nodiscard]] static AdRequest AdRequestBuild() { return AdRequest{}; }

    void CreateBannerView();
    void LoadBannerAd();
    void ShowBanner();
    void HideBanner();
    void DestroyBannerAd();

    void LoadAppOpenAd(bool IsShowImmediate);
    [[nodiscard]] bool IsAppOpenAvailable() const;
    void ShowAppOpenAd();
    void OnAppStateChanged(AppState state);

    // The id the next load of `kind` uses (the test id in test mode); empty, with an error
    // logged, when the kind's list is empty.
    [[nodiscard]] std::optional<std::string> CurrentId(AdKind kind) const;
    // Real seconds until the pending retry of `kind` starts; empty when none is pending.
    [[nodiscard]] std::optional<double> RetryIn(AdKind kind) const;

    // --- authored ---

    bool IsTestMode = false;
    std::vector<std::string> ListBannerId;
    std::vector<std::string> ListInterId;
    std::vector<std::string> ListRewardId;
    std::vector<std::string> ListAppOpenId;

    // --- state ---

    std::unique_ptr<IBannerView> _bannerView;
    std::unique_ptr<IFullScreenAd> interstitial;
    std::unique_ptr<IFullScreenAd> rewardedAd;
    std::unique_ptr<IFullScreenAd> appOpenAd;
    std::function<void(bool)> CallbackFunc;
    bool isBlockInter = false;
    int32_t CountBannerId = 0;
    int32_t CountInterId = 0;
    int32_t CountRewardId = 0;
    int32_t CountAppOpenId = 0;
    // Local time in SysTime ticks until which the loaded app-open ad may be shown.
    int64_t _expireTimeAppOpen = 0;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A failed load waiting to be tried again.
    struct Retry {
        double PauseSeconds = FIRST_RETRY_SECONDS;
        std::optional<double> DueAt;  // world real time
    };

    void OnInterstitialLoaded(AdLoadResult result);
    void OnRewardedLoaded(AdLoadResult result);
    void OnAppOpenLoaded(AdLoadResult result, bool showImmediate);
    void SubscribeInterstitial(IFullScreenAd& ad);
    void SubscribeRewarded(IFullScreenAd& ad);
    void SubscribeAppOpen(IFullScreenAd& ad);
    void SubscribeBanner(IBannerView& banner);
    void StartInterBlockTimer();
    void ScheduleRetry(Retry& retry);
    void RunDueRetries();
    [[nodiscard]] double RealNow() const;
    // Wraps `handler` so that it runs on the main thread when the queue is next drained.
    template <class... Args>
    [[nodiscard]] std::function<void(Args...)> OnMain(
        std::function<void(std::type_identity_t<Args>...)> handler);
    [[nodiscard]] AdLoadCallback OnMainLoad(std::function<void(AdLoadResult)> handler);

    std::unique_ptr<IAdsClient> m_Client;
    std::shared_ptr<MainThreadQueue> m_Queue;
    // Only the newest load of a kind may fill its slot; results of older ones are destroyed.
    uint64_t m_InterLoadSerial = 0;
    uint64_t m_RewardLoadSerial = 0;
    uint64_t m_AppOpenLoadSerial = 0;
    Retry m_InterRetry;
    Retry m_RewardRetry;
    Retry m_BannerRetry;
    std::optional<double> m_InterUnblockAt;  // world real time
};
