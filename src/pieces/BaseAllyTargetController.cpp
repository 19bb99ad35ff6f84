/*
 * Turns droplets from a monster into growth and full growth into a harvest: OnProcessBullet passes
 * them to Heal, which raises the level, while CollectItem, run on each enable, ends the target and
 * announces it.
 */
#include "pieces/BaseAllyTargetController.h"

#include "board/GridController.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "services/SoundManager.h"

void BaseAllyTargetController::OnEnable() {
    BaseTargetController::OnEnable();
    CollectItem();
}

void BaseAllyTargetController::Heal() {
    if (CurrentStat.isLevelMax) {
        return;
    }
    if (CurrentGridController == nullptr) {
        return;
    }
    const auto& properties = CurrentGridController->GridData.GridProperties;
    if (properties == nullptr || properties->GRID_TYPE != ::GRID_TYPE::NORMAL) {
        return;
    }
    // Raised before VisualizeByLevel, which has to work from the new level; Heal itself does not
    // call CollectItem.
    CurrentStat.Level += 1;
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayAudioClip(SoundType::CROP_GROW, true);
    }
    VisualizeByLevel();
}

void BaseAllyTargetController::OnProcessBullet(BaseMainController* Obj) {
    if (Obj != nullptr && Obj->MAIN_TYPE() == ::MAIN_TYPE::MONSTER) {
        Heal();
    }
}

void BaseAllyTargetController::CollectItem() {
    if (CurrentGridController == nullptr || CurrentGridController->isEmpty ||
        !CurrentStat.isLevelMax) {
        return;
    }
    Dead();
    // Sent after Dead, so listeners receive a target that has already been taken down.
    EventHandler::ExecuteEvent<BaseTargetController*>(EventID::m_collect_target, this);
}
