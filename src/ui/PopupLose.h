#pragma once

#include "engine/Component.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The lose popup of the result screen: lives "N/5", a life for coins or two for a rewarded ad
// (offered only with no life left), play again (only with a life left) and home.
class PopupLose : public engine::Component {
public:
    // Lives a watched rewarded ad grants.
    static constexpr int32_t LivesPerAd = 2;

    engine::ui::Button* btnBuy = nullptr;
    engine::ui::Button* btnWatchAds = nullptr;
    engine::ui::Button* btnPlayAgain = nullptr;
    engine::ui::Button* btnHome = nullptr;
    engine::ui::Text* txtLife = nullptr;
    engine::ui::Text* txtPriceLife = nullptr;
    // The line under the buy button that says why it is off; hidden while it is on or hidden.
    engine::ui::Text* txtBuyReason = nullptr;

    // Lives and price; buy and watch-ad active only at 0 lives, play again only above 0; the buy
    // button on only with the price in coins, else greyed with "Not enough coins" under it. The
    // first world calls it again whenever the coins or the lives change while the popup is open.
    void UpdateUI();
    // With at least the life price in coins: the price for one life. Otherwise nothing.
    void OnBuy();
    // Asks for a rewarded ad; only an earned reward grants the two lives.
    void OnWatchAds();
    // The reward of the ad, on the main thread: two lives, then UpdateUI.
    void OnRewardEarned(bool earned);
    // "despawn", START of the same level, result hidden, gameplay shown. Only with a life left.
    void OnPlayAgain();
    // "despawn", result hidden, home shown.
    void OnHome();

protected:
    void Awake() override;
    // Each time it is shown: LEVEL_LOSE, then UpdateUI.
    void OnEnable() override;
};
