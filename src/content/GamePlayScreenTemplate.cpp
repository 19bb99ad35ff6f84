// The gameplay screen over the board: top bar, goal row, combo meter, flying goal icons and the
// buy-more and go-home popups; and the template of one goal item.

#include <string>

#include "content/ScreenParts.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Constant.h"
#include "ui/TargetStorageZone.h"
#include "ui/UIComboItem.h"
#include "ui/UIComboZone.h"
#include "ui/UITargetWinZone.h"
#include "ui/UIWinTargetItem.h"
#include "ui/pfb_GamePlay.h"

namespace {
// Six goal items of 150 and the row's spacing of 24, with a margin: 6 x 150 + 5 x 24 + 20.
constexpr float kGoalPanelWidth = 1040.0f;
}  // namespace

void ScreenParts::BuildGamePlay(engine::GameObject& root) {
    UiKit::MakeScreen(root, GamePlayOrder);
    auto& screen = root.AddComponent<pfb_GamePlay>();

    engine::GameObject& bar =
        Picture(root, "TopBar", "TopBar", {0.5f, 0.0f}, {1040.0f, 150.0f}, {0.0f, 105.0f})
            .GetGameObject();
    screen.btnHome =
        &MakeButton(bar, "btnHome", "IconHome", "", {0.0f, 0.5f}, {120.0f, 120.0f}, {80.0f, 0.0f});
    screen.txtLevel = &Label(bar, "txtLevel", "Level 1", 72, {0.5f, 0.5f}, {600.0f, 120.0f});
    screen.btnSurrender = &MakeButton(bar, "btnSurrender", "IconFlag", "", {1.0f, 0.5f},
                                      {120.0f, 120.0f}, {-80.0f, 0.0f});

    // The goal list sits under the top bar; its items arrive with the level. Wide enough for six
    // goals side by side (a level's board rarely holds more kinds).
    engine::GameObject& goals =
        Picture(root, "UITargetWinZone", "Panel", {0.5f, 0.0f}, {kGoalPanelWidth, 170.0f},
                {0.0f, 280.0f}, {1.0f, 1.0f, 1.0f, 0.85f})
            .GetGameObject();
    auto& row = goals.AddComponent<engine::ui::HorizontalLayoutGroup>();
    row.Spacing = 24.0f;
    row.ChildAlignment = engine::ui::LayoutAlignment::MIDDLE_CENTER;
    auto& tracker = goals.AddComponent<UITargetWinZone>();
    tracker.ContentParent = &goals;
    tracker.UIWinTargetItemPref = root.GetWorld().GetResources().FindPrefab(GoalItemTemplate);
    screen.UITargetWinZone = &tracker;

    // The combo meter under the board: five marks that light one by one in a long chain.
    engine::GameObject& meter = Picture(root, "UIComboZone", "PanelDark", {0.5f, 1.0f},
                                        {700.0f, 150.0f}, {0.0f, -190.0f}, {1.0f, 1.0f, 1.0f, 0.8f})
                                    .GetGameObject();
    auto& combo = meter.AddComponent<UIComboZone>();
    Label(meter, "txtCombo", "COMBO", 44, {0.0f, 0.5f}, {200.0f, 80.0f}, {115.0f, 0.0f},
          UiKit::Gold);
    for (int32_t step = 1; step <= UIComboZone::SpecialStep; ++step) {
        const glm::vec2 at{270.0f + 92.0f * static_cast<float>(step - 1), 0.0f};
        engine::GameObject& mark = Picture(meter, "UIComboItem" + std::to_string(step), "ComboMark",
                                           {0.0f, 0.5f}, {84.0f, 84.0f}, at)
                                       .GetGameObject();
        auto& item = mark.AddComponent<UIComboItem>();
        item.id = step;
        engine::GameObject& lit =
            Picture(mark, "imgActive", "ComboMarkLit", {0.5f, 0.5f}, {84.0f, 84.0f})
                .GetGameObject();
        lit.SetActive(false);
        item.imgActive = &lit;
        combo.ListUIComboItem.push_back(&item);
    }
    // A point of the world, not of the screen: the meter keeps it on the ground under itself.
    combo.SlimeSpecialTransform = &root.GetWorld().CreateObject("SlimeSpecialTransform");
    screen.UIComboZone = &combo;

    // The icons of collected targets fly over everything else of the screen.
    engine::GameObject& flights = UiKit::Fill(root, "TargetStorageZone");
    flights.AddComponent<TargetStorageZone>().UITargetWinZone = &tracker;

    engine::GameObject& buyMore =
        PopupFrame(root, "PopupBuyMore", {900.0f, 900.0f}, "OUT OF SUMMONS");
    auto& buyMorePopup = buyMore.AddComponent<PopupBuyMore>();
    // The well opens the offer even while a turn plays out, when the screen's own buttons rest:
    // the offer on show takes input all the same. It still hides with the screen.
    buyMore.AddComponent<engine::ui::CanvasGroup>().IgnoreParentGroups = true;
    engine::GameObject& panel = *buyMore.FindChild("Panel");
    Label(panel, "Offer", "+5 summons", 64, {0.5f, 0.0f}, {700.0f, 100.0f}, {0.0f, 330.0f},
          UiKit::Ink);
    buyMorePopup.btnBuyByCoin =
        UiKit::MakePriceButton(panel, "btnBuyByCoin", "ButtonGreen", "txtPrice",
                               PopupBuyMore::PriceCoin, {0.5f, 1.0f}, {360.0f, 140.0f},
                               {-200.0f, -220.0f})
            .Button;
    buyMorePopup.btnWatchAds = &MakeButton(panel, "btnWatchAds", "ButtonBlue", "AD", {0.5f, 1.0f},
                                           {360.0f, 140.0f}, {200.0f, -220.0f});
    buyMorePopup.txtBuyReason =
        &ReasonLine(panel, "txtBuyReason", {0.5f, 1.0f}, 400.0f, {-200.0f, -115.0f});
    buyMorePopup.btnClose = &MakeButton(panel, "btnClose", "IconClose", "", {1.0f, 0.0f},
                                        {110.0f, 110.0f}, {-40.0f, 40.0f});
    buyMore.SetActive(false);
    screen.PopupBuyMore = &buyMorePopup;

    // Asked before a level is left for a life: by the home button (and the Escape key on the
    // desktop) and by the flag, each with its own title and line.
    const PopupAskHome::Wording& homeWording = PopupAskHome::WordingOf(PopupAskHome::Leave::HOME);
    engine::GameObject& askHome =
        PopupFrame(root, "PopupAskHome", {900.0f, 700.0f}, homeWording.Title);
    auto& askHomePopup = askHome.AddComponent<PopupAskHome>();
    engine::GameObject& askPanel = *askHome.FindChild("Panel");
    askHomePopup.txtTitle = askPanel.FindChild("Title")->GetComponent<engine::ui::Text>();
    askHomePopup.txtQuestion = &Label(askPanel, "txtQuestion", PopupAskHome::Question, 56,
                                      {0.5f, 0.0f}, {800.0f, 200.0f}, {0.0f, 290.0f}, UiKit::Ink);
    askHomePopup.btnYes = &MakeButton(askPanel, "btnYes", "ButtonGreen", "YES", {0.5f, 1.0f},
                                      {320.0f, 140.0f}, {-190.0f, -130.0f});
    askHomePopup.btnNo = &MakeButton(askPanel, "btnNo", "ButtonBlue", "NO", {0.5f, 1.0f},
                                     {320.0f, 140.0f}, {190.0f, -130.0f});
    askHome.SetActive(false);
    screen.PopupAskHome = &askHomePopup;
}

