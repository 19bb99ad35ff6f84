#include "pieces/BaseMainController.h"

#include "board/GridController.h"
#include "engine/Delegate.h"
#include "foundation/CreateController.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/PoolIdentify.h"

void BaseMainController::Awake() {
    Init();
    m_Events.Add<::END_STATE>(
        EventID::m_end_game,
        engine::Delegate<void(::END_STATE)>::Bind<&BaseMainController::EndState>(this));
    m_Events.Add<>(EventID::m_despawn,
                   engine::Delegate<void()>::Bind<&BaseMainController::LeaveLevel>(this));
}

void BaseMainController::OnEnable() {
    OnReset();
}

void BaseMainController::OnDestroy() {
    // The subscriptions last as long as the copy; a copy that is destroyed (its pool torn down)
    // must not be called by a later "despawn".
    m_Events.RemoveAll();
}

void BaseMainController::Dead() {
    if (CreateController* createController = CreateController::Instance()) {
        createController->Despawn(GetGameObject());
    }
    if (CurrentGridController != nullptr) {
        CurrentGridController->isEmpty = true;
    }
}

void BaseMainController::LeaveLevel() {
    // The subscription lasts as long as the copy: a copy resting in its pool hears the level
    // end too, and has neither a place to leave nor a cell to free.
    if (PoolIdentify::IsStored(GetGameObject())) {
        return;
    }
    Dead();
}

void BaseMainController::EndState(::END_STATE /*state*/) {}
