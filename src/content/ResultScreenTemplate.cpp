// The result screen and its win and lose popups.

#include <string>

#include "content/ScreenParts.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Constant.h"
#include "ui/pfb_Result.h"

void ScreenParts::BuildResult(engine::GameObject& root) {
    UiKit::MakeScreen(root, ResultOrder);
    auto& screen = root.AddComponent<pfb_Result>();

    engine::GameObject& win = PopupFrame(root, "PopupWin", {920.0f, 1100.0f}, "LEVEL COMPLETE");
    auto& winPopup = win.AddComponent<PopupWin>();
    engine::GameObject& winPanel = *win.FindChild("Panel");
    // A trophy, not a star badge: a badge with a 3 on it reads as a rating of three stars.
    UiKit::Picture(winPanel, "Trophy", "Trophy", {0.5f, 0.0f}, {300.0f, 300.0f}, {0.0f, 380.0f});
    Picture(winPanel, "Coin", "Coin", {0.5f, 0.0f}, {100.0f, 100.0f}, {-130.0f, 640.0f});
    winPopup.txtGoldReward = &Label(winPanel, "txtGoldReward", "0", 72, {0.5f, 0.0f},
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
    const UiKit::PriceButton buyLife = UiKit::MakePriceButton(
        losePanel, "btnBuy", "ButtonGreen", "txtPriceLife", Constant::LifePrice, {0.5f, 0.0f},
        {380.0f, 140.0f}, {-200.0f, 590.0f});
    losePopup.btnBuy = buyLife.Button;
    losePopup.txtPriceLife = buyLife.Price;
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
