#include "pieces/BaseMainController.h"

#include "board/GridController.h"
#include "engine/Delegate.h"
#include "foundation/CreateController.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"

void BaseMainController::Awake() {
    Init();
    m_Events.Add<::END_STATE>(
        EventID::m_end_game,
        engine::Delegate<void(::END_STATE)>::Bind<&BaseMainController::EndState>(this));
    m_Events.Add<>(EventID::m_despawn,
                   engine::Delegate<void()>::Bind<&BaseMainController::Dead>(this));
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

void BaseMainController::EndState(::END_STATE /*state*/) {}
