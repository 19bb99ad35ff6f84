#include "services/ads/AdmobManager.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "flow/Constant.h"
#include "foundation/SysTime.h"
#include "services/ads/AdTrace.h"

namespace {

constexpr const char* kInterstitial = "interstitial";
constexpr const char* kRewarded = "rewarded";
constexpr const char* kBanner = "banner";
constexpr const char* kAppOpen = "appopen";

// The next index of a list of `length` ids: one on, back to 0 after the last id.
int32_t NextIndex(int32_t current, std::size_t length) {
    const int64_t next = static_cast<int64_t>(current) + 1;
    if (next < 0 || next >= static_cast<int64_t>(length)) {
        return 0;
    }
    return static_cast<int32_t>(next);
}

void Rotate(int32_t& count, const std::vector<std::string>& list) {
    count = NextIndex(count, list.size());
}

std::string PaidText(const char* subject, const AdValue& value) {
    return std::string(subject) + " paid " + std::to_string(value.Value) + " " +
           value.CurrencyCode + ".";
}

std::string AmountText(double amount) {
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%g", amount);
    return buffer.data();
}

struct KindLists {
    const std::vector<std::string>* List;
    int32_t Count;
    const char* TestId;
    const char* ListName;
};

}  // namespace

AdmobManager::AdmobManager() : m_Queue(std::make_shared<MainThreadQueue>()) {}

AdmobManager::~AdmobManager() = default;

void AdmobManager::SetClient(std::unique_ptr<IAdsClient> client) {
    m_Client = std::move(client);
}

void AdmobManager::Awake() {
    SingletonAwake();
}

void AdmobManager::Start() {
    if (!m_Client) {
        engine::Log::Error("AdmobManager has no ads service: no ad will be loaded or shown.");
        return;
    }
    m_Client->Initialize(
        OnMain<>([] { engine::Log::Info("Message From Morv: Load Abmod successfully"); }));
    LoadRewardedAd();
    LoadInterstitialAd();
}

void AdmobManager::Update() {
    m_Queue->Drain();
    if (m_InterUnblockAt && RealNow() >= *m_InterUnblockAt) {
        m_InterUnblockAt.reset();
        isBlockInter = false;
    }
    RunDueRetries();
}

void AdmobManager::OnDestroy() {
    DestroyInterstitial();
    // The other ads go too, so the service frees them now rather than when memory is freed.
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    if (_bannerView) {
        _bannerView->Destroy();
        _bannerView.reset();
    }
}

double AdmobManager::RealNow() const {
    return GetTime().RealTime;
}

template <class... Args>
std::function<void(Args...)> AdmobManager::OnMain(
    std::function<void(std::type_identity_t<Args>...)> handler) {
    std::weak_ptr<MainThreadQueue> queue = m_Queue;
    return [queue, handler = std::move(handler)](Args... args) {
        if (std::shared_ptr<MainThreadQueue> target = queue.lock()) {
            target->Post([handler, args...] { handler(args...); });
        }
    };
}

AdLoadCallback AdmobManager::OnMainLoad(std::function<void(AdLoadResult)> handler) {
    std::weak_ptr<MainThreadQueue> queue = m_Queue;
    return [queue, handler = std::move(handler)](AdLoadResult result) {
        std::shared_ptr<MainThreadQueue> target = queue.lock();
        if (!target) {
            if (result.Ad) {
                result.Ad->Destroy();
            }
            return;
        }
        // Jobs are copyable functions; the ad travels in a shared box.
        auto held = std::make_shared<AdLoadResult>(std::move(result));
        target->Post([handler, held] { handler(std::move(*held)); });
    };
}

std::optional<std::string> AdmobManager::CurrentId(AdKind kind) const {
    KindLists lists{};
    switch (kind) {
        case AdKind::BANNER:
            lists = {&ListBannerId, CountBannerId, TEST_BANNER_ID, "ListBannerId"};
            break;
        case AdKind::INTERSTITIAL:
            lists = {&ListInterId, CountInterId, TEST_INTERSTITIAL_ID, "ListInterId"};
            break;
        case AdKind::REWARDED:
            lists = {&ListRewardId, CountRewardId, TEST_REWARDED_ID, "ListRewardId"};
            break;
        case AdKind::APPOPEN:
            lists = {&ListAppOpenId, CountAppOpenId, TEST_APPOPEN_ID, "ListAppOpenId"};
            break;
    }
    // The list is read before the test-mode choice, so an empty list stops the load either way.
    if (lists.List->empty()) {
        engine::Log::Error(std::string("AdmobManager.") + lists.ListName +
                           " is empty: the ad is not loaded.");
        return std::nullopt;
    }
    const auto index =
        lists.Count >= 0 && static_cast<std::size_t>(lists.Count) < lists.List->size()
            ? static_cast<std::size_t>(lists.Count)
            : 0U;
    if (IsTestMode) {
        return std::string(lists.TestId);
    }
    return (*lists.List)[index];
}

