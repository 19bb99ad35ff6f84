#include "pieces/BaseMainController.h"

#include "board/GridController.h"
#include "engine/Delegate.h"
#include "foundation/CreateController.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"

void BaseMainController::Awake() {
    Init();
    EventHandler::RegisterEvent<::END_STATE>(
        EventID::m_end_game,
        engine::Delegate<void(::END_STATE)>::Bind<&BaseMainController::EndState>(this));
    EventHandler::RegisterEvent<>(EventID::m_despawn,
                                  engine::Delegate<void()>::Bind<&BaseMainController::Dead>(this));
    m_Subscribed = true;
}

void BaseMainController::OnEnable() {
    OnReset();
}

void BaseMainController::OnDestroy() {
    // The subscriptions last as long as the copy; a copy that is destroyed (its pool torn down)
    // must not be called by a later "despawn".
    if (!m_Subscribed) {
        return;
    }
    m_Subscribed = false;
    EventHandler::UnregisterEvent<::END_STATE>(
        EventID::m_end_game,
        engine::Delegate<void(::END_STATE)>::Bind<&BaseMainController::EndState>(this));
    EventHandler::UnregisterEvent<>(
        EventID::m_despawn, engine::Delegate<void()>::Bind<&BaseMainController::Dead>(this));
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
