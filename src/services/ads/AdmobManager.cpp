/*
 * Loads, shows and reloads four kinds of ads, one slot per kind, with the differences read from
 * the slot's AdKindInfo. Callbacks from the service do no work where they arrive: OnMain and
 * OnMainLoad post them to a queue that Update drains. A full-screen ad goes from Load through
 * OnLoadResult into its slot, then to ShowAd, and its close or failed opening loads the next. The
 * banner keeps a view that is hidden and shown as the home screen comes and goes. The client must
 * be set before Start for the first loads to happen.
 */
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

// The next index of a list of `length` ids: one on, back to 0 after the last id.
int32_t NextIndex(int32_t current, std::size_t length) {
    // Widened to 64 bits so that adding one to the largest int32_t cannot overflow. With three ids
    // the index goes 0, 1, 2, 0; an empty list gives 0.
    const int64_t next = static_cast<int64_t>(current) + 1;
    if (next < 0 || next >= static_cast<int64_t>(length)) {
        return 0;
    }
    return static_cast<int32_t>(next);
}

std::string PaidText(const char* subject, const AdValue& value) {
    return std::string(subject) + " paid " + std::to_string(value.Value) + " " +
           value.CurrencyCode + ".";
}

std::string AmountText(double amount) {
    // %g drops trailing zeros: 1.0 becomes "1" and 2.5 stays "2.5".
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%g", amount);
    return buffer.data();
}

}  // namespace

AdmobManager::AdmobManager() : m_Queue(std::make_shared<MainThreadQueue>()) {
    // Each slot needs its Info before anything else runs, because the shared routines read it
    // without a null check.
    for (AdKind kind : {AdKind::BANNER, AdKind::INTERSTITIAL, AdKind::REWARDED, AdKind::APPOPEN}) {
        SlotOf(kind).Info = &AdKindInfo::Of(kind);
    }
}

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
    // The answer is queued, so OnServiceReady runs from a later Update and not inside Initialize.
    m_Client->Initialize(OnMain<>([this] {
        engine::Log::Info("Message From Morv: Load Abmod successfully");
        OnServiceReady();
    }));
    // These two loads do not wait for the service's answer; the app open ad and the banner do,
    // through m_ServiceReady.
    LoadRewardedAd();
    LoadInterstitialAd();
}

void AdmobManager::Update() {
    // Drained first, so loads and closes that have arrived are applied before the timers and the
    // home screen are looked at.
    m_Queue->Drain();
    if (m_InterUnblockAt && RealNow() >= *m_InterUnblockAt) {
        m_InterUnblockAt.reset();
        isBlockInter = false;
    }
    // Comes before the retries: if coming home loads the banner, that load clears the banner's
    // waiting retry and it is not loaded twice in one frame.
    FollowHomeScreen();
    RunDueRetries();
}

void AdmobManager::OnDestroy() {
    // Every ad goes, so the service frees them now rather than when memory is freed.
    for (AdSlot& slot : m_Slots) {
        // The service is told to destroy the ad before the pointer is released.
        DropAd(slot);
        if (slot.View) {
            slot.View->Destroy();
            slot.View.reset();
        }
    }
}

double AdmobManager::RealNow() const {
    return GetTime().RealTime;
}

// Wraps a handler so that it runs from Update's drain. The type_identity_t keeps Args from being
// deduced from the handler, so callers spell them out, as in OnMain<const AdError&>, and can pass
// a plain lambda.
template <class... Args>
std::function<void(Args...)> AdmobManager::OnMain(
    std::function<void(std::type_identity_t<Args>...)> handler) {
    // Held weakly: a callback that outlives the manager finds no queue and is dropped, so the
    // handler's captured `this` is not used.
    std::weak_ptr<MainThreadQueue> queue = m_Queue;
    return [queue, handler = std::move(handler)](Args... args) {
        if (std::shared_ptr<MainThreadQueue> target = queue.lock()) {
            // The job captures copies of the arguments, since a referenced AdError or Reward may
            // be gone by the time the queue is drained.
            target->Post([handler, args...] { handler(args...); });
        }
    };
}

