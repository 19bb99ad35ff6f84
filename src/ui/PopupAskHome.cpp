#include "ui/PopupAskHome.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/UIBehavior.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

void PopupAskHome::Awake() {
    UIBehavior::WireButton(btnYes, [this] { OnYes(); });
    UIBehavior::WireButton(btnNo, [this] { OnNo(); });
}

void PopupAskHome::OnYes() {
    OnNo();
    if (const UIManager* screens = UIManager::Existing();
        screens != nullptr && screens->pfb_GamePlay != nullptr) {
        screens->pfb_GamePlay->OnClickHome();
    }
}

void PopupAskHome::OnNo() {
    GetGameObject().SetActive(false);
}
