#include "foundation/DespawnAuto.h"

#include "foundation/CreateController.h"

void DespawnAuto::Dead() {
    if (CreateController* controller = CreateController::Existing()) {
        controller->Despawn(GetGameObject());
    }
}

void DespawnAuto::OnDisable() {
    Dead();
}
