#include "meta/pfb_TutorialPanel.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/ui/RectTransform.h"

void pfb_TutorialPanel::Awake() {
    UIBehavior::Awake();
    // The authored look, to come back to after the lesson moves things around. The template's
    // fields are wired before its components wake.
    if (FX_Tutorial != nullptr) {
        ScaleFXVal = FX_Tutorial->transform.LocalScale.x;
    }
    if (rectangleFocus != nullptr) {
        InitSizeDelta = rectangleFocus->SizeDelta;
    }
}

void pfb_TutorialPanel::ActiveNormalPopup(bool active) {
    UIBehavior::ActiveNormalPopup(active);
    if (active) {
        return;
    }
    StopAllRoutines();
    for (engine::GameObject* moving :
         {FX_Tutorial, LayoutForcus, LayoutMoveHand, GuideTxtZone, panel}) {
        if (moving != nullptr) {
            engine::Tweens::Kill(moving, false);
        }
    }
    if (rectangleFocus != nullptr) {
        engine::Tweens::Kill(&rectangleFocus->GetGameObject(), false);
    }
    if (HandTut != nullptr) {
        engine::Tweens::Kill(&HandTut->GetGameObject(), false);
    }
}
