#include "content/PauseVeilObjects.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/TestAdTemplates.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/pfb_Home.h"
#include "services/ads/AdmobManager.h"
#include "ui/PauseVeil.h"
#include "ui/UIManager.h"

namespace {
// Above every screen and the ads: the first touch back lifts the veil before anything else.
constexpr int kPauseVeilOrder = TestAdOrder + 100;
// The game stays faintly visible under the veil, so the player sees where they left it.
constexpr glm::vec4 kVeilDim{0.05f, 0.06f, 0.12f, 0.55f};
constexpr glm::vec4 kCard{0.16f, 0.18f, 0.26f, 0.94f};
constexpr glm::vec2 kCardSize{860.0f, 240.0f};
constexpr int kTextSize = 60;
}  // namespace

PauseVeil& BuildPauseVeil(engine::World& world) {
    engine::GameObject& root = world.CreateObject("PauseVeil");
    UiKit::MakeScreen(root, kPauseVeilOrder);
    auto& veil = root.AddComponent<PauseVeil>();
    engine::GameObject& panel = UiKit::Fill(root, "Panel");
    UiKit::Backdrop(panel, "Dim", "", kVeilDim);
    engine::GameObject& card =
        UiKit::Picture(panel, "Card", "", {0.5f, 0.5f}, kCardSize, {0.0f, 0.0f}, kCard)
            .GetGameObject();
    UiKit::Label(card, "txtPaused", "PAUSED - tap to continue", kTextSize, {0.5f, 0.5f},
                 {kCardSize.x - 60.0f, kCardSize.y - 40.0f});
    veil.Panel = &panel;
    panel.SetActive(false);
    // The profile stored the calendar time when the focus went; the home screen counts the
    // lives from there, as after a quit and a start.
    veil.Resumed = [] {
        UIManager* screens = UIManager::Existing();
        if (screens != nullptr && screens->pfb_Home != nullptr) {
            screens->pfb_Home->LoadLife();
        }
    };
    veil.IsCoveredByAd = [] {
        const AdmobManager* ads = AdmobManager::Existing();
        return ads != nullptr && ads->IsFullScreenAdShowing();
    };
    return veil;
}
