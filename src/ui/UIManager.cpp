/*
 * Switches screens through their virtual ActiveNormalPopup, so a screen's own override runs on
 * each change.
 */
#include "ui/UIManager.h"

void UIManager::SetHomeScreen(UIBehavior* home) {
    m_HomeScreen = home;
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
        // The list is only appended to, so destroyed screens may remain in it and are skipped.
        if (screen != nullptr && !screen->IsDestroyed()) {
            screen->ActiveNormalPopup(false);
        }
    }
}
