/*
 * Holds the constant description of each ad kind and hands it out by kind. AdmobManager keeps a
 * pointer to one description per slot and branches on its fields, so changing a flag here changes
 * the load, retry or close steps of that kind. Fields left out of a table keep the defaults from
 * AdKindInfo.
 */
#include "services/ads/AdSlot.h"

#include "services/ads/AdmobManager.h"

namespace {

// The kinds. Log readers and the run's trace match these lines letter for letter, odd capitals
// and all: change none of them.

constexpr AdKindInfo kInterstitial = {
    .Kind = AdKind::INTERSTITIAL,
    .TraceName = "interstitial",
    .ListName = "ListInterId",
    .TestId = AdmobManager::TEST_INTERSTITIAL_ID,
    .Load = &IAdsClient::LoadInterstitial,
    .Subject = "Interstitial ad",
    .LoadingLine = "Loading the interstitial ad.",
    .LoadedLine = "Interstitial ad loaded with response : ",
    .LoadFailedLine = "interstitial ad failed to load an ad with error : ",
    .OpenFailedLine = "Interstitial ad failed to open full screen content with error : ",
    .ClosedLines = {"Interstitial Ad full screen content closed."},
    .NeedsNetwork = true,
    .RetriesFailedLoads = true,
    .FreesAdBeforeId = true,
    // A failed opening counts like a close: otherwise the block set when showing would never
    // clear.
    .StartsInterstitialGap = true,
};

// Two listeners, so one close logs both ClosedLines and one failed opening logs its line twice.
// The index moves on at the opening, so the load that follows the close already uses the next id.
constexpr AdKindInfo kRewarded = {
    .Kind = AdKind::REWARDED,
    .TraceName = "rewarded",
    .ListName = "ListRewardId",
    .TestId = AdmobManager::TEST_REWARDED_ID,
    .Load = &IAdsClient::LoadRewarded,
    .Subject = "Rewarded ad",
    .LoadingLine = "Loading the rewarded ad.",
    .LoadedLine = "Rewarded ad loaded with response : ",
    .LoadFailedLine = "Rewarded ad failed to load an ad with error : ",
    .OpenFailedLine = "Rewarded ad failed to open full screen content with error : ",
    .Listeners = 2,
    .ClosedLines = {"Rewarded ad full screen content closed.",
                    "Rewarded Ad full screen content closed."},
    .NeedsNetwork = true,
    .RetriesFailedLoads = true,
    .MovesOnAtOpening = true,
};

// Without NeedsNetwork a load is tried even when offline, and without RetriesFailedLoads a failure
// waits for the next request. ValidSeconds makes a loaded ad expire.
constexpr AdKindInfo kAppOpen = {
    .Kind = AdKind::APPOPEN,
    .TraceName = "appopen",
    .ListName = "ListAppOpenId",
    .TestId = AdmobManager::TEST_APPOPEN_ID,
    .Load = &IAdsClient::LoadAppOpen,
    .Subject = "App open ad",
    .LoadingLine = "Loading the app open ad.",
    .LoadedLine = "App open ad loaded with response : ",
    .LoadFailedLine = "app open ad failed to load an ad with error : ",
    .OpenFailedLine = "App open ad failed to open full screen content with error : ",
    .ClosedLines = {"App open ad full screen content closed."},
    .ShowsBannerAfterClose = true,
    .ValidSeconds = AdmobManager::APPOPEN_VALID_SECONDS,
};

// Load stays null, which makes FullScreen() false and sends the banner through its view.
constexpr AdKindInfo kBanner = {
    .Kind = AdKind::BANNER,
    .TraceName = "banner",
    .ListName = "ListBannerId",
    .TestId = AdmobManager::TEST_BANNER_ID,
    .Subject = "Banner view",
    .LoadedLine = "Banner view loaded an ad with response : ",
    .LoadFailedLine = "Banner view failed to load an ad with error : ",
    .ClosedLines = {"Banner view full screen content closed."},
    .RetriesFailedLoads = true,
};

// Each listener of the kind has its close line.
constexpr bool HasEveryClosedLine(const AdKindInfo& kind) {
    // Keeps the loop below inside ClosedLines, which has room for two: a count of 0 or 3 is
    // rejected.
    if (kind.Listeners < 1 || kind.Listeners > std::ssize(kind.ClosedLines)) {
        return false;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(kind.Listeners); ++i) {
        if (kind.ClosedLines[i] == nullptr) {
            return false;
        }
    }
    return true;
}
// Stops the build if a kind names more listeners than it has close lines; OnClosed would otherwise
// log a null string.
static_assert(HasEveryClosedLine(kInterstitial) && HasEveryClosedLine(kRewarded) &&
              HasEveryClosedLine(kAppOpen) && HasEveryClosedLine(kBanner));

}  // namespace

// Returns a reference to a constant with static storage, so callers may keep its address.
const AdKindInfo& AdKindInfo::Of(AdKind kind) {
    switch (kind) {
        case AdKind::INTERSTITIAL:
            return kInterstitial;
        case AdKind::REWARDED:
            return kRewarded;
        case AdKind::APPOPEN:
            return kAppOpen;
        case AdKind::BANNER:
            return kBanner;
    }
    // Reached for a value outside the four enumerators, because the reference has to name
    // something.
    return kInterstitial;
}
