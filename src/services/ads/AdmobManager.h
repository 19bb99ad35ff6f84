#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "services/ads/AdSlot.h"
#include "services/ads/IAdsClient.h"
#include "services/ads/MainThreadQueue.h"

enum class AppState { FOREGROUND, BACKGROUND };

// The game's single gateway to the ads service: it starts the service on the first frame, keeps
// one interstitial and one rewarded ad loaded, shows them when asked, and holds the banner and
// app-open logic. Every notification of the service runs on the main thread, in the frame after
// it arrived (Update drains them), whatever thread the service used.
//
// The manager keeps one slot per kind (AdSlot) and runs every kind through the same load, stale
// result, retry and notification routines; the kind's AdKindInfo says where the kinds differ.
// Unit ids come from one list per kind, with an index that moves to the next id after a failure
// (and, for rewarded ads, after every opening) and wraps to 0 after the last id. A load that fails
// is tried again after a pause of AdSlot::FIRST_RETRY_SECONDS, doubled after each further failure
// up to AdSlot::LONGEST_RETRY_SECONDS and back to the first after a success (the app-open ad is
// not tried again). After an interstitial closes or fails to open, ShowInterstitial does nothing
// for Constant::gapTimeInter seconds of real time.
//
// The banner and the app-open ad, as the game uses them:
// - The banner belongs to the home screen (IsHomeInFront): it is created and loaded the first
//   time the home screen is in front once the service is ready, shown while it stays there and
//   hidden during a level, on the result screen and wherever else the player goes; coming home
//   shows it again (and loads it again when its last load failed). A failed banner load is tried
//   again, after the usual pause, only while the home screen is in front: nobody would see the
//   banner elsewhere.
// - The first app-open ad is loaded once the service reports it is ready, never shown at once.
//   The focus and pause hooks tell OnAppStateChanged when the game goes to the background (the
//   window lost focus or the app was paused) and when it is back (both again). On the way back
//   the app-open ad opens only when all of these hold: the game was away for more than
//   APPOPEN_MIN_AWAY_SECONDS of local time; the home screen is in front, so an ad never covers a
//   level in progress or a result screen (which has just had its interstitial); no other
//   full-screen ad is up; and IsAppOpenAvailable. A return that finds no app-open ad available
//   (none loaded, its last load failed, or it is out of date) and none loading asks for one, for
//   the next return: one load per return, never a loop.
// - Showing the app-open ad hides the banner; its close or failed opening shows the banner again
//   when the home screen is still in front.
class AdmobManager : public MonoSingleton<AdmobManager> {
public:
    static constexpr const char* TEST_BANNER_ID = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* TEST_INTERSTITIAL_ID = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* TEST_REWARDED_ID = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* TEST_APPOPEN_ID = "ca-app-pub-3940256099942544/3419835294";
    // How long a loaded app-open ad may be shown, in seconds.
    static constexpr int64_t APPOPEN_VALID_SECONDS = 4 * 60 * 60;
    // A return to the foreground opens the app-open ad only after longer away than this, in
    // seconds of local time.
    static constexpr int64_t APPOPEN_MIN_AWAY_SECONDS = 30;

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
    // An interstitial, rewarded or app-open ad covers the game: shown, neither closed nor failed.
    [[nodiscard]] bool IsFullScreenAdShowing() const;
    // Logs the state; going to the background notes the local time, coming back opens the
    // app-open ad when the rules above allow it.
    void OnAppStateChanged(AppState state);
    // The state the focus and pause hooks last reported (FOREGROUND until they say otherwise).
    [[nodiscard]] AppState CurrentAppState() const { return m_AppState; }

    // The id the next load of `kind` uses (the test id in test mode); empty, with an error
    // logged, when the kind's list is empty.
    [[nodiscard]] std::optional<std::string> CurrentId(AdKind kind) const;
    // Real seconds until the pending retry of `kind` starts; empty when none is pending.
    [[nodiscard]] std::optional<double> RetryIn(AdKind kind) const;

    // --- authored ---

    bool IsTestMode = false;
    // Whether the home screen is the screen in front; wired by whoever assembles the world. Asked
    // once a frame (it must be cheap and must not allocate) and when the game comes back. Unset:
    // the banner is left as the calls above leave it and an app-open ad may open over anything.
    std::function<bool()> IsHomeInFront;

    // --- state ---

    std::function<void(bool)> CallbackFunc;
    bool isBlockInter = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The window's focus and the app's pause, folded into one foreground / background state.
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;

private:
    // The slots in the order they are walked: retries each frame, freeing at the end.
    static constexpr std::size_t SLOT_COUNT = 4;
    [[nodiscard]] static constexpr std::size_t SlotIndex(AdKind kind) {
        switch (kind) {
            case AdKind::INTERSTITIAL:
                return 0;
            case AdKind::REWARDED:
                return 1;
            case AdKind::APPOPEN:
                return 2;
            case AdKind::BANNER:
                return 3;
        }
        return 0;
    }
    [[nodiscard]] AdSlot& SlotOf(AdKind kind) { return m_Slots[SlotIndex(kind)]; }
    [[nodiscard]] const AdSlot& SlotOf(AdKind kind) const { return m_Slots[SlotIndex(kind)]; }

