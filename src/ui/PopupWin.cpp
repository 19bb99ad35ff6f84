#include "ui/PopupWin.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "services/SoundManager.h"
#include "ui/UIBehavior.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

void PopupWin::Awake() {
    UIBehavior::WireButton(btnNextLevel, [this] { OnNextLevel(); });
    UIBehavior::WireButton(btnHome, [this] { OnClickHome(); });
}

void PopupWin::OnEnable() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayAudioClip(SoundType::LEVEL_COMPLETE, true);
    }
    UpdateUI();
    m_Profile = Facade::CurrentPlayerData();
    m_RewardOwed = m_Profile.Get() != nullptr;
}

void PopupWin::OnDisable() {
    EarnGoldReward();
}

void PopupWin::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        EarnGoldReward();
    }
}

void PopupWin::OnApplicationQuit() {
    EarnGoldReward();
}

void PopupWin::UpdateUI() {
    const Facade* root = Facade::Existing();
    if (root == nullptr || root->PlayerData == nullptr) {
        return;
    }
    GoldRewardNum = RewardForLevel(root->PlayerData->GetCurrentLevel());
    if (txtGoldReward != nullptr) {
        txtGoldReward->SetText(std::to_string(GoldRewardNum));
    }
}

void PopupWin::EarnGoldReward() {
    if (!m_RewardOwed) {
        return;
    }
    // Settled before paying, so nothing the coin setter sets off can pay it a second time.
    m_RewardOwed = false;
    if (PlayerData* profile = m_Profile.Get()) {
        profile->SetCoin(profile->GetCoin() + GoldRewardNum);
    }
}

void PopupWin::OnNextLevel() {
    EventHandler::ExecuteEvent(EventID::m_despawn);
    if (GameManager* levelManager = GameManager::Existing()) {
        levelManager->SetGAME_STATE(::GAME_STATE::START);
    }
    if (const UIManager* screens = UIManager::Existing()) {
        screens->SwitchScreen(screens->pfb_Result, screens->pfb_GamePlay);
    }
    EarnGoldReward();
}

void PopupWin::OnClickHome() {
    EventHandler::ExecuteEvent(EventID::m_despawn);
    if (const UIManager* screens = UIManager::Existing()) {
        screens->SwitchScreen(screens->pfb_Result, screens->HomeScreen());
    }
    EarnGoldReward();
}