AdLoadCallback AdmobManager::OnMainLoad(std::function<void(AdLoadResult)> handler) {
    std::weak_ptr<MainThreadQueue> queue = m_Queue;
    return [queue, handler = std::move(handler)](AdLoadResult result) {
        std::shared_ptr<MainThreadQueue> target = queue.lock();
        // With no queue left nobody would take the ad, so it is destroyed here.
        if (!target) {
            if (result.Ad) {
                result.Ad->Destroy();
            }
            return;
        }
        // Jobs are copyable functions; the ad travels in a shared box.
        auto held = std::make_shared<AdLoadResult>(std::move(result));
        // The result is moved out of the box, so the job is good for one run.
        target->Post([handler, held] { handler(std::move(*held)); });
    };
}

std::optional<std::string> AdmobManager::CurrentId(AdKind kind) const {
    const AdSlot& slot = SlotOf(kind);
    // The list is read before the test-mode choice, so an empty list stops the load either way.
    if (slot.Ids.empty()) {
        engine::Log::Error(std::string("AdmobManager.") + slot.Info->ListName +
                           " is empty: the ad is not loaded.");
        return std::nullopt;
    }
    // An index outside the list falls back to the first id.
    const auto index = slot.Index >= 0 && static_cast<std::size_t>(slot.Index) < slot.Ids.size()
                           ? static_cast<std::size_t>(slot.Index)
                           : 0U;
    if (IsTestMode) {
        return std::string(slot.Info->TestId);
    }
    return slot.Ids[index];
}

std::optional<double> AdmobManager::RetryIn(AdKind kind) const {
    const AdSlot& slot = SlotOf(kind);
    if (!slot.RetryAt) {
        return std::nullopt;
    }
    // Zero when the retry is already due: due at 12.0 and asked at 12.5 gives 0, not -0.5.
    return std::max(0.0, *slot.RetryAt - RealNow());
}

// --- one path for every kind ---

void AdmobManager::Load(AdSlot& slot, bool showWhenLoaded) {
    const AdKindInfo& info = *slot.Info;
    if (!info.FullScreen()) {
        LoadBannerAd();
        return;
    }
    // Leaves before anything is changed, so a request made offline keeps the held ad.
    if (!m_Client || (info.NeedsNetwork && !m_Client->IsNetworkReachable())) {
        return;
    }
    // A load asked for now replaces a retry that was waiting.
    slot.RetryAt.reset();
    if (info.FreesAdBeforeId) {
        DropAd(slot);
    }
    const std::optional<std::string> id = CurrentId(info.Kind);
    if (!id) {
        return;
    }
    // Kinds without FreesAdBeforeId give up their ad here, once an id is known; for the
    // interstitial the slot is already empty and this does nothing.
    DropAd(slot);
    engine::Log::Info(info.LoadingLine);
    // Numbers the request so that its answer can be matched. If loads 4 and 5 are both under way,
    // the ad of 4 is destroyed on arrival and 5 fills the slot.
    const uint64_t serial = ++slot.LoadSerial;
    slot.Loading = true;
    AdSlot* target = &slot;
    (m_Client.get()->*info.Load)(
        *id, AdRequestBuild(),
        OnMainLoad([this, target, serial, showWhenLoaded](AdLoadResult result) {
            // Loading stays true here, as the newer load is still awaited.
            if (serial != target->LoadSerial) {
                if (result.Ad) {
                    result.Ad->Destroy();
                }
                return;
            }
            target->Loading = false;
            OnLoadResult(*target, std::move(result), showWhenLoaded);
        }));
}

void AdmobManager::OnLoadResult(AdSlot& slot, AdLoadResult result, bool showWhenLoaded) {
    if (!result.Ad) {
        OnLoadFailed(slot, result.Error);
        return;
    }
    // Read before the ad is moved into the next call, after which result.Ad is null.
    const std::string response = result.Ad->GetResponseInfo();
    OnLoadSucceeded(slot, response, std::move(result.Ad), showWhenLoaded);
}

void AdmobManager::OnLoadSucceeded(AdSlot& slot, const std::string& response,
                                   std::unique_ptr<IFullScreenAd> ad, bool showWhenLoaded) {
    // Both paths end here: a full-screen load brings its ad, the banner passes null because its
    // view holds the ad.
    const AdKindInfo& info = *slot.Info;
    engine::Log::Info(info.LoadedLine + response);
    if (info.ValidSeconds > 0) {
        // The limit runs from the moment the answer is handled, as now plus ValidSeconds turned
        // into ticks.
        slot.ShowableUntil = SysTime::LocalNowTicks(SysTime::CurrentClock()) +
                             info.ValidSeconds * SysTime::TICKS_PER_SECOND;
    }
    if (ad) {
        DropAd(slot);
        slot.Ad = std::move(ad);
        // Needs slot.Ad in place, since the listener is set on it.
        SubscribeFullScreen(slot);
    } else {
        slot.ViewFilled = true;
    }
    // A success ends the run of failures, so the next failure waits the short first pause again.
    slot.RetryPause = AdSlot::FIRST_RETRY_SECONDS;
    AdTrace::Report(info.TraceName, "load");
    // The flag comes from LoadAppOpenAd; by now that slot is filled and its listener set, so the
    // ad can be shown at once.
    if (showWhenLoaded) {
        ShowAppOpenAd();
    }
}

