// The result screen: the win banner, the win and lose popups.

#include <cstddef>
#include <glm/vec4.hpp>
#include <string>

#include "content/ArtLookup.h"
#include "content/ScreenParts.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Constant.h"
#include "ui/WinBanner.h"
#include "ui/pfb_Result.h"

namespace {
constexpr glm::vec4 kBannerPlate{0.16f, 0.12f, 0.3f, 0.92f};
constexpr glm::vec4 kSparkleTint{1.0f, 0.96f, 0.7f, 1.0f};

// The sparkles of the win banner: a burst in the world (over the board), which the banner places
// on its line of sight when it shows.
engine::ParticleBurst& MakeWinSparkles(engine::World& world) {
    // Created without a parent, so the burst is not part of the screen's tree; the pointer handed
    // to WinBanner is what ties the two together.
    engine::GameObject& object = world.CreateObject("FXWinSparkles");
    auto& burst = object.AddComponent<engine::ParticleBurst>();
    burst.SetSprite(GameplaySprite("Particle"));
    burst.Count = 70;
    burst.MinSpeed = 5.0f;
    burst.MaxSpeed = 11.0f;
    burst.BaseVelocity = {0.0f, 3.0f, 0.0f};
    burst.Gravity = {0.0f, -6.0f, 0.0f};
    burst.Lifetime = 1.8f;
    burst.Size = 0.6f;
    burst.Tint = kSparkleTint;
    object.SetActive(false);
    return burst;
}

// "LEVEL COMPLETE!" on a dark plate across the upper board; nothing of it takes touches.
WinBanner& MakeWinBanner(engine::GameObject& root) {
    engine::GameObject& banner = UiKit::Node(root, "WinBanner", {0.5f, 0.4f}, {1000.0f, 230.0f});
    banner.AddComponent<engine::ui::CanvasGroup>().BlocksRaycasts = false;
    engine::ui::Image& plate = UiKit::Backdrop(banner, "Plate", "PanelDark", kBannerPlate);
    plate.RaycastTarget = false;
    UiKit::OutlinedLabel(banner, "txtBanner", "LEVEL COMPLETE!", 92, {0.5f, 0.5f}, {960.0f, 200.0f},
                         {0.0f, 0.0f}, UiKit::Gold);
    auto& component = banner.AddComponent<WinBanner>();
    // Finds the CanvasGroup added to this same object above, which therefore has to come first.
    component.Group = banner.GetComponent<engine::ui::CanvasGroup>();
    component.Burst = &MakeWinSparkles(root.GetWorld());
    banner.SetActive(false);
    return component;
}

// The three stars of the rating: empty places, each with its earned picture over it, the middle
// one larger and higher.
void MakeStarRow(engine::GameObject& panel, PopupWin& popup) {
    struct Place {
        float X;
        float Y;
        float Size;
    };
    // Offsets run from the middle of the panel's top edge and a larger Y lies lower, so 315 puts
    // the middle star above its neighbours at 350. Across, the half widths 95 and 120 add up to
    // 215, less than the 230 between centres, which leaves a gap of 15; larger stars need that sum
    // checked again.
    constexpr Place places[PopupWin::StarCount] = {
        {-230.0f, 350.0f, 190.0f}, {0.0f, 315.0f, 240.0f}, {230.0f, 350.0f, 190.0f}};
    // The bound comes from imgStars while the table has StarCount entries, so the two sizes must
    // agree or the lookup would run past the table.
    for (std::size_t i = 0; i < popup.imgStars.size(); ++i) {
        const Place& place = places[i];
        engine::ui::Image& slot =
            UiKit::Picture(panel, "StarPlace" + std::to_string(i + 1), "RatingStarEmpty",
                           {0.5f, 0.0f}, {place.Size, place.Size}, {place.X, place.Y});
        slot.RaycastTarget = false;
        // A child of its place with the same size and centre, so it covers the empty picture
        // exactly. Every star has the name "imgStar"; the parent's name, such as "StarPlace1",
        // tells them apart.
        engine::ui::Image& star = UiKit::Picture(slot.GetGameObject(), "imgStar", "RatingStar",
                                                 {0.5f, 0.5f}, {place.Size, place.Size});
        star.RaycastTarget = false;
        // Hides the earned picture alone; its place stays visible, so a star not earned shows as
        // an empty one.
        star.GetGameObject().SetActive(false);
        popup.imgStars[i] = &star;
    }
}
}  // namespace

