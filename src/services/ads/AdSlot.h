#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/IAdsClient.h"

// What one kind of ad is to AdmobManager, fixed for the run: where its ids come from, how the
// service loads it, the lines it logs and the steps of its cycle that differ from kind to kind.
// Every kind goes through the same routines; these fields are all that tells the kinds apart.
struct AdKindInfo {
    // A full-screen load through the client.
    using ClientLoad = void (IAdsClient::*)(const std::string&, const AdRequest&, AdLoadCallback);

    AdKind Kind = AdKind::INTERSTITIAL;
    // The kind's name in the ad trace (see IAdTraceListener).
    const char* TraceName = "";
    // The authored list's field name, for the line that says it is empty.
    const char* ListName = "";
    // The ads service's published test id, used in test mode.
    const char* TestId = "";
    // Null for the banner, which is loaded through its view.
    ClientLoad Load = nullptr;

    // --- lines ---

    // The start of the paid, impression, click and opening lines ("Interstitial ad").
    const char* Subject = "";
    // A full-screen load starting.
    const char* LoadingLine = "";
    // Each followed by the service's response description, or by the error's.
    const char* LoadedLine = "";
    const char* LoadFailedLine = "";
    const char* OpenFailedLine = "";
    // How many listeners hear a close and a failed opening: each logs its own line of
    // ClosedLines on a close, and the failed-opening line on a failed opening.
    int Listeners = 1;
    std::array<const char*, 2> ClosedLines{};

    // --- steps ---

    // A load is skipped while the device has no network.
    bool NeedsNetwork = false;
    // A failed load is tried again after a pause; otherwise only the next request loads.
    bool RetriesFailedLoads = false;
    // A load frees the held ad before it reads the id, so an empty list leaves no ad held;
    // otherwise the held ad is freed only once a load is sure to start.
    bool FreesAdBeforeId = false;
    // Every opening, whether the ad opened or failed to, moves on to the next id.
    bool MovesOnAtOpening = false;
    // A close or failed opening starts the gap before the next interstitial may show.
    bool StartsInterstitialGap = false;
    // A close or a failed opening shows the banner again (showing the ad hid it).
    bool ShowsBannerAfterClose = false;
    // How long a loaded ad may be shown, in seconds; 0: as long as the service lets it.
    int64_t ValidSeconds = 0;

    // A full-screen ad is used up by one showing: its close or failed opening loads the next.
    [[nodiscard]] constexpr bool FullScreen() const { return Load != nullptr; }

    // The description of `kind`; it lives for the whole run.
    [[nodiscard]] static const AdKindInfo& Of(AdKind kind);
};

// One kind's state in AdmobManager.
struct AdSlot {
    // Pause before the first retry of a failed load and the longest pause, in real seconds.
    static constexpr double FIRST_RETRY_SECONDS = 1.0;
    static constexpr double LONGEST_RETRY_SECONDS = 60.0;

    const AdKindInfo* Info = nullptr;
    // The authored unit ids and the index of the one the next load uses.
    std::vector<std::string> Ids;
    int32_t Index = 0;
    // The newest load; only its result may fill the slot, the ads of older ones are destroyed.
    uint64_t LoadSerial = 0;
    // The pause before the next retry, and when the pending one starts (world real time).
    double RetryPause = FIRST_RETRY_SECONDS;
    std::optional<double> RetryAt;
    // A load was asked for and its answer has not come yet.
    bool Loading = false;
    // The ad was shown and has neither closed nor failed to open yet.
    bool Showing = false;
    // The banner's view holds an ad: its newest load succeeded.
    bool ViewFilled = false;
    // The loaded full-screen ad; the banner's slot holds its view instead.
    std::unique_ptr<IFullScreenAd> Ad;
    std::unique_ptr<IBannerView> View;
    // Local time in SysTime ticks until which the loaded ad may be shown (kinds with a
    // ValidSeconds).
    int64_t ShowableUntil = 0;
};
