/*
 * Runs the choices after a lost level: gain a life, play again or go home. The life count in the
 * profile decides which buttons show, and UpdateUI rebuilds them from it after a purchase or an ad
 * reward. The two ways out send the despawn event before they switch screens.
 */
#include "ui/PopupLose.h"

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/Constant.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/SaturatingAdd.h"
#include "services/SoundManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdmobManager.h"
#include "ui/PriceOffer.h"
#include "ui/UIBehavior.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {
// Switches the button's whole object on or off, while PriceOffer::Show only sets whether a visible
// button can be used. A null button is skipped.
void SetShown(engine::ui::Button* button, bool shown) {
    if (button != nullptr) {
        button->GetGameObject().SetActive(shown);
    }
}
}  // namespace

void PopupLose::Awake() {
    UIBehavior::WireButton(btnBuy, [this] { OnBuy(); });
    UIBehavior::WireButton(btnWatchAds, [this] { OnWatchAds(); });
    UIBehavior::WireButton(btnPlayAgain, [this] { OnPlayAgain(); });
    UIBehavior::WireButton(btnHome, [this] { OnHome(); });
}

void PopupLose::OnEnable() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayAudioClip(SoundType::LEVEL_LOSE, true);
    }
    UpdateUI();
}

void PopupLose::UpdateUI() {
    const PlayerData* profile = Facade::CurrentPlayerData();
    // Without a profile the texts and buttons keep the state they had.
    if (profile == nullptr) {
        return;
    }
    const int32_t life = profile->GetCurrentLife();
    if (txtLife != nullptr) {
        txtLife->SetText(std::to_string(life) + "/" + std::to_string(Constant::MaxLife));
    }
    if (txtPriceLife != nullptr) {
        txtPriceLife->SetText(std::to_string(Constant::LifePrice));
    }
    // At 0 lives the two offers show and play again is hidden; at 1 or more it is the other way
    // round, so a player sees either a way to get a life or a way to use one.
    SetShown(btnBuy, life == 0);
    // A hidden buy button needs no reason either.
    PriceOffer::Show(btnBuy, txtBuyReason,
                     life == 0 ? PriceOffer::CoinReason(profile->GetCoin(), Constant::LifePrice)
                               : std::string_view{});
    SetShown(btnWatchAds, life == 0);
    SetShown(btnPlayAgain, life != 0);
}

void PopupLose::OnBuy() {
    PlayerData* profile = Facade::CurrentPlayerData();
    if (profile == nullptr || profile->GetCoin() < Constant::LifePrice) {
        return;
    }
    // The price is taken off by adding its negative, and the check above keeps the balance from
    // going below 0.
    profile->SetCoin(SaturatingAdd(profile->GetCoin(), -Constant::LifePrice));
    profile->SetCurrentLife(SaturatingAdd(profile->GetCurrentLife(), 1));
    UpdateUI();
}

void PopupLose::OnWatchAds() {
    AdmobManager* ads = AdManager::Instance();
    if (ads == nullptr) {
        return;
    }
    // The reward may come after this popup is gone (the world torn down): the handle says so.
    engine::Weak<PopupLose> self(this);
    ads->ShowRewardAd([self](bool earned) {
        if (PopupLose* popup = self.Get()) {
            popup->OnRewardEarned(earned);
        }
    });
}

void PopupLose::OnRewardEarned(bool earned) {
    // Looked up when the reward arrives, so no profile pointer is held while the ad runs.
    PlayerData* profile = Facade::CurrentPlayerData();
    if (!earned || profile == nullptr) {
        return;
    }
    // From 0 lives this gives 2, so the refresh below replaces both offers with play again.
    profile->SetCurrentLife(SaturatingAdd(profile->GetCurrentLife(), LivesPerAd));
    UpdateUI();
}

void PopupLose::OnPlayAgain() {
    // Play again is offered only with a life left; a level is never started without one.
    const PlayerData* profile = Facade::CurrentPlayerData();
    if (profile == nullptr || profile->GetCurrentLife() == 0) {
        return;
    }
    // Sent before START is set, so the event concerns the level just lost and not the one about to
    // begin.
    EventHandler::ExecuteEvent(EventID::m_despawn);
    if (GameManager* levelManager = GameManager::Existing()) {
        levelManager->SetGAME_STATE(::GAME_STATE::START);
    }
    if (const UIManager* screens = UIManager::Existing()) {
        screens->SwitchScreen(screens->pfb_Result, screens->pfb_GamePlay);
    }
}

void PopupLose::OnHome() {
    // Going home costs no life, so there is no life check here as there is in OnPlayAgain.
    EventHandler::ExecuteEvent(EventID::m_despawn);
    if (const UIManager* screens = UIManager::Existing()) {
        screens->SwitchScreen(screens->pfb_Result, screens->HomeScreen());
    }
}