std::optional<double> AdmobManager::RetryIn(AdKind kind) const {
    const Retry* retry = nullptr;
    switch (kind) {
        case AdKind::INTERSTITIAL:
            retry = &m_InterRetry;
            break;
        case AdKind::REWARDED:
            retry = &m_RewardRetry;
            break;
        case AdKind::BANNER:
            retry = &m_BannerRetry;
            break;
        case AdKind::APPOPEN:
            return std::nullopt;
    }
    if (!retry->DueAt) {
        return std::nullopt;
    }
    return std::max(0.0, *retry->DueAt - RealNow());
}

void AdmobManager::ScheduleRetry(Retry& retry) {
    retry.DueAt = RealNow() + retry.PauseSeconds;
    retry.PauseSeconds = std::min(retry.PauseSeconds * 2.0, LONGEST_RETRY_SECONDS);
}

void AdmobManager::RunDueRetries() {
    const double now = RealNow();
    if (m_InterRetry.DueAt && now >= *m_InterRetry.DueAt) {
        m_InterRetry.DueAt.reset();
        LoadInterstitialAd();
    }
    if (m_RewardRetry.DueAt && now >= *m_RewardRetry.DueAt) {
        m_RewardRetry.DueAt.reset();
        LoadRewardedAd();
    }
    if (m_BannerRetry.DueAt && now >= *m_BannerRetry.DueAt) {
        m_BannerRetry.DueAt.reset();
        LoadBannerAd();
    }
}

// --- interstitial ---

void AdmobManager::ShowInterstitial() {
    if (isBlockInter) {
        return;
    }
    if (!IsInterstitialReady()) {
        LoadInterstitialAd();
        return;
    }
    isBlockInter = true;
    AdTrace::Report(kInterstitial, "show");
    interstitial->Show({});
}

void AdmobManager::ShowInterstitial(const std::function<void()>& callback) {
    if (isBlockInter) {
        return;
    }
    if (!IsInterstitialReady()) {
        LoadInterstitialAd();
        return;
    }
    ShowInterstitial();
    if (callback) {
        callback();
    }
}

bool AdmobManager::IsInterstitialReady() const {
    return interstitial && interstitial->CanShowAd();
}

void AdmobManager::DestroyInterstitial() {
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
}

void AdmobManager::LoadInterstitialAd() {
    if (!m_Client || !m_Client->IsNetworkReachable()) {
        return;
    }
    // A load asked for now replaces a retry that was waiting.
    m_InterRetry.DueAt.reset();
    DestroyInterstitial();
    const std::optional<std::string> id = CurrentId(AdKind::INTERSTITIAL);
    if (!id) {
        return;
    }
    engine::Log::Info("Loading the interstitial ad.");
    const uint64_t serial = ++m_InterLoadSerial;
    m_Client->LoadInterstitial(*id, AdRequestBuild(),
                               OnMainLoad([this, serial](AdLoadResult result) {
                                   if (serial != m_InterLoadSerial) {
                                       if (result.Ad) {
                                           result.Ad->Destroy();
                                       }
                                       return;
                                   }
                                   OnInterstitialLoaded(std::move(result));
                               }));
}

void AdmobManager::OnInterstitialLoaded(AdLoadResult result) {
    if (!result.Ad) {
        engine::Log::Error("interstitial ad failed to load an ad with error : " +
                           result.Error.Describe());
        AdTrace::Report(kInterstitial, "fail");
        Rotate(CountInterId, ListInterId);
        ScheduleRetry(m_InterRetry);
        return;
    }
    engine::Log::Info("Interstitial ad loaded with response : " + result.Ad->GetResponseInfo());
    DestroyInterstitial();
    interstitial = std::move(result.Ad);
    m_InterRetry.PauseSeconds = FIRST_RETRY_SECONDS;
    SubscribeInterstitial(*interstitial);
    AdTrace::Report(kInterstitial, "load");
}

