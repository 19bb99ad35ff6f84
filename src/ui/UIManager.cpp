#include "ui/UIManager.h"

#include "meta/pfb_Home.h"
#include "meta/pfb_TutorialPanel.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

void UIManager::Initialize() {
    pfb_GamePlay = InstantiateAndSetExistUIByName<::pfb_GamePlay>("pfb_GamePlay");
    pfb_Home = InstantiateAndSetExistUIByName<::pfb_Home>("pfb_Home");
    m_HomeScreen = pfb_Home;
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

void UIManager::SwitchScreen(UIBehavior* from, UIBehavior* to) const {
    if (from != nullptr) {
        from->ActiveNormalPopup(false);
    }
    if (to != nullptr) {
        to->ActiveNormalPopup(true);
    }
}

void UIManager::DeactivateAllPopup() {
    for (UIBehavior* screen : listPopup) {
        if (screen != nullptr && !screen->IsDestroyed()) {
            screen->ActiveNormalPopup(false);
        }
    }
}