void AdmobManager::OnLoadFailed(AdSlot& slot, const AdError& error) {
    const AdKindInfo& info = *slot.Info;
    engine::Log::Error(info.LoadFailedLine + error.Describe());
    AdTrace::Report(info.TraceName, "fail");
    if (!info.FullScreen()) {
        // Lets FollowHomeScreen see that the view has nothing to show and ask for a load on the
        // next return home.
        slot.ViewFilled = false;
    }
    // Moves on before the retry is planned, so the next time an id is read it is the following one
    // in the list.
    Rotate(slot);
    if (info.RetriesFailedLoads) {
        ScheduleRetry(slot);
    }
}

// Fills the handlers that full-screen ads and the banner share; SubscribeFullScreen and
// SubscribeBanner add their own failure and load handlers to the result.
template <class Listener>
Listener AdmobManager::ShowingListener(AdSlot& slot) {
    const char* subject = slot.Info->Subject;
    AdSlot* target = &slot;
    Listener listener;
    listener.OnAdPaid = OnMain<const AdValue&>(
        [subject](const AdValue& value) { engine::Log::Info(PaidText(subject, value)); });
    listener.OnAdImpressionRecorded = OnMain<>(
        [subject] { engine::Log::Info(std::string(subject) + " recorded an impression."); });
    listener.OnAdClicked =
        OnMain<>([subject] { engine::Log::Info(std::string(subject) + " was clicked."); });
    listener.OnAdFullScreenContentOpened = OnMain<>([this, target] { OnOpened(*target); });
    listener.OnAdFullScreenContentClosed = OnMain<>([this, target] { OnClosed(*target); });
    return listener;
}

void AdmobManager::OnOpened(AdSlot& slot) {
    // For the rewarded ad the index moves here, before the close asks for the next load.
    if (slot.Info->MovesOnAtOpening) {
        Rotate(slot);
    }
    engine::Log::Info(std::string(slot.Info->Subject) + " full screen content opened.");
}

void AdmobManager::OnClosed(AdSlot& slot) {
    const AdKindInfo& info = *slot.Info;
    for (int i = 0; i < info.Listeners; ++i) {
        engine::Log::Info(info.ClosedLines[static_cast<std::size_t>(i)]);
    }
    // The banner's view stays up for its next ad.
    if (!info.FullScreen()) {
        return;
    }
    // Cleared before the steps below, so they no longer count this ad as covering the screen.
    slot.Showing = false;
    AdTrace::Report(info.TraceName, "close");
    if (info.StartsInterstitialGap) {
        StartInterBlockTimer();
    }
    // Frees the used ad and requests its replacement.
    Load(slot);
    // An ad closed away from the home screen must not bring the banner up there.
    if (info.ShowsBannerAfterClose && BannerMayShow()) {
        ShowBanner();
    }
}

void AdmobManager::OnOpenFailed(AdSlot& slot, const AdError& error) {
    const AdKindInfo& info = *slot.Info;
    const std::string line = info.OpenFailedLine + error.Describe();
    for (int i = 0; i < info.Listeners; ++i) {
        engine::Log::Error(line);
    }
    // Undoes what ShowAd set; left true, it would keep the app open ad from covering the screen
    // later.
    slot.Showing = false;
    AdTrace::Report(info.TraceName, "fail");
    if (info.StartsInterstitialGap) {
        StartInterBlockTimer();
    }
    // The index moves here because a failed opening does not pass through OnOpened.
    if (info.MovesOnAtOpening) {
        Rotate(slot);
    }
    Load(slot);
    // Nothing covers the screen after all.
    if (info.ShowsBannerAfterClose && BannerMayShow()) {
        ShowBanner();
    }
}

