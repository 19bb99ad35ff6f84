#include "ui/UIManager.h"

#include "board/MapManager.h"
#include "flow/GameManager.h"
#include "meta/pfb_Home.h"
#include "meta/pfb_TutorialPanel.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

void UIManager::Initialize() {
    pfb_GamePlay = InstantiateAndSetExistUIByName<::pfb_GamePlay>("pfb_GamePlay");
    // The board reaches the gameplay screen's combo meter (the special slime's entrance).
    GameManager* levelManager = GameManager::Existing();
    if (pfb_GamePlay != nullptr && levelManager != nullptr && levelManager->MapManager != nullptr) {
        levelManager->MapManager->UIComboZone = pfb_GamePlay->UIComboZone;
    }
    pfb_Home = InstantiateAndSetExistUIByName<::pfb_Home>("pfb_Home");
    pfb_Result = InstantiateAndSetExistUIByName<::pfb_Result>("pfb_Result");
    pfb_TutorialPanel = InstantiateAndSetExistUIByName<::pfb_TutorialPanel>("pfb_TutorialPanel");
    if (pfb_GamePlay == nullptr || pfb_Home == nullptr || pfb_Result == nullptr ||
        pfb_TutorialPanel == nullptr) {
        return;  // an authoring error, already reported
    }
    pfb_GamePlay->ActiveNormalPopup(false);
    pfb_Result->ActiveNormalPopup(false);
    pfb_TutorialPanel->ActiveNormalPopup(false);
}

void UIManager::DeactivateAllPopup() {
    for (UIBehavior* screen : listPopup) {
        if (screen != nullptr && !screen->IsDestroyed()) {
            screen->ActiveNormalPopup(false);
        }
    }
}