    // --- one path for every kind ---

    // Starts a load of the slot's kind (the banner through its view); `showWhenLoaded` shows the
    // ad as soon as it arrives (app-open loads only).
    void Load(AdSlot& slot, bool showWhenLoaded = false);
    // The result of the slot's newest load.
    void OnLoadResult(AdSlot& slot, AdLoadResult result, bool showWhenLoaded);
    // `ad` is the loaded full-screen ad; null for the banner, whose view keeps what it loaded.
    void OnLoadSucceeded(AdSlot& slot, const std::string& response,
                         std::unique_ptr<IFullScreenAd> ad, bool showWhenLoaded);
    void OnLoadFailed(AdSlot& slot, const AdError& error);
    // The listener every kind's showing reports through: paid, impression, click, opening, close.
    template <class Listener>
    [[nodiscard]] Listener ShowingListener(AdSlot& slot);
    void OnOpened(AdSlot& slot);
    void OnClosed(AdSlot& slot);
    void OnOpenFailed(AdSlot& slot, const AdError& error);
    void SubscribeFullScreen(AdSlot& slot);
    void SubscribeBanner(AdSlot& slot);
    // Reports the showing and asks the service to show the slot's ad, which must be ready.
    static void ShowAd(AdSlot& slot, std::function<void(const Reward&)> onReward);
    [[nodiscard]] static bool IsReady(const AdSlot& slot);
    static void DropAd(AdSlot& slot);
    static void Rotate(AdSlot& slot);
    void ScheduleRetry(AdSlot& slot);
    void RunDueRetries();

    // --- the banner and the app-open ad ---

    // The service said it is ready: the first app-open ad is asked for.
    void OnServiceReady();
    // Shows or hides the banner as the home screen comes to the front or leaves it.
    void FollowHomeScreen();
    // The banner may be on screen now: the home screen is in front, or nothing says where it is.
    [[nodiscard]] bool BannerMayShow() const;
    // Nothing forbids an app-open ad over what is on screen now.
    [[nodiscard]] bool AppOpenMayCover() const;
    void FollowAppState();

    void StartInterBlockTimer();
    [[nodiscard]] double RealNow() const;
    // Wraps `handler` so that it runs on the main thread when the queue is next drained.
    template <class... Args>
    [[nodiscard]] std::function<void(Args...)> OnMain(
        std::function<void(std::type_identity_t<Args>...)> handler);
    [[nodiscard]] AdLoadCallback OnMainLoad(std::function<void(AdLoadResult)> handler);

    std::unique_ptr<IAdsClient> m_Client;
    std::shared_ptr<MainThreadQueue> m_Queue;
    std::array<AdSlot, SLOT_COUNT> m_Slots;
    std::optional<double> m_InterUnblockAt;  // world real time
    bool m_ServiceReady = false;
    // What FollowHomeScreen last saw.
    bool m_HomeInFront = false;
    bool m_HasFocus = true;
    bool m_Paused = false;
    AppState m_AppState = AppState::FOREGROUND;
    // Local time in SysTime ticks at which the game last went to the background; empty while
    // in the foreground.
    std::optional<int64_t> m_WentAwayAt;

public:
    // --- the slots' fields by the names the game and its data use ---
    // Each is the slot's own field, not a copy (the authored lists are filled through them);
    // declared after the slots they refer to.

    std::vector<std::string>& ListBannerId = SlotOf(AdKind::BANNER).Ids;
    std::vector<std::string>& ListInterId = SlotOf(AdKind::INTERSTITIAL).Ids;
    std::vector<std::string>& ListRewardId = SlotOf(AdKind::REWARDED).Ids;
    std::vector<std::string>& ListAppOpenId = SlotOf(AdKind::APPOPEN).Ids;
    int32_t& CountBannerId = SlotOf(AdKind::BANNER).Index;
    int32_t& CountInterId = SlotOf(AdKind::INTERSTITIAL).Index;
    int32_t& CountRewardId = SlotOf(AdKind::REWARDED).Index;
    int32_t& CountAppOpenId = SlotOf(AdKind::APPOPEN).Index;
    std::unique_ptr<IBannerView>& _bannerView = SlotOf(AdKind::BANNER).View;
    std::unique_ptr<IFullScreenAd>& interstitial = SlotOf(AdKind::INTERSTITIAL).Ad;
    std::unique_ptr<IFullScreenAd>& rewardedAd = SlotOf(AdKind::REWARDED).Ad;
    std::unique_ptr<IFullScreenAd>& appOpenAd = SlotOf(AdKind::APPOPEN).Ad;
    // Local time in SysTime ticks until which the loaded app-open ad may be shown.
    int64_t& _expireTimeAppOpen = SlotOf(AdKind::APPOPEN).ShowableUntil;
};
