#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "services/ads/IAdsClient.h"

namespace engine {
class World;
}

// How the local test ad service behaves, for trying the game's ad paths by hand or from a script:
//   OK         every load succeeds; ads open and close as the player taps them
//   NOFILL     the network is up but every load fails with "no fill"
//   OFFLINE    the device has no network; a load tried anyway fails with a network error
//   FAIL_OPEN  loads succeed but every ad fails to open
enum class TestAdMode { OK, NOFILL, OFFLINE, FAIL_OPEN };

// "ok", "nofill", "offline", "fail-open"; empty for any other text.
[[nodiscard]] std::optional<TestAdMode> ParseTestAdMode(std::string_view text);
[[nodiscard]] std::string_view TestAdModeName(TestAdMode mode);

// The desktop's ads service, inside the game. A full-screen ad is a copy of the template
// OVERLAY_TEMPLATE (a screen above everything, see TestAdOverlay) with a countdown of
// COUNTDOWN_SECONDS of real time and a close button; a rewarded ad grants its reward only when
// the countdown has run out before the player closes it. Loads answer at once. The banner is a
// copy of BANNER_TEMPLATE (a strip across the top of the screen, see TestBannerStrip), drawn
// while it holds an ad and is not hidden; a tap on it is a click. Notifications come on the main
// thread.
class TestAdService final : public IAdsClient {
public:
    static constexpr const char* OVERLAY_TEMPLATE = "TestAdOverlay";
    static constexpr const char* BANNER_TEMPLATE = "TestAdBanner";
    static constexpr float COUNTDOWN_SECONDS = 5.0f;
    // The reward a rewarded test ad grants.
    static constexpr const char* REWARD_TYPE = "Reward";
    static constexpr double REWARD_AMOUNT = 10.0;

    // The mode of services made from now on (a process setting, like the command line it comes
    // from: a new world keeps it). OK until set.
    static void SetMode(TestAdMode mode);
    [[nodiscard]] static TestAdMode Mode();

    // Overlays are made in `world`, which must outlive the service.
    explicit TestAdService(engine::World& world);
    ~TestAdService() override;

    // This service's mode; starts as Mode().
    void SetServiceMode(TestAdMode mode) { m_Mode = mode; }
    [[nodiscard]] TestAdMode ServiceMode() const { return m_Mode; }

    void Initialize(std::function<void()> onComplete) override;
    [[nodiscard]] bool IsNetworkReachable() const override;
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          AdLoadCallback done) override;
    void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                      AdLoadCallback done) override;
    void LoadAppOpen(const std::string& adUnitId, const AdRequest& request,
                     AdLoadCallback done) override;
    [[nodiscard]] AdSize AdaptiveBannerSize(int width) const override;
    [[nodiscard]] std::unique_ptr<IBannerView> CreateBanner(const std::string& adUnitId,
                                                            AdSize size,
                                                            AdPosition position) override;

private:
    void Load(AdKind kind, const std::string& adUnitId, const AdLoadCallback& done) const;

    engine::World* m_World;
    TestAdMode m_Mode;
};