void AdmobManager::SubscribeInterstitial(IFullScreenAd& ad) {
    FullScreenAdListener listener;
    listener.OnAdPaid = OnMain<const AdValue&>(
        [](const AdValue& value) { engine::Log::Info(PaidText("Interstitial ad", value)); });
    listener.OnAdImpressionRecorded =
        OnMain<>([] { engine::Log::Info("Interstitial ad recorded an impression."); });
    listener.OnAdClicked = OnMain<>([] { engine::Log::Info("Interstitial ad was clicked."); });
    listener.OnAdFullScreenContentOpened =
        OnMain<>([] { engine::Log::Info("Interstitial ad full screen content opened."); });
    listener.OnAdFullScreenContentClosed = OnMain<>([this] {
        engine::Log::Info("Interstitial Ad full screen content closed.");
        AdTrace::Report(kInterstitial, "close");
        StartInterBlockTimer();
        LoadInterstitialAd();
    });
    listener.OnAdFullScreenContentFailed = OnMain<const AdError&>([this](const AdError& error) {
        engine::Log::Error("Interstitial ad failed to open full screen content with error : " +
                           error.Describe());
        AdTrace::Report(kInterstitial, "fail");
        // Counted like a close: otherwise the block set when showing would never clear.
        StartInterBlockTimer();
        LoadInterstitialAd();
    });
    ad.SetListener(std::move(listener));
}

void AdmobManager::StartInterBlockTimer() {
    m_InterUnblockAt = RealNow() + static_cast<double>(Constant::gapTimeInter);
}

// --- rewarded ---

void AdmobManager::ShowRewardAd(std::function<void(bool)> callback) {
    if (!IsRewardReady()) {
        LoadRewardedAd();
        return;
    }
    CallbackFunc = std::move(callback);
    AdTrace::Report(kRewarded, "show");
    rewardedAd->Show(OnMain<const Reward&>([this](const Reward& /*reward*/) {
        AdTrace::Report(kRewarded, "reward");
        // Taken out first: one reward grants once, and the callback may show another ad.
        std::function<void(bool)> callbackFunc = std::move(CallbackFunc);
        CallbackFunc = nullptr;
        if (callbackFunc) {
            callbackFunc(true);
        }
    }));
}

void AdmobManager::ShowRewardAd() {
    if (!IsRewardReady()) {
        return;
    }
    AdTrace::Report(kRewarded, "show");
    rewardedAd->Show(OnMain<const Reward&>([](const Reward& reward) {
        AdTrace::Report(kRewarded, "reward");
        engine::Log::Info("Rewarded ad rewarded the user. Type: " + reward.Type +
                          ", amount: " + AmountText(reward.Amount) + ".");
    }));
}

bool AdmobManager::IsRewardReady() const {
    return rewardedAd && rewardedAd->CanShowAd();
}

void AdmobManager::LoadRewardedAd() {
    if (!m_Client || !m_Client->IsNetworkReachable()) {
        return;
    }
    m_RewardRetry.DueAt.reset();
    const std::optional<std::string> id = CurrentId(AdKind::REWARDED);
    if (!id) {
        return;
    }
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    engine::Log::Info("Loading the rewarded ad.");
    const uint64_t serial = ++m_RewardLoadSerial;
    m_Client->LoadRewarded(*id, AdRequestBuild(), OnMainLoad([this, serial](AdLoadResult result) {
        if (serial != m_RewardLoadSerial) {
            if (result.Ad) {
                result.Ad->Destroy();
            }
            return;
        }
        OnRewardedLoaded(std::move(result));
    }));
}

void AdmobManager::OnRewardedLoaded(AdLoadResult result) {
    if (!result.Ad) {
        engine::Log::Error("Rewarded ad failed to load an ad with error : " +
                           result.Error.Describe());
        AdTrace::Report(kRewarded, "fail");
        Rotate(CountRewardId, ListRewardId);
        ScheduleRetry(m_RewardRetry);
        return;
    }
    engine::Log::Info("Rewarded ad loaded with response : " + result.Ad->GetResponseInfo());
    if (rewardedAd) {
        rewardedAd->Destroy();
    }
    rewardedAd = std::move(result.Ad);
    m_RewardRetry.PauseSeconds = FIRST_RETRY_SECONDS;
    SubscribeRewarded(*rewardedAd);
    AdTrace::Report(kRewarded, "load");
}

