#include "content/ScreenTemplates.h"

#include <string>

#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Constant.h"
#include "meta/pfb_Home.h"
#include "meta/pfb_TutorialPanel.h"
#include "ui/Empty4Raycast.h"
#include "ui/TargetStorageZone.h"
#include "ui/UIComboItem.h"
#include "ui/UIComboZone.h"
#include "ui/UITargetWinZone.h"
#include "ui/UIWinTargetItem.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

using UiKit::Backdrop;
using UiKit::Label;
using UiKit::MakeButton;
using UiKit::Node;
using UiKit::Picture;

namespace {

// Draw order of the screens: the tutorial overlay above everything, popups above the board UI.
constexpr int kGamePlayOrder = 0;
constexpr int kHomeOrder = 10;
constexpr int kResultOrder = 20;
constexpr int kTutorialOrder = 30;

constexpr glm::vec4 kDim{0.05f, 0.06f, 0.12f, 0.72f};

// Template of one goal of the gameplay screen's goal row.
constexpr const char* kGoalItemTemplate = "UIWinTargetItem";
constexpr glm::vec2 kGoalItemSize{150.0f, 150.0f};

// A darkened full-screen backdrop with a centred panel: the frame of every popup.
engine::GameObject& PopupFrame(engine::GameObject& parent, std::string name, glm::vec2 panelSize,
                               const std::string& title) {
    engine::GameObject& popup = UiKit::Fill(parent, std::move(name));
    Backdrop(popup, "Dim", "", kDim);
    engine::GameObject& panel =
        Picture(popup, "Panel", "Panel", {0.5f, 0.5f}, panelSize).GetGameObject();
    Label(panel, "Title", title, 84, {0.5f, 0.0f}, {panelSize.x - 80.0f, 120.0f}, {0.0f, 110.0f},
          UiKit::Ink);
    return popup;
}

void BuildHome(engine::GameObject& root) {
    UiKit::MakeScreen(root, kHomeOrder);
    auto& home = root.AddComponent<pfb_Home>();

    Backdrop(root, "Background", "Backdrop");
    UiKit::ShadowedLabel(root, "Title", "SLIMEWELL", 132, {0.5f, 0.0f}, {1000.0f, 180.0f},
                         {0.0f, 330.0f}, UiKit::White);
    Picture(root, "Logo", "Logo", {0.5f, 0.0f}, {560.0f, 560.0f}, {0.0f, 740.0f});

    // Coins on the left of the top bar, lives and their countdown on the right.
    engine::GameObject& coins =
        Picture(root, "CoinBar", "TopBar", {0.0f, 0.0f}, {400.0f, 120.0f}, {240.0f, 110.0f})
            .GetGameObject();
    Picture(coins, "Coin", "Coin", {0.0f, 0.5f}, {100.0f, 100.0f}, {60.0f, 0.0f});
    home.txtCoin =
        &Label(coins, "txtCoin", "100", 60, {0.5f, 0.5f}, {260.0f, 100.0f}, {40.0f, 0.0f});

    engine::GameObject& lives =
        Picture(root, "LifeBar", "TopBar", {1.0f, 0.0f}, {400.0f, 120.0f}, {-240.0f, 110.0f})
            .GetGameObject();
    Picture(lives, "Heart", "Heart", {0.0f, 0.5f}, {100.0f, 100.0f}, {60.0f, 0.0f});
    home.txtLife =
        &Label(lives, "txtLife",
               std::to_string(Constant::MaxLife) + "/" + std::to_string(Constant::MaxLife), 60,
               {0.5f, 0.5f}, {200.0f, 100.0f}, {10.0f, 0.0f});
    home.btnPlusLife = &MakeButton(lives, "btnPlusLife", "IconPlus", "", {1.0f, 0.5f},
                                   {90.0f, 90.0f}, {-55.0f, 0.0f});
    home.txtTimeLifeRemain = &Label(lives, "txtTimeLifeRemain", "30 : 00", 44, {0.5f, 1.0f},
                                    {300.0f, 60.0f}, {0.0f, 45.0f});
    home.txtTimeLifeRemain->GetGameObject().SetActive(false);

    home.txtLevel = &Label(root, "txtLevel", "LEVEL 1", 96, {0.5f, 0.0f}, {800.0f, 140.0f},
                           {0.0f, 1160.0f}, UiKit::Orange);
    home.btnStart = &MakeButton(root, "btnStart", "ButtonGreen", "PLAY", {0.5f, 0.0f},
                                {600.0f, 210.0f}, {0.0f, 1400.0f});
    home.btnGuide = &MakeButton(root, "btnGuide", "ButtonBlue", "HOW TO PLAY", {0.5f, 0.0f},
                                {520.0f, 140.0f}, {0.0f, 1640.0f});

    // Popups: children of the screen, shown by activating them.
    engine::GameObject& guide = PopupFrame(root, "PopupGuide", {900.0f, 1200.0f}, "HOW TO PLAY");
    auto& guidePopup = guide.AddComponent<PopupGuide>();
    engine::GameObject& guidePanel = *guide.FindChild("Panel");
    const char* lines[] = {
        "Tap the well to summon slimes.",  "Drag a slime onto its twin", "to merge them.",
        "Merged slimes splash the board:", "clean cells, break rocks,",  "grow the crops!"};
    float y = 260.0f;
    for (const char* line : lines) {
        Label(guidePanel, "Line", line, 52, {0.5f, 0.0f}, {840.0f, 80.0f}, {0.0f, y}, UiKit::Ink);
        y += 110.0f;
    }
    guidePopup.btnClose = &MakeButton(guidePanel, "btnClose", "ButtonRed", "CLOSE", {0.5f, 1.0f},
                                      {420.0f, 140.0f}, {0.0f, -120.0f});
    guide.SetActive(false);

    engine::GameObject& buyLife =
        PopupFrame(root, "PopupBuyMoreLife", {900.0f, 1000.0f}, "MORE LIVES");
    auto& buyLifePopup = buyLife.AddComponent<PopupBuyMoreLife>();
    engine::GameObject& buyPanel = *buyLife.FindChild("Panel");
    Picture(buyPanel, "Heart", "Heart", {0.5f, 0.0f}, {220.0f, 220.0f}, {0.0f, 340.0f});
    buyLifePopup.txt_BuyCoin =
        &Label(buyPanel, "txt_BuyCoin", std::to_string(Constant::LifePrice), 64, {0.5f, 0.0f},
               {400.0f, 100.0f}, {40.0f, 540.0f}, UiKit::Ink);
    Picture(buyPanel, "Coin", "Coin", {0.5f, 0.0f}, {90.0f, 90.0f}, {-140.0f, 540.0f});
    buyLifePopup.btnBuyByCoin = &MakeButton(buyPanel, "btnBuyByCoin", "ButtonGreen", "BUY",
                                            {0.5f, 1.0f}, {360.0f, 140.0f}, {-200.0f, -250.0f});
    buyLifePopup.btnWatchAds = &MakeButton(buyPanel, "btnWatchAds", "ButtonBlue", "+2 AD",
                                           {0.5f, 1.0f}, {360.0f, 140.0f}, {200.0f, -250.0f});
    buyLifePopup.btnClose = &MakeButton(buyPanel, "btnClose", "IconClose", "", {1.0f, 0.0f},
                                        {110.0f, 110.0f}, {-40.0f, 40.0f});
    buyLife.SetActive(false);
    home.PopupGuide = &guidePopup;
    home.PopupBuyMoreLife = &buyLifePopup;
}

void BuildGamePlay(engine::GameObject& root) {
    UiKit::MakeScreen(root, kGamePlayOrder);
    auto& screen = root.AddComponent<pfb_GamePlay>();

    engine::GameObject& bar =
        Picture(root, "TopBar", "TopBar", {0.5f, 0.0f}, {1040.0f, 150.0f}, {0.0f, 105.0f})
            .GetGameObject();
    screen.btnHome =
        &MakeButton(bar, "btnHome", "IconHome", "", {0.0f, 0.5f}, {120.0f, 120.0f}, {80.0f, 0.0f});
    screen.txtLevel = &Label(bar, "txtLevel", "Level 1", 72, {0.5f, 0.5f}, {600.0f, 120.0f});
    screen.btnSurrender = &MakeButton(bar, "btnSurrender", "IconFlag", "", {1.0f, 0.5f},
                                      {120.0f, 120.0f}, {-80.0f, 0.0f});

    // The goal list sits under the top bar; its items arrive with the level.
    engine::GameObject& goals = Picture(root, "UITargetWinZone", "Panel", {0.5f, 0.0f},
                                        {760.0f, 170.0f}, {0.0f, 280.0f}, {1.0f, 1.0f, 1.0f, 0.85f})
                                    .GetGameObject();
    auto& row = goals.AddComponent<engine::ui::HorizontalLayoutGroup>();
    row.Spacing = 24.0f;
    row.ChildAlignment = engine::ui::LayoutAlignment::MIDDLE_CENTER;
    auto& tracker = goals.AddComponent<UITargetWinZone>();
    tracker.ContentParent = &goals;
    tracker.UIWinTargetItemPref = root.GetWorld().GetResources().FindPrefab(kGoalItemTemplate);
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
    engine::GameObject& panel = *buyMore.FindChild("Panel");
    Label(panel, "Offer", "+5 summons", 64, {0.5f, 0.0f}, {700.0f, 100.0f}, {0.0f, 330.0f},
          UiKit::Ink);
    buyMorePopup.btnBuyByCoin = &MakeButton(panel, "btnBuyByCoin", "ButtonGreen", "100",
                                            {0.5f, 1.0f}, {360.0f, 140.0f}, {-200.0f, -220.0f});
    buyMorePopup.btnWatchAds = &MakeButton(panel, "btnWatchAds", "ButtonBlue", "AD", {0.5f, 1.0f},
                                           {360.0f, 140.0f}, {200.0f, -220.0f});
    buyMorePopup.btnClose = &MakeButton(panel, "btnClose", "IconClose", "", {1.0f, 0.0f},
                                        {110.0f, 110.0f}, {-40.0f, 40.0f});
    buyMore.SetActive(false);
    screen.PopupBuyMore = &buyMorePopup;
}

// One goal: its icon with the count still to collect in the corner.
void BuildGoalItem(engine::GameObject& root) {
    auto& rect = root.AddComponent<engine::ui::RectTransform>();
    rect.SetFixed({0.5f, 0.5f}, kGoalItemSize);
    auto& item = root.AddComponent<UIWinTargetItem>();
    auto& icon = Picture(root, "imgIcon", "", {0.5f, 0.5f}, {118.0f, 118.0f}, {-8.0f, -6.0f});
    icon.PreserveAspect = true;
    icon.RaycastTarget = false;
    item.imgIcon = &icon;
    auto& badge = Picture(root, "Badge", "Button", {1.0f, 1.0f}, {84.0f, 64.0f}, {-34.0f, -26.0f});
    badge.RaycastTarget = false;
    item.txtNum = &Label(badge.GetGameObject(), "txtNum", "0", 46, {0.5f, 0.5f}, {84.0f, 64.0f},
                         {0.0f, 0.0f}, UiKit::Ink);
}

void BuildResult(engine::GameObject& root) {
    UiKit::MakeScreen(root, kResultOrder);
    auto& screen = root.AddComponent<pfb_Result>();

    engine::GameObject& win = PopupFrame(root, "PopupWin", {920.0f, 1100.0f}, "LEVEL COMPLETE");
    auto& winPopup = win.AddComponent<PopupWin>();
    engine::GameObject& winPanel = *win.FindChild("Panel");
    Picture(winPanel, "Star", "Star3", {0.5f, 0.0f}, {300.0f, 300.0f}, {0.0f, 380.0f});
    Picture(winPanel, "Coin", "Coin", {0.5f, 0.0f}, {100.0f, 100.0f}, {-130.0f, 640.0f});
    winPopup.txtGoldReward = &Label(winPanel, "txtGoldReward", "+102", 72, {0.5f, 0.0f},
                                    {300.0f, 110.0f}, {60.0f, 640.0f}, UiKit::Ink);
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
    losePopup.btnBuy = &MakeButton(losePanel, "btnBuy", "ButtonGreen", "", {0.5f, 0.0f},
                                   {380.0f, 140.0f}, {-200.0f, 590.0f});
    losePopup.txtPriceLife =
        &Label(losePopup.btnBuy->GetGameObject(), "txtPriceLife",
               std::to_string(Constant::LifePrice), 60, {0.5f, 0.5f}, {340.0f, 120.0f});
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

void BuildTutorialPanel(engine::GameObject& root) {
    UiKit::MakeScreen(root, kTutorialOrder);
    auto& screen = root.AddComponent<pfb_TutorialPanel>();

    screen.panel = &Backdrop(root, "panel", "", kDim).GetGameObject();
    // The whole screen is the button that advances the lesson.
    engine::GameObject& click = UiKit::Fill(root, "btnClick");
    click.AddComponent<Empty4Raycast>();
    screen.btnClick = &click.AddComponent<engine::ui::Button>();

    engine::GameObject& focusLayout = UiKit::Fill(root, "LayoutForcus");
    auto& frame =
        Picture(focusLayout, "rectangleFocus", "FocusFrame", {0.5f, 0.5f}, {360.0f, 360.0f});
    frame.RaycastTarget = false;
    screen.rectangleFocus = frame.GetGameObject().GetComponent<engine::ui::RectTransform>();
    auto& glow = Picture(frame.GetGameObject(), "FX_Tutorial", "FocusFrame", {0.5f, 0.5f},
                         {420.0f, 420.0f}, {0.0f, 0.0f}, {1.0f, 0.95f, 0.6f, 0.6f});
    glow.RaycastTarget = false;
    screen.FX_Tutorial = &glow.GetGameObject();
    screen.LayoutForcus = &focusLayout;

    engine::GameObject& handLayout = UiKit::Fill(root, "LayoutMoveHand");
    auto& hand =
        Picture(handLayout, "HandTut", "Hand", {0.0f, 1.0f}, {180.0f, 180.0f}, {540.0f, -900.0f});
    hand.RaycastTarget = false;
    screen.HandTut = hand.GetGameObject().GetComponent<engine::ui::RectTransform>();
    screen.LayoutMoveHand = &handLayout;
    handLayout.SetActive(false);

    auto& guideZone =
        Picture(root, "GuideTxtZone", "Panel", {0.5f, 1.0f}, {940.0f, 260.0f}, {0.0f, -260.0f});
    guideZone.RaycastTarget = false;
    screen.GuideTxtZone = &guideZone.GetGameObject();
    screen.GuideTxt = &Label(guideZone.GetGameObject(), "GuideTxt", "Tap the well!", 60,
                             {0.5f, 0.5f}, {880.0f, 220.0f}, {0.0f, 0.0f}, UiKit::Ink);
}

}  // namespace

void RegisterScreenTemplates(engine::World& world) {
    engine::Resources& resources = world.GetResources();
    resources.RegisterPrefab(kGoalItemTemplate, BuildGoalItem);
    resources.RegisterPrefab("pfb_GamePlay", BuildGamePlay);
    resources.RegisterPrefab("pfb_Home", BuildHome);
    resources.RegisterPrefab("pfb_Result", BuildResult);
    resources.RegisterPrefab("pfb_TutorialPanel", BuildTutorialPanel);
}