// One goal: its icon with the count still to collect on a dark plate in the corner, and the tick
// that takes the count's place once the goal is done.
void ScreenParts::BuildGoalItem(engine::GameObject& root) {
    auto& rect = root.AddComponent<engine::ui::RectTransform>();
    rect.SetFixed({0.5f, 0.5f}, {150.0f, 150.0f});
    auto& item = root.AddComponent<UIWinTargetItem>();
    auto& icon = Picture(root, "imgIcon", "", {0.5f, 0.5f}, {118.0f, 118.0f}, {-8.0f, -6.0f});
    icon.PreserveAspect = true;
    icon.RaycastTarget = false;
    item.imgIcon = &icon;
    auto& plate = UiKit::Picture(root, "NumberPlate", "NumberPlate", {1.0f, 1.0f}, {88.0f, 56.0f},
                                 {-36.0f, -24.0f});
    plate.RaycastTarget = false;
    item.NumberBadge = &plate.GetGameObject();
    item.txtNum = &UiKit::OutlinedLabel(plate.GetGameObject(), "txtNum", "0", 46, {0.5f, 0.5f},
                                        {88.0f, 56.0f});
    auto& tick =
        UiKit::Picture(root, "imgTick", "Tick", {1.0f, 1.0f}, {84.0f, 84.0f}, {-34.0f, -34.0f});
    tick.RaycastTarget = false;
    tick.GetGameObject().SetActive(false);
    item.imgTick = &tick;
}