void AdmobManager::SubscribeRewarded(IFullScreenAd& ad) {
    FullScreenAdListener listener;
    listener.OnAdPaid = OnMain<const AdValue&>(
        [](const AdValue& value) { engine::Log::Info(PaidText("Rewarded ad", value)); });
    listener.OnAdImpressionRecorded =
        OnMain<>([] { engine::Log::Info("Rewarded ad recorded an impression."); });
    listener.OnAdClicked = OnMain<>([] { engine::Log::Info("Rewarded ad was clicked."); });
    listener.OnAdFullScreenContentOpened = OnMain<>([this] {
        Rotate(CountRewardId, ListRewardId);
        engine::Log::Info("Rewarded ad full screen content opened.");
    });
    listener.OnAdFullScreenContentClosed = OnMain<>([this] {
        engine::Log::Info("Rewarded ad full screen content closed.");
        engine::Log::Info("Rewarded Ad full screen content closed.");
        AdTrace::Report(kRewarded, "close");
        LoadRewardedAd();
    });
    listener.OnAdFullScreenContentFailed = OnMain<const AdError&>([this](const AdError& error) {
        const std::string line =
            "Rewarded ad failed to open full screen content with error : " + error.Describe();
        engine::Log::Error(line);
        engine::Log::Error(line);
        AdTrace::Report(kRewarded, "fail");
        Rotate(CountRewardId, ListRewardId);
        LoadRewardedAd();
    });
    ad.SetListener(std::move(listener));
}

// --- banner ---

void AdmobManager::CreateBannerView() {
    if (!m_Client) {
        return;
    }
    const std::optional<std::string> id = CurrentId(AdKind::BANNER);
    if (!id) {
        return;
    }
    engine::Log::Info("Creating banner view");
    DestroyBannerAd();
    const AdSize size = m_Client->AdaptiveBannerSize(GetWorld().ScreenSize().x);
    _bannerView = m_Client->CreateBanner(*id, size, AdPosition::TOP);
    if (_bannerView) {
        SubscribeBanner(*_bannerView);
    }
}

void AdmobManager::LoadBannerAd() {
    if (!m_Client) {
        return;
    }
    if (!_bannerView) {
        CreateBannerView();
        if (!_bannerView) {
            return;
        }
    }
    m_BannerRetry.DueAt.reset();
    engine::Log::Info("Loading banner ad.");
    _bannerView->LoadAd(AdRequestBuild());
}

void AdmobManager::SubscribeBanner(IBannerView& banner) {
    BannerListener listener;
    listener.OnBannerAdLoaded = OnMain<>([this] {
        const std::string response = _bannerView ? _bannerView->GetResponseInfo() : std::string();
        engine::Log::Info("Banner view loaded an ad with response : " + response);
        m_BannerRetry.PauseSeconds = FIRST_RETRY_SECONDS;
        AdTrace::Report(kBanner, "load");
    });
    listener.OnBannerAdLoadFailed = OnMain<const AdError&>([this](const AdError& error) {
        engine::Log::Error("Banner view failed to load an ad with error : " + error.Describe());
        AdTrace::Report(kBanner, "fail");
        Rotate(CountBannerId, ListBannerId);
        ScheduleRetry(m_BannerRetry);
    });
    listener.OnAdPaid = OnMain<const AdValue&>(
        [](const AdValue& value) { engine::Log::Info(PaidText("Banner view", value)); });
    listener.OnAdImpressionRecorded =
        OnMain<>([] { engine::Log::Info("Banner view recorded an impression."); });
    listener.OnAdClicked = OnMain<>([] { engine::Log::Info("Banner view was clicked."); });
    listener.OnAdFullScreenContentOpened =
        OnMain<>([] { engine::Log::Info("Banner view full screen content opened."); });
    listener.OnAdFullScreenContentClosed =
        OnMain<>([] { engine::Log::Info("Banner view full screen content closed."); });
    banner.SetListener(std::move(listener));
}

