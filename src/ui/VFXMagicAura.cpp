#include "ui/VFXMagicAura.h"

#include "engine/GameObject.h"
#include "foundation/CreateController.h"

void VFXMagicAura::Dead() {
    if (CreateController* pools = CreateController::Instance()) {
        pools->Despawn(GetGameObject());
    }
}

void VFXMagicAura::OnEnable() {
    // Deactivation stops the previous removal, so every showing counts its own five seconds.
    StartRoutine(RemoveLater());
}

engine::Routine VFXMagicAura::RemoveLater() {
    co_await engine::WaitForSecondsRealtime(LifeSeconds);
    Dead();
}
