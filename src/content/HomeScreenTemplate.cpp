// The home screen: the next level, coins, lives and their countdown, start, and its popups.

#include <string>

#include "content/ArtLookup.h"
#include "content/ScreenParts.h"
#include "content/TestAdTemplates.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Constant.h"
#include "meta/KeyboardShortcuts.h"
#include "meta/PopupSettings.h"
#include "meta/pfb_Home.h"

// Builds the whole home screen under `root` and hands pfb_Home pointers to the parts it drives. In
// the position arguments the first pair is the anchor, from 0 to 1 across the parent, with y = 0
// at the top; the last pair is the offset from it, with y growing downwards. So things hung from
// the bottom edge have negative y offsets. Captions set here are starting texts, not values read
// from the profile.
void ScreenParts::BuildHome(engine::GameObject& root) {
    UiKit::MakeScreen(root, HomeOrder);
    auto& home = root.AddComponent<pfb_Home>();

    // Made before the other children so that it lies behind them; the popups come last for the
    // opposite reason.
    Backdrop(root, "Background", "Backdrop");
    // The banner ad takes the band above the top bar; the title and the logo make room for it.
    UiKit::ShadowedLabel(root, "Title", "SLIMEWELL", 132, {0.5f, 0.0f}, {1000.0f, 180.0f},
                         {0.0f, 485.0f}, UiKit::White);
    Picture(root, "Logo", "Logo", {0.5f, 0.0f}, {480.0f, 480.0f}, {0.0f, 845.0f});

    // Coins on the left of the top bar, lives and their countdown on the right.
    constexpr float topBarY = BannerHeight + 110.0f;
    // The two bars mirror each other: 400 wide and centred 240 from their own edge, each leaves a
    // margin of 240 - 200 = 40.
    engine::GameObject& coins =
        Picture(root, "CoinBar", "TopBar", {0.0f, 0.0f}, {400.0f, 120.0f}, {240.0f, topBarY})
            .GetGameObject();
    Picture(coins, "Coin", "Coin", {0.0f, 0.5f}, {100.0f, 100.0f}, {60.0f, 0.0f});
    // Moved 40 right of the bar's middle to clear the coin: the label starts at 200 + 40 - 130 =
    // 110, just where the coin ends (60 + 50).
    home.txtCoin =
        &Label(coins, "txtCoin", "100", 60, {0.5f, 0.5f}, {260.0f, 100.0f}, {40.0f, 0.0f});

    engine::GameObject& lives =
        Picture(root, "LifeBar", "TopBar", {1.0f, 0.0f}, {400.0f, 120.0f}, {-240.0f, topBarY})
            .GetGameObject();
    Picture(lives, "Heart", "Heart", {0.0f, 0.5f}, {100.0f, 100.0f}, {60.0f, 0.0f});
    // Both halves come from the constant, so the starting caption shows full lives even if the
    // maximum changes.
    home.txtLife =
        &Label(lives, "txtLife",
               std::to_string(Constant::MaxLife) + "/" + std::to_string(Constant::MaxLife), 60,
               {0.5f, 0.5f}, {200.0f, 100.0f}, {10.0f, 0.0f});
    home.btnPlusLife = &MakeButton(lives, "btnPlusLife", "IconPlus", "", {1.0f, 0.5f},
                                   {90.0f, 90.0f}, {-55.0f, 0.0f});
    // Anchored to the bar's bottom edge with a positive offset, so it hangs just below the bar.
    home.txtTimeLifeRemain = &Label(lives, "txtTimeLifeRemain", "30 : 00", 44, {0.5f, 1.0f},
                                    {300.0f, 60.0f}, {0.0f, 45.0f});
    // Hidden at first to agree with the full lives shown above: there is nothing to count down to.
    home.txtTimeLifeRemain->GetGameObject().SetActive(false);

    // The stars of every level's best rating, over the level: how far the player has come.
    engine::GameObject& stars =
        Picture(root, "StarBar", "TopBar", {0.5f, 0.0f}, {260.0f, 86.0f}, {0.0f, 1064.0f})
            .GetGameObject();
    Picture(stars, "Star", "RatingStar", {0.0f, 0.5f}, {88.0f, 88.0f}, {46.0f, -4.0f});
    home.txtStars =
        &Label(stars, "txtStars", "0", 54, {0.5f, 0.5f}, {160.0f, 86.0f}, {36.0f, 0.0f});
    home.txtLevel = &Label(root, "txtLevel", "LEVEL 1", 96, {0.5f, 0.0f}, {800.0f, 140.0f},
                           {0.0f, 1160.0f}, UiKit::Orange);
    // Numbers over pictures (the bars, the backdrop) carry an outline.
    for (engine::ui::Text* number :
         {home.txtCoin, home.txtLife, home.txtTimeLifeRemain, home.txtLevel, home.txtStars}) {
        // The loop dereferences each pointer, so it must come after all five labels are made. A
        // new number over a picture has to be added to the list.
        UiKit::Outline(*number);
    }
    home.btnStart = &MakeButton(root, "btnStart", "ButtonGreen", "PLAY", {0.5f, 0.0f},
                                {600.0f, 210.0f}, {0.0f, 1400.0f});
    home.btnGuide = &MakeButton(root, "btnGuide", "ButtonBlue", "HOW TO PLAY", {0.5f, 0.0f},
                                {520.0f, 140.0f}, {0.0f, 1640.0f});
    home.btnSettings = &MakeButton(root, "btnSettings", "ButtonBlue", "SETTINGS", {0.5f, 0.0f},
                                   {420.0f, 110.0f}, {0.0f, 1805.0f});

    // Popups: children of the screen, shown by activating them.
    engine::GameObject& guide = PopupFrame(root, "PopupGuide", {900.0f, 1200.0f}, "HOW TO PLAY");
    auto& guidePopup = guide.AddComponent<PopupGuide>();
    // The result is dereferenced unchecked: PopupFrame has to supply a child named "Panel". The
    // other two popups rely on this as well.
    engine::GameObject& guidePanel = *guide.FindChild("Panel");
    // Each string becomes a label of its own, so sentences are broken by hand to fit the width.
    const char* lines[] = {
        "Tap the well to summon slimes.",  "Drag a slime onto its twin", "to merge them.",
        "Merged slimes splash the board:", "clean cells, break rocks,",  "grow the crops!"};
    float y = 260.0f;
    for (const char* line : lines) {
        Label(guidePanel, "Line", line, 52, {0.5f, 0.0f}, {840.0f, 80.0f}, {0.0f, y}, UiKit::Ink);
        // Six lines run from 260 to 260 + 5 x 110 = 810. The close button's top is at 1200 - 120 -
        // 70 = 1010, which leaves room for one more line but not for two.
        y += 110.0f;
    }
    guidePopup.btnClose = &MakeButton(guidePanel, "btnClose", "ButtonRed", "CLOSE", {0.5f, 1.0f},
                                      {420.0f, 140.0f}, {0.0f, -120.0f});
    guide.SetActive(false);

    engine::GameObject& buyLife =
        PopupFrame(root, "PopupBuyMoreLife", {900.0f, 1000.0f}, "MORE LIVES");
    auto& buyLifePopup = buyLife.AddComponent<PopupBuyMoreLife>();
    engine::GameObject& buyPanel = *buyLife.FindChild("Panel");
    Picture(buyPanel, "Heart", "Heart", {0.5f, 0.0f}, {240.0f, 240.0f}, {0.0f, 380.0f});
    Label(buyPanel, "Offer", "+1 life", 64, {0.5f, 0.0f}, {700.0f, 100.0f}, {0.0f, 580.0f},
          UiKit::Ink);
    // Returns the button and its price text together; both are kept, so the popup can reach the
    // price as well as the button.
    const UiKit::PriceButton buyByCoin = UiKit::MakePriceButton(
        buyPanel, "btnBuyByCoin", "ButtonGreen", "txt_BuyCoin", Constant::LifePrice, {0.5f, 1.0f},
        {360.0f, 140.0f}, {-200.0f, -250.0f});
    buyLifePopup.btnBuyByCoin = buyByCoin.Button;
    buyLifePopup.txt_BuyCoin = buyByCoin.Price;
    // The amount in this caption is plain text, unlike the coin price, which comes from a
    // constant.
    buyLifePopup.btnWatchAds = &MakeButton(buyPanel, "btnWatchAds", "ButtonBlue", "+2 AD",
                                           {0.5f, 1.0f}, {360.0f, 140.0f}, {200.0f, -250.0f});
    // At full lives the ad is greyed like the coin price.
    buyLifePopup.btnWatchAds->SetDisabledSprite(InterfaceSprite("ButtonGrey"));
    // Each reason line shares the x offset of its button and sits under it: the button's lower
    // edge is 250 - 70 = 180 above the panel's bottom, the line's middle 145.
    buyLifePopup.txtBuyReason =
        &ReasonLine(buyPanel, "txtBuyReason", {0.5f, 1.0f}, 420.0f, {-200.0f, -145.0f});
    buyLifePopup.txtAdReason =
        &ReasonLine(buyPanel, "txtAdReason", {0.5f, 1.0f}, 420.0f, {200.0f, -145.0f});
    // Centred 40 inside the corner and 110 wide, so it sticks out 55 - 40 = 15 past the panel's
    // edges.
    buyLifePopup.btnClose = &MakeButton(buyPanel, "btnClose", "IconClose", "", {1.0f, 0.0f},
                                        {110.0f, 110.0f}, {-40.0f, 40.0f});
    buyLife.SetActive(false);

    engine::GameObject& settings = PopupFrame(root, "PopupSettings", {900.0f, 1140.0f}, "SETTINGS");
    auto& settingsPopup = settings.AddComponent<PopupSettings>();
    engine::GameObject& settingsPanel = *settings.FindChild("Panel");
    // One switch per setting, one under the other; the caption says its state.
    constexpr float firstSwitchTop = 250.0f;
    // Switches of 140 leave gaps of 25. Five of them stand at 250, 415, 580, 745 and 910, the last
    // ending at 980; a sixth would end at 1145, past the popup's 1140, so it needs a taller frame.
    constexpr float switchPitch = 165.0f;
    float switchTop = firstSwitchTop;
    // Returns the button and writes its caption label through `text`. It also moves `switchTop` on
    // by one pitch, so the order of the calls below is the order on screen.
    const auto makeSwitch = [&settingsPanel, &switchTop](
                                const char* name, const char* textName, const std::string& caption,
                                engine::ui::Text*& text) -> engine::ui::Button* {
        engine::ui::Button& button = MakeButton(settingsPanel, name, "ButtonBlue", "", {0.5f, 0.0f},
                                                {760.0f, 140.0f}, {0.0f, switchTop});
        text =
            &Label(button.GetGameObject(), textName, caption, 52, {0.5f, 0.5f}, {740.0f, 140.0f});
        switchTop += switchPitch;
        return &button;
    };
    // Caption() words both states, so these starting texts have the same form as any other caption
    // made with it. The flag is a fixed starting state; no saved setting is read here.
    settingsPopup.btnSound = makeSwitch(
        "btnSound", "txtSound", PopupSettings::Caption("SOUND", true), settingsPopup.txtSound);
    settingsPopup.btnMusic = makeSwitch(
        "btnMusic", "txtMusic", PopupSettings::Caption("MUSIC", true), settingsPopup.txtMusic);
    settingsPopup.btnVibrate =
        makeSwitch("btnVibrate", "txtVibrate", PopupSettings::Caption("VIBRATION", true),
                   settingsPopup.txtVibrate);
    settingsPopup.btnHints = makeSwitch(
        "btnHints", "txtHints", PopupSettings::Caption("HINTS", true), settingsPopup.txtHints);
    // The one switch that starts as off.
    settingsPopup.btnReducedMotion =
        makeSwitch("btnReducedMotion", "txtReducedMotion",
                   PopupSettings::Caption("REDUCED MOTION", false), settingsPopup.txtReducedMotion);
    settingsPopup.btnClose = &MakeButton(settingsPanel, "btnClose", "IconClose", "", {1.0f, 0.0f},
                                         {110.0f, 110.0f}, {-40.0f, 40.0f});
    settings.SetActive(false);

    // The popups are children of this screen, so these pointers stay good while the screen's tree
    // stands, whether a popup is active or not.
    home.PopupGuide = &guidePopup;
    home.PopupBuyMoreLife = &buyLifePopup;
    home.PopupSettings = &settingsPopup;

    // The desktop keys, once for the whole run: the home screen is never destroyed.
    UiKit::Node(root, "KeyboardShortcuts", {0.0f, 0.0f}, {0.0f, 0.0f})
        .AddComponent<KeyboardShortcuts>();
}