void AdmobManager::ShowBanner() {
    if (_bannerView) {
        _bannerView->Show();
    }
}

void AdmobManager::HideBanner() {
    if (_bannerView) {
        _bannerView->Hide();
    }
}

void AdmobManager::DestroyBannerAd() {
    if (_bannerView) {
        engine::Log::Info("Destroying banner ad.");
        _bannerView->Destroy();
        _bannerView.reset();
    }
}

// --- app open ---

void AdmobManager::LoadAppOpenAd(bool IsShowImmediate) {
    if (!m_Client) {
        return;
    }
    const std::optional<std::string> id = CurrentId(AdKind::APPOPEN);
    if (!id) {
        return;
    }
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    engine::Log::Info("Loading the app open ad.");
    const uint64_t serial = ++m_AppOpenLoadSerial;
    m_Client->LoadAppOpen(*id, AdRequestBuild(),
                          OnMainLoad([this, serial, IsShowImmediate](AdLoadResult result) {
                              if (serial != m_AppOpenLoadSerial) {
                                  if (result.Ad) {
                                      result.Ad->Destroy();
                                  }
                                  return;
                              }
                              OnAppOpenLoaded(std::move(result), IsShowImmediate);
                          }));
}

void AdmobManager::OnAppOpenLoaded(AdLoadResult result, bool showImmediate) {
    if (!result.Ad) {
        engine::Log::Error("app open ad failed to load an ad with error : " +
                           result.Error.Describe());
        AdTrace::Report(kAppOpen, "fail");
        Rotate(CountAppOpenId, ListAppOpenId);
        return;
    }
    engine::Log::Info("App open ad loaded with response : " + result.Ad->GetResponseInfo());
    _expireTimeAppOpen = SysTime::LocalNowTicks(SysTime::CurrentClock()) +
                         APPOPEN_VALID_SECONDS * SysTime::TICKS_PER_SECOND;
    if (appOpenAd) {
        appOpenAd->Destroy();
    }
    appOpenAd = std::move(result.Ad);
    SubscribeAppOpen(*appOpenAd);
    AdTrace::Report(kAppOpen, "load");
    if (showImmediate) {
        ShowAppOpenAd();
    }
}

bool AdmobManager::IsAppOpenAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd() &&
           SysTime::LocalNowTicks(SysTime::CurrentClock()) < _expireTimeAppOpen;
}

void AdmobManager::ShowAppOpenAd() {
    if (!appOpenAd || !appOpenAd->CanShowAd()) {
        engine::Log::Info("App open ad is not ready yet.");
        return;
    }
    engine::Log::Info("Showing app open ad.");
    AdTrace::Report(kAppOpen, "show");
    appOpenAd->Show({});
    HideBanner();
}

void AdmobManager::SubscribeAppOpen(IFullScreenAd& ad) {
    FullScreenAdListener listener;
    listener.OnAdPaid = OnMain<const AdValue&>(
        [](const AdValue& value) { engine::Log::Info(PaidText("App open ad", value)); });
    listener.OnAdImpressionRecorded =
        OnMain<>([] { engine::Log::Info("App open ad recorded an impression."); });
    listener.OnAdClicked = OnMain<>([] { engine::Log::Info("App open ad was clicked."); });
    listener.OnAdFullScreenContentOpened =
        OnMain<>([] { engine::Log::Info("App open ad full screen content opened."); });
    listener.OnAdFullScreenContentClosed = OnMain<>([this] {
        engine::Log::Info("App open ad full screen content closed.");
        AdTrace::Report(kAppOpen, "close");
        LoadAppOpenAd(false);
        ShowBanner();
    });
    listener.OnAdFullScreenContentFailed = OnMain<const AdError&>([this](const AdError& error) {
        engine::Log::Error("App open ad failed to open full screen content with error : " +
                           error.Describe());
        AdTrace::Report(kAppOpen, "fail");
        LoadAppOpenAd(false);
    });
    ad.SetListener(std::move(listener));
}

void AdmobManager::OnAppStateChanged(AppState state) {
    const char* name = state == AppState::FOREGROUND ? "FOREGROUND" : "BACKGROUND";
    engine::Log::Info(std::string("App State changed to : ") + name);
    if (state == AppState::FOREGROUND && IsAppOpenAvailable()) {
        ShowAppOpenAd();
    }
}
