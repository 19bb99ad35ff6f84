#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// Five more summons for 100 coins or a rewarded ad. A child of the gameplay screen; shown by
// activating its object (the summoning well does that when no summons are left). The coin
// purchase is offered (its button on) only to a player who can pay; otherwise it is greyed with
// "Not enough coins" under it. That is decided when the popup opens and again whenever the coins
// change while it is open.
class PopupBuyMore : public engine::Component {
public:
    static constexpr int32_t PriceCoin = 100;
    static constexpr int32_t SummonsBought = 5;

    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnBuyByCoin = nullptr;
    engine::ui::Button* btnWatchAds = nullptr;
    // The line under the coin button that says why it is off; hidden while it is on.
    engine::ui::Text* txtBuyReason = nullptr;

    // The coin button on exactly when the profile holds the price, its reason line otherwise. The
    // first world calls it again whenever the coins change while the popup is open.
    void UpdateUI();
    // Deactivates the popup's own object.
    void OnClose();
    // With at least 100 coins: 100 coins for 5 more summons, then closes. Otherwise nothing.
    void OnBuyByCoin();
    // Asks for a rewarded ad; only an earned reward adds the 5 summons and closes. No ad ready:
    // the popup stays open and unchanged.
    void OnWatchAds();
    // The reward of the ad, on the main thread: 5 more summons, then closes.
    void OnRewardEarned(bool earned);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // 5 more summons on the board's well (its setter refreshes the number shown).
    static void AddSummons();
};
