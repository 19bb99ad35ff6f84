#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The client library of the mobile ads service, as the game sees it. The desktop build plugs in
// the local test ad service (TestAdService); tests plug in a scripted fake.
//
// Threading: the service may call any of the callbacks below on any thread, at any time after
// the call that hands them over, until the ad they belong to is destroyed. AdmobManager moves
// every notification onto the main thread before acting on it.

enum class AdKind { BANNER, INTERSTITIAL, REWARDED, APPOPEN };

// A plain request without extras (no keywords, no targeting).
struct AdRequest {};

struct AdError {
    int Code = 0;
    std::string Message;
    // "Code N: message", the text the log lines carry.
    [[nodiscard]] std::string Describe() const {
        return "Code " + std::to_string(Code) + ": " + Message;
    }
};

// Revenue of one impression, in micros of the currency.
struct AdValue {
    int64_t Value = 0;
    std::string CurrencyCode;
};

struct Reward {
    std::string Type;
    double Amount = 0.0;
};

// Notifications of a loaded full-screen ad (interstitial, rewarded, app-open). Unset members are
// not called.
struct FullScreenAdListener {
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

// One loaded full-screen ad. It is shown at most once.
class IFullScreenAd {
public:
    virtual ~IFullScreenAd() = default;
    // False once shown, destroyed or expired on the service's side.
    [[nodiscard]] virtual bool CanShowAd() const = 0;
    // The service's description of the response that served this ad.
    [[nodiscard]] virtual std::string GetResponseInfo() const = 0;
    // Replaces the listener; notifications already under way may still reach the old one.
    virtual void SetListener(FullScreenAdListener listener) = 0;
    // Opens the ad over the game. `onUserEarnedReward` is called when the player has earned the
    // reward of a rewarded ad (never for other kinds); it may be empty.
    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
    // Frees the ad; no notification follows.
    virtual void Destroy() = 0;
};

// The result of a load: the ad, or the error when Ad is null.
struct AdLoadResult {
    std::unique_ptr<IFullScreenAd> Ad;
    AdError Error;
};
using AdLoadCallback = std::function<void(AdLoadResult)>;

enum class AdPosition { TOP, BOTTOM };

// A banner size in density-independent pixels.
struct AdSize {
    int Width = 0;
    int Height = 0;
};

struct BannerListener {
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
};

class IBannerView {
public:
    virtual ~IBannerView() = default;
    virtual void SetListener(BannerListener listener) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    [[nodiscard]] virtual std::string GetResponseInfo() const = 0;
};

class IAdsClient {
public:
    virtual ~IAdsClient() = default;
    // Starts the service; `onComplete` is called once it is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // Whether the device can reach the network now (what the service would load through).
    [[nodiscard]] virtual bool IsNetworkReachable() const = 0;
    // Each load calls `done` exactly once, with the ad or the error.
    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  AdLoadCallback done) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                              AdLoadCallback done) = 0;
    virtual void LoadAppOpen(const std::string& adUnitId, const AdRequest& request,
                             AdLoadCallback done) = 0;
    // The adaptive banner size for the current orientation at `width`.
    [[nodiscard]] virtual AdSize AdaptiveBannerSize(int width) const = 0;
    [[nodiscard]] virtual std::unique_ptr<IBannerView> CreateBanner(const std::string& adUnitId,
                                                                    AdSize size,
                                                                    AdPosition position) = 0;
};