void AdmobManager::SubscribeFullScreen(AdSlot& slot) {
    auto listener = ShowingListener<FullScreenAdListener>(slot);
    AdSlot* target = &slot;
    listener.OnAdFullScreenContentFailed = OnMain<const AdError&>(
        [this, target](const AdError& error) { OnOpenFailed(*target, error); });
    slot.Ad->SetListener(std::move(listener));
}

void AdmobManager::SubscribeBanner(AdSlot& slot) {
    auto listener = ShowingListener<BannerListener>(slot);
    AdSlot* target = &slot;
    listener.OnBannerAdLoaded = OnMain<>([this, target] {
        target->Loading = false;
        // The view may have been destroyed while the job waited in the queue; the response text is
        // then empty.
        const std::string response = target->View ? target->View->GetResponseInfo() : std::string();
        // The null ad selects the ViewFilled branch instead of the slot's Ad.
        OnLoadSucceeded(*target, response, nullptr, false);
    });
    listener.OnBannerAdLoadFailed = OnMain<const AdError&>([this, target](const AdError& error) {
        target->Loading = false;
        OnLoadFailed(*target, error);
    });
    slot.View->SetListener(std::move(listener));
}

void AdmobManager::ShowAd(AdSlot& slot, std::function<void(const Reward&)> onReward) {
    // Callers check IsReady first, because slot.Ad is used here without a null check.
    AdTrace::Report(slot.Info->TraceName, "show");
    // Set before Show so that it already holds when the close or failed opening is handled.
    slot.Showing = true;
    slot.Ad->Show(std::move(onReward));
}

bool AdmobManager::IsReady(const AdSlot& slot) {
    return slot.Ad && slot.Ad->CanShowAd();
}

void AdmobManager::DropAd(AdSlot& slot) {
    // An empty slot is left alone, so a second call does no harm.
    if (slot.Ad) {
        slot.Ad->Destroy();
        slot.Ad.reset();
    }
}

void AdmobManager::Rotate(AdSlot& slot) {
    slot.Index = NextIndex(slot.Index, slot.Ids.size());
}

void AdmobManager::ScheduleRetry(AdSlot& slot) {
    // Uses the current pause, then doubles it for the next failure: 1, 2, 4, 8, 16, 32 and then 60
    // seconds, as 64 is over the limit.
    slot.RetryAt = RealNow() + slot.RetryPause;
    slot.RetryPause = std::min(slot.RetryPause * 2.0, AdSlot::LONGEST_RETRY_SECONDS);
}

void AdmobManager::RunDueRetries() {
    const double now = RealNow();
    for (AdSlot& slot : m_Slots) {
        if (slot.RetryAt && now >= *slot.RetryAt) {
            // Cleared before the load, so the same retry does not fire again in the next frame.
            slot.RetryAt.reset();
            // A banner nobody would see waits: coming home loads it again.
            if (!slot.Info->FullScreen() && !BannerMayShow()) {
                continue;
            }
            Load(slot);
        }
    }
}

// --- interstitial ---

void AdmobManager::ShowInterstitial() {
    if (isBlockInter) {
        return;
    }
    // Nothing is blocked on this path, so a later call can show the ad once it has arrived.
    if (!IsInterstitialReady()) {
        LoadInterstitialAd();
        return;
    }
    // Holds off further interstitials until Update clears it, a gap after this one closes or fails
    // to open.
    isBlockInter = true;
    ShowAd(SlotOf(AdKind::INTERSTITIAL), {});
}

void AdmobManager::ShowInterstitial(const std::function<void()>& callback) {
    // Checked here as well as in the plain overload, because the callback must not run when no ad
    // is shown.
    if (isBlockInter) {
        return;
    }
    if (!IsInterstitialReady()) {
        LoadInterstitialAd();
        return;
    }
    ShowInterstitial();
    if (callback) {
        // Runs right after the ad was asked to show, without waiting for it to close.
        callback();
    }
}

bool AdmobManager::IsInterstitialReady() const {
    return IsReady(SlotOf(AdKind::INTERSTITIAL));
}

void AdmobManager::DestroyInterstitial() {
    DropAd(SlotOf(AdKind::INTERSTITIAL));
}

void AdmobManager::LoadInterstitialAd() {
    Load(SlotOf(AdKind::INTERSTITIAL));
}

void AdmobManager::StartInterBlockTimer() {
    // The gap is counted from the close or failed opening, not from the showing; Update lifts the
    // block when it has passed.
    m_InterUnblockAt = RealNow() + static_cast<double>(Constant::gapTimeInter);
}

// --- rewarded ---

