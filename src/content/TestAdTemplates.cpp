// The local test ad: a dark full-screen card with the ad's kind, a countdown and a close button.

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

namespace {
constexpr glm::vec4 kAdBackground{0.03f, 0.03f, 0.05f, 0.96f};
constexpr glm::vec4 kAdCard{0.20f, 0.46f, 0.86f, 1.0f};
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

void RegisterTestAdTemplates(engine::World& world) {
    world.GetResources().RegisterPrefab(TestAdService::OVERLAY_TEMPLATE, BuildTestAdOverlay);
}