// The banner and both popups are left inactive, so a new result screen shows none of them until
// one is activated.
void ScreenParts::BuildResult(engine::GameObject& root) {
    UiKit::MakeScreen(root, ResultOrder);
    auto& screen = root.AddComponent<pfb_Result>();
    screen.WinBanner = &MakeWinBanner(root);

    engine::GameObject& win = PopupFrame(root, "PopupWin", {920.0f, 1100.0f}, "LEVEL COMPLETE");
    auto& winPopup = win.AddComponent<PopupWin>();
    // The name must match the one PopupFrame gives its panel, since the pointer is dereferenced at
    // once.
    engine::GameObject& winPanel = *win.FindChild("Panel");
    MakeStarRow(winPanel, winPopup);
    winPopup.txtSummonsLeft = &Label(winPanel, "txtSummonsLeft", PopupWin::SummonsLeftText(0), 56,
                                     {0.5f, 0.0f}, {800.0f, 90.0f}, {0.0f, 530.0f}, UiKit::Ink);
    Picture(winPanel, "Coin", "Coin", {0.5f, 0.0f}, {100.0f, 100.0f}, {-130.0f, 680.0f});
    winPopup.txtGoldReward = &Label(winPanel, "txtGoldReward", "0", 72, {0.5f, 0.0f},
                                    {300.0f, 110.0f}, {60.0f, 680.0f}, UiKit::Ink);
    // Anchored to the panel's bottom edge, so a negative Y moves up. NEXT covers X 0 to 380 and
    // HOME -370 to -50: a gap of 50, inside the panel's half width of 460.
    winPopup.btnNextLevel = &MakeButton(winPanel, "btnNextLevel", "ButtonGreen", "NEXT",
                                        {0.5f, 1.0f}, {380.0f, 150.0f}, {190.0f, -150.0f});
    winPopup.btnHome = &MakeButton(winPanel, "btnHome", "ButtonBlue", "HOME", {0.5f, 1.0f},
                                   {320.0f, 150.0f}, {-210.0f, -150.0f});
    win.SetActive(false);

    engine::GameObject& lose = PopupFrame(root, "PopupLose", {920.0f, 1200.0f}, "LEVEL FAILED");
    auto& losePopup = lose.AddComponent<PopupLose>();
    engine::GameObject& losePanel = *lose.FindChild("Panel");
    Picture(losePanel, "Heart", "Heart", {0.5f, 0.0f}, {200.0f, 200.0f}, {-90.0f, 340.0f});
    losePopup.txtLife = &Label(losePanel, "txtLife", "4/5", 72, {0.5f, 0.0f}, {220.0f, 110.0f},
                               {110.0f, 340.0f}, UiKit::Ink);
    const UiKit::PriceButton buyLife = UiKit::MakePriceButton(
        losePanel, "btnBuy", "ButtonGreen", "txtPriceLife", Constant::LifePrice, {0.5f, 0.0f},
        {380.0f, 140.0f}, {-200.0f, 590.0f});
    losePopup.btnBuy = buyLife.Button;
    losePopup.txtPriceLife = buyLife.Price;
    // Sits under btnBuy at the same X of -200. Its width of 420 ends at X 10, just where
    // btnWatchAds begins (200 - 190), so a wider line would run into that column.
    losePopup.txtBuyReason =
        &ReasonLine(losePanel, "txtBuyReason", {0.5f, 0.0f}, 420.0f, {-200.0f, 695.0f});
    losePopup.btnWatchAds = &MakeButton(losePanel, "btnWatchAds", "ButtonBlue", "+2 AD",
                                        {0.5f, 0.0f}, {380.0f, 140.0f}, {200.0f, 590.0f});
    losePopup.btnPlayAgain = &MakeButton(losePanel, "btnPlayAgain", "ButtonGreen", "PLAY AGAIN",
                                         {0.5f, 1.0f}, {560.0f, 150.0f}, {0.0f, -300.0f});
    losePopup.btnHome = &MakeButton(losePanel, "btnHome", "ButtonBlue", "HOME", {0.5f, 1.0f},
                                    {320.0f, 130.0f}, {0.0f, -120.0f});
    lose.SetActive(false);

    screen.PopupWin = &winPopup;
    screen.PopupLose = &losePopup;
}