void AdmobManager::ShowRewardAd(std::function<void(bool)> callback) {
    // The callback is not kept when no ad is ready: this call just starts a load, and the player
    // has to ask again.
    if (!IsRewardReady()) {
        LoadRewardedAd();
        return;
    }
    // Stored before the showing, because the reward handler takes it from the member. A later
    // showing replaces one that was not used.
    CallbackFunc = std::move(callback);
    AdSlot& slot = SlotOf(AdKind::REWARDED);
    const char* trace = slot.Info->TraceName;
    ShowAd(slot, OnMain<const Reward&>([this, trace](const Reward& /*reward*/) {
               AdTrace::Report(trace, "reward");
               // Taken out first: one reward grants once, and the callback may show another ad.
               std::function<void(bool)> callbackFunc = std::move(CallbackFunc);
               // A moved-from std::function has no guaranteed content, so it is emptied
               // explicitly.
               CallbackFunc = nullptr;
               if (callbackFunc) {
                   callbackFunc(true);
               }
           }));
}

void AdmobManager::ShowRewardAd() {
    // Unlike the overload with a callback, this one does not start a load when nothing is ready.
    if (!IsRewardReady()) {
        return;
    }
    AdSlot& slot = SlotOf(AdKind::REWARDED);
    const char* trace = slot.Info->TraceName;
    ShowAd(slot, OnMain<const Reward&>([trace](const Reward& reward) {
               AdTrace::Report(trace, "reward");
               engine::Log::Info("Rewarded ad rewarded the user. Type: " + reward.Type +
                                 ", amount: " + AmountText(reward.Amount) + ".");
           }));
}

bool AdmobManager::IsRewardReady() const {
    return IsReady(SlotOf(AdKind::REWARDED));
}

void AdmobManager::LoadRewardedAd() {
    Load(SlotOf(AdKind::REWARDED));
}

// --- banner ---

void AdmobManager::CreateBannerView() {
    if (!m_Client) {
        return;
    }
    // Read before the old view is destroyed, so an empty id list leaves the present banner in
    // place.
    const std::optional<std::string> id = CurrentId(AdKind::BANNER);
    if (!id) {
        return;
    }
    engine::Log::Info("Creating banner view");
    DestroyBannerAd();
    AdSlot& slot = SlotOf(AdKind::BANNER);
    // The banner's size is worked out from the current screen width, so it is fixed when the view
    // is created.
    const AdSize size = m_Client->AdaptiveBannerSize(GetWorld().ScreenSize().x);
    slot.View = m_Client->CreateBanner(*id, size, AdPosition::TOP);
    if (slot.View) {
        SubscribeBanner(slot);
    }
}

void AdmobManager::LoadBannerAd() {
    if (!m_Client) {
        return;
    }
    AdSlot& slot = SlotOf(AdKind::BANNER);
    // The view is made on the first load and reused by later ones. The second check covers a
    // missing id or a client that returned no view.
    if (!slot.View) {
        CreateBannerView();
        if (!slot.View) {
            return;
        }
    }
    slot.RetryAt.reset();
    engine::Log::Info("Loading banner ad.");
    // Stays true until one of the two load handlers in SubscribeBanner runs or the view is
    // destroyed.
    slot.Loading = true;
    slot.View->LoadAd(AdRequestBuild());
}

void AdmobManager::ShowBanner() {
    if (IBannerView* view = SlotOf(AdKind::BANNER).View.get()) {
        view->Show();
    }
}

void AdmobManager::HideBanner() {
    if (IBannerView* view = SlotOf(AdKind::BANNER).View.get()) {
        view->Hide();
    }
}

void AdmobManager::DestroyBannerAd() {
    AdSlot& slot = SlotOf(AdKind::BANNER);
    if (slot.View) {
        engine::Log::Info("Destroying banner ad.");
        slot.View->Destroy();
        slot.View.reset();
        // Without a view no load is pending and nothing is held, so the next return home starts
        // afresh.
        slot.Loading = false;
        slot.ViewFilled = false;
    }
}

// --- app open ---

void AdmobManager::LoadAppOpenAd(bool IsShowImmediate) {
    // With IsShowImmediate the ad is shown as soon as its load succeeds.
    Load(SlotOf(AdKind::APPOPEN), IsShowImmediate);
}

