#include "meta/pfb_Home.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/Constant.h"
#include "flow/Facade.h"
#include "meta/PlayerData.h"

namespace {
const PlayerData* Profile() {
    const Facade* root = Facade::Existing();
    return root != nullptr ? root->PlayerData : nullptr;
}
}  // namespace

void pfb_Home::ActivePopup(bool active) {
    UIBehavior::ActivePopup(active);
    if (active) {
        UpdateUI();
    }
}

void pfb_Home::ActiveNormalPopup(bool active) {
    UIBehavior::ActiveNormalPopup(active);
    if (active) {
        UpdateUI();
    }
}

void pfb_Home::UpdateUI() {
    UIBehavior::UpdateUI();
    if (const PlayerData* profile = Profile(); profile != nullptr && txtLevel != nullptr) {
        txtLevel->SetText("LEVEL " + std::to_string(profile->GetCurrentLevel()));
    }
    UpdateUICoin();
    UpdateUILife();
}

void pfb_Home::UpdateUICoin() {
    if (const PlayerData* profile = Profile(); profile != nullptr && txtCoin != nullptr) {
        txtCoin->SetText(std::to_string(profile->GetCoin()));
    }
}

void pfb_Home::UpdateUILife() {
    const PlayerData* profile = Profile();
    if (profile == nullptr) {
        return;
    }
    if (txtLife != nullptr) {
        txtLife->SetText(std::to_string(profile->GetCurrentLife()) + "/" +
                         std::to_string(Constant::MaxLife));
    }
    if (txtTimeLifeRemain != nullptr) {
        txtTimeLifeRemain->GetGameObject().SetActive(profile->GetCurrentLife() !=
                                                     Constant::MaxLife);
    }
}
