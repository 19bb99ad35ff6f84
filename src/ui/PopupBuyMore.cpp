/*
 * Sells extra summons for the board's well, for coins or for a rewarded ad. The coin path finishes
 * within the click, while the ad path returns at once and finishes in a callback. Both then go
 * through AddSummons and OnClose.
 */
#include "ui/PopupBuyMore.h"

#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "foundation/SaturatingAdd.h"
#include "pieces/CreatorWellController.h"
#include "pieces/LevelParts.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"
#include "ui/PriceOffer.h"
#include "ui/UIBehavior.h"

void PopupBuyMore::Awake() {
    UIBehavior::WireButton(btnClose, [this] { OnClose(); });
    UIBehavior::WireButton(btnBuyByCoin, [this] { OnBuyByCoin(); });
    UIBehavior::WireButton(btnWatchAds, [this] { OnWatchAds(); });
}

void PopupBuyMore::OnEnable() {
    UpdateUI();
}

void PopupBuyMore::UpdateUI() {
    const PlayerData* profile = Facade::CurrentPlayerData();
    // A missing profile counts as 0 coins, which is below the price, so the button goes off with
    // the reason shown.
    const int32_t coins = profile != nullptr ? profile->GetCoin() : 0;
    PriceOffer::Show(btnBuyByCoin, txtBuyReason, PriceOffer::CoinReason(coins, PriceCoin));
}

void PopupBuyMore::OnClose() {
    GetGameObject().SetActive(false);
}

void PopupBuyMore::OnBuyByCoin() {
    const Facade* root = Facade::Existing();
    // Checks the balance again, because the button's state is only as fresh as the last UpdateUI.
    if (root == nullptr || root->PlayerData == nullptr || root->PlayerData->GetCoin() < PriceCoin) {
        return;
    }
    root->PlayerData->SetCoin(SaturatingAdd(root->PlayerData->GetCoin(), -PriceCoin));
    AddSummons();
    OnClose();
}

void PopupBuyMore::OnWatchAds() {
    AdmobManager* ads = AdManager::Instance();
    if (ads == nullptr) {
        return;
    }
    // The reward may come after this popup is gone (the world torn down): the handle says so.
    engine::Weak<PopupBuyMore> self(this);
    ads->ShowRewardAd([self](bool earned) {
        if (PopupBuyMore* popup = self.Get()) {
            popup->OnRewardEarned(earned);
        }
    });
}

void PopupBuyMore::OnRewardEarned(bool earned) {
    // Without the reward the popup stays open, so the other choices remain.
    if (!earned) {
        return;
    }
    AddSummons();
    OnClose();
}

void PopupBuyMore::AddSummons() {
    CreatorWellController* well = LevelParts::Well();
    if (well == nullptr) {
        engine::Log::Error("PopupBuyMore: no summoning well to add summons to");
        return;
    }
    // Adds to the number left instead of replacing it: 0 becomes 5, and 2 would become 7.
    well->SetCurrentCreateNumber(well->GetCurrentCreateNumber() + SummonsBought);
}
