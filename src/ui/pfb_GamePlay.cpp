#include "ui/pfb_GamePlay.h"

#include <string>

#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "meta/PlayerData.h"

void pfb_GamePlay::UpdateUI() {
    UIBehavior::UpdateUI();
    const Facade* root = Facade::Existing();
    if (txtLevel != nullptr && root != nullptr && root->PlayerData != nullptr) {
        txtLevel->SetText("Level " + std::to_string(root->PlayerData->GetCurrentLevel()));
    }
}
