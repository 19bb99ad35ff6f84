/*
 * Finds a screen's CanvasGroup on waking and shows or hides the screen through its opacity and
 * raycast blocking. Without a group the calls leave the screen itself unchanged.
 */
#include "ui/UIBehavior.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/Facade.h"
#include "ui/UIManager.h"

void UIBehavior::Awake() {
    CanvasComponent = GetGameObject().GetComponent<engine::ui::CanvasGroup>();
    SetUpCamera();
}

void UIBehavior::SetUpCamera() {
    if (Facade* root = Facade::Existing()) {
        RenderCamera = root->CAM_UI;
    }
}

void UIBehavior::ActivePopup(bool /*active*/) {
    if (UIManager* manager = UIManager::Existing()) {
        manager->DeactivateAllPopup();
    }
    // Must follow the hide-all pass: that pass also hides this screen when it is in the manager's
    // list, and the reverse order would leave it transparent.
    if (CanvasComponent != nullptr) {
        CanvasComponent->Alpha = 1.0f;
        CanvasComponent->BlocksRaycasts = true;
    }
}

void UIBehavior::ActiveNormalPopup(bool active) {
    if (CanvasComponent != nullptr) {
        CanvasComponent->Alpha = active ? 1.0f : 0.0f;
        CanvasComponent->BlocksRaycasts = active;
    }
}

void UIBehavior::SetInteractable(bool b) {
    if (CanvasComponent != nullptr) {
        CanvasComponent->Interactable = b;
    }
}

bool UIBehavior::IsShown() const {
    // Both conditions must hold, so a screen at opacity 0.9, or one that lets touches through,
    // counts as not shown.
    return CanvasComponent != nullptr && CanvasComponent->Alpha >= 1.0f &&
           CanvasComponent->BlocksRaycasts;
}

void UIBehavior::WireButton(engine::ui::Button* button, std::function<void()> action) {
    if (button != nullptr) {
        button->OnClick.AddListener(std::move(action));
    }
}
