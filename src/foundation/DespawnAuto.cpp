#include "foundation/DespawnAuto.h"

#include "foundation/CreateController.h"

void DespawnAuto::Dead() {
    // Never brings a controller back: copies also return themselves while a world is torn down.
    if (CreateController* controller = CreateController::Existing()) {
        controller->Despawn(GetGameObject());
    }
}

void DespawnAuto::OnDisable() {
    Dead();
}
