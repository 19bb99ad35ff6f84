/*
 * Stores a flight's ends and callback; Init must precede EndAction for the callback to run.
 */
#include "board/VFXMove.h"

#include <utility>

#include "engine/GameObject.h"
#include "foundation/CreateController.h"

void VFXMove::Dead() {
    if (CreateController* pools = CreateController::Instance()) {
        pools->Despawn(GetGameObject());
    }
}

void VFXMove::Init(const glm::vec3& newStartPos, const glm::vec3& newEndPos,
                   engine::Callback<void()> callback) {
    GetGameObject().transform.SetPosition(newStartPos);
    CallbackAfterStop = std::move(callback);
    startPos = newStartPos;
    endPos = newEndPos;
}

void VFXMove::EndAction() {
    // The callback is kept, so another call runs it again until Init replaces it.
    if (CallbackAfterStop) {
        CallbackAfterStop();
    }
}