bool AdmobManager::IsAppOpenAvailable() const {
    const AdSlot& slot = SlotOf(AdKind::APPOPEN);
    // Both must hold: the service still allows the ad, and its own time limit has not been
    // reached.
    return IsReady(slot) && SysTime::LocalNowTicks(SysTime::CurrentClock()) < slot.ShowableUntil;
}

void AdmobManager::ShowAppOpenAd() {
    AdSlot& slot = SlotOf(AdKind::APPOPEN);
    if (!IsReady(slot)) {
        engine::Log::Info("App open ad is not ready yet.");
        return;
    }
    engine::Log::Info("Showing app open ad.");
    ShowAd(slot, {});
    // OnClosed and OnOpenFailed bring the banner back if the home screen is then in front.
    HideBanner();
}

void AdmobManager::OnAppStateChanged(AppState state) {
    const char* name = state == AppState::FOREGROUND ? "FOREGROUND" : "BACKGROUND";
    engine::Log::Info(std::string("App State changed to : ") + name);
    const int64_t now = SysTime::LocalNowTicks(SysTime::CurrentClock());
    if (state == AppState::BACKGROUND) {
        // The first of several reports counts: that is when the player left.
        if (!m_WentAwayAt) {
            m_WentAwayAt = now;
        }
        return;
    }
    // Takes the departure time and clears it, so one absence is measured once. Without a recorded
    // departure longAway is false.
    const std::optional<int64_t> leftAt = std::exchange(m_WentAwayAt, std::nullopt);
    const bool longAway =
        leftAt && now - *leftAt > APPOPEN_MIN_AWAY_SECONDS * SysTime::TICKS_PER_SECOND;
    if (IsAppOpenAvailable()) {
        // After a short absence, or when the ad may not cover the screen, it stays loaded for a
        // later return.
        if (longAway && AppOpenMayCover()) {
            ShowAppOpenAd();
        }
        return;
    }
    const AdSlot& slot = SlotOf(AdKind::APPOPEN);
    // A load under way will fill the slot by itself, and an ad on screen loads its successor when
    // it closes.
    if (m_ServiceReady && !slot.Loading && !slot.Showing) {
        LoadAppOpenAd(false);
    }
}

// --- following the game ---

void AdmobManager::OnServiceReady() {
    // Opens the way for FollowHomeScreen and for app open loads on a return to the foreground.
    m_ServiceReady = true;
    LoadAppOpenAd(false);
}

void AdmobManager::FollowHomeScreen() {
    // Until the service is ready m_HomeInFront is not updated, so a home screen already in front
    // is still noticed as a change afterwards.
    if (!IsHomeInFront || !m_ServiceReady) {
        return;
    }
    const bool inFront = IsHomeInFront();
    // Runs every frame but acts on a change, which keeps Show, Hide and loads from repeating.
    if (inFront == m_HomeInFront) {
        return;
    }
    m_HomeInFront = inFront;
    AdSlot& slot = SlotOf(AdKind::BANNER);
    if (!inFront) {
        HideBanner();
        return;
    }
    // Loads if there is no view, or if the view is empty and no answer is awaited; a filled view
    // is just shown again.
    if (!slot.View || (!slot.ViewFilled && !slot.Loading)) {
        LoadBannerAd();
    }
    ShowBanner();
}

bool AdmobManager::BannerMayShow() const {
    // Without a home screen check the banner is not restricted.
    return !IsHomeInFront || IsHomeInFront();
}

bool AdmobManager::IsFullScreenAdShowing() const {
    return std::any_of(m_Slots.begin(), m_Slots.end(),
                       [](const AdSlot& slot) { return slot.Showing; });
}

bool AdmobManager::AppOpenMayCover() const {
    // Two full-screen ads must not overlap, and the app open ad keeps to the same screen as the
    // banner.
    return !IsFullScreenAdShowing() && BannerMayShow();
}

void AdmobManager::OnApplicationFocus(bool hasFocus) {
    m_HasFocus = hasFocus;
    FollowAppState();
}

void AdmobManager::OnApplicationPause(bool pauseStatus) {
    m_Paused = pauseStatus;
    FollowAppState();
}

void AdmobManager::FollowAppState() {
    // Focus and pause arrive separately, so the foreground needs both: focused and not paused.
    const AppState state = m_HasFocus && !m_Paused ? AppState::FOREGROUND : AppState::BACKGROUND;
    // Losing focus and then being paused gives BACKGROUND twice; the second is dropped here.
    if (state == m_AppState) {
        return;
    }
    m_AppState = state;
    OnAppStateChanged(state);
}
