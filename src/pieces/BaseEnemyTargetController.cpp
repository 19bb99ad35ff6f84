/*
 * Passes droplets from a monster on to Damage and reports the target as collected from inside
 * Dead, so the report follows a death whatever caused it.
 */
#include "pieces/BaseEnemyTargetController.h"

#include "flow/GameManager.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "services/SoundManager.h"

void BaseEnemyTargetController::Dead() {
    BaseTargetController::Dead();
    CollectItem();
}

void BaseEnemyTargetController::OnProcessBullet(BaseMainController* Obj) {
    if (Obj != nullptr && Obj->MAIN_TYPE() == ::MAIN_TYPE::MONSTER) {
        if (TargetData.TARGET_TYPE == ::TARGET_TYPE::ROCK) {
            if (SoundManager* sound = SoundManager::Instance()) {
                sound->PlayAudioClip(SoundType::ROCK_BREAK, true);
            }
        }
        Damage();
    }
}

void BaseEnemyTargetController::CollectItem() {
    const GameManager* gameManager = GameManager::Instance();
    // The base Dead has already run when Dead calls this, so outside START the target still goes
    // but no event is sent.
    if (gameManager == nullptr || gameManager->GetGAME_STATE() != ::GAME_STATE::START) {
        return;
    }
    EventHandler::ExecuteEvent<BaseTargetController*>(EventID::m_collect_target, this);
}
