// The local test ads: a dark full-screen card with the ad's kind, a countdown and a close button,
// and the banner, a striped strip across the top marked as a test ad.

#include "content/TestAdTemplates.h"

#include <glm/vec4.hpp>

#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/TestAdOverlay.h"
#include "services/ads/TestAdService.h"
#include "services/ads/TestBannerStrip.h"

namespace {
constexpr glm::vec4 kAdBackground{0.03f, 0.03f, 0.05f, 0.96f};
constexpr glm::vec4 kAdCard{0.20f, 0.46f, 0.86f, 1.0f};
// The banner: dark, with a yellow badge, so it reads as something other than the game's own
// interface.
constexpr glm::vec4 kBannerFace{0.10f, 0.10f, 0.14f, 1.0f};
constexpr glm::vec4 kBannerEdge{1.0f, 0.80f, 0.10f, 1.0f};
constexpr glm::vec4 kBannerBadgeText{0.10f, 0.10f, 0.14f, 1.0f};
constexpr float kBannerEdgeHeight = 6.0f;
constexpr float kReferenceWidth = 1080.0f;
}  // namespace

void BuildTestAdOverlay(engine::GameObject& root) {
    UiKit::MakeScreen(root, TestAdOrder);
    // Added before its fields are set: it wakes once the whole copy is built.
    auto& overlay = root.AddComponent<TestAdOverlay>();
    UiKit::Backdrop(root, "Backdrop", "", kAdBackground);
    engine::GameObject& card =
        UiKit::Picture(root, "Card", "", {0.5f, 0.5f}, {900.0f, 1200.0f}, {0.0f, 0.0f}, kAdCard)
            .GetGameObject();
    overlay.txtTitle = &UiKit::Label(card, "txtTitle", "TEST AD", 80, {0.5f, 0.0f},
                                     {840.0f, 140.0f}, {0.0f, 160.0f});
    UiKit::Label(card, "txtNotice", "This is a test ad. No real ad is shown.", 44, {0.5f, 0.5f},
                 {840.0f, 120.0f}, {0.0f, -60.0f});
    overlay.txtCountdown = &UiKit::Label(card, "txtCountdown", "", 64, {0.5f, 0.5f},
                                         {840.0f, 120.0f}, {0.0f, 120.0f}, UiKit::Gold);
    overlay.btnCloseAd = &UiKit::MakeButton(root, "btnCloseAd", "ButtonBlue", "CLOSE", {1.0f, 0.0f},
                                            {300.0f, 130.0f}, {-190.0f, 120.0f});
}

void BuildTestAdBanner(engine::GameObject& root) {
    UiKit::MakeScreen(root, TestBannerOrder);
    // Added before its fields are set: it wakes once the whole copy is built.
    auto& strip = root.AddComponent<TestBannerStrip>();
    const glm::vec2 size{kReferenceWidth, BannerHeight};
    engine::ui::Image& face = UiKit::Picture(root, "btnBanner", "", {0.5f, 0.0f}, size,
                                             {0.0f, BannerHeight * 0.5f}, kBannerFace);
    engine::GameObject& banner = face.GetGameObject();
    auto& button = banner.AddComponent<engine::ui::Button>();
    button.SetTargetGraphic(&face);
    strip.btnBanner = &button;
    // Parts of the strip: a touch on any of them is a touch on the strip.
    UiKit::Picture(banner, "Edge", "", {0.5f, 1.0f}, {kReferenceWidth, kBannerEdgeHeight},
                   {0.0f, -kBannerEdgeHeight * 0.5f}, kBannerEdge);
    engine::GameObject& badge = UiKit::Picture(banner, "Badge", "", {0.0f, 0.5f}, {230.0f, 90.0f},
                                               {150.0f, 0.0f}, kBannerEdge)
                                    .GetGameObject();
    UiKit::Label(badge, "txtBadge", "TEST AD", 46, {0.5f, 0.5f}, {220.0f, 90.0f}, {0.0f, 0.0f},
                 kBannerBadgeText);
    UiKit::Label(banner, "txtNotice", "Test banner: no real ad is shown.", 40, {0.0f, 0.5f},
                 {760.0f, 90.0f}, {670.0f, 0.0f});
}

void RegisterTestAdTemplates(engine::World& world) {
    world.GetResources().RegisterPrefab(TestAdService::OVERLAY_TEMPLATE, BuildTestAdOverlay);
    world.GetResources().RegisterPrefab(TestAdService::BANNER_TEMPLATE, BuildTestAdBanner);
}
