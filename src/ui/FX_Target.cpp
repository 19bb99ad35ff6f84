/*
 * Takes an icon through a bounce, a wait and a flight: Init starts the bounce and a delayed call,
 * the delayed call runs Fly, and the end of the flight calls Dead, which hands the object back.
 * The four tween handles are the shared state. KillTweens stops them before a reuse and on
 * disabling, so no callback of an old run acts on the icon later.
 */
#include "ui/FX_Target.h"

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/Facade.h"
#include "foundation/CreateController.h"
#include "foundation/EnumUtil.h"

void FX_Target::Init(::TARGET_TYPE _type, engine::GameObject& endPos, glm::vec2 startSize,
                     glm::vec2 endSize) {
    KillTweens();
    const Facade* root = Facade::Existing();
    // Without an image or a Facade the icon keeps its earlier sprite, and the flight still runs.
    if (imgTarget != nullptr && root != nullptr) {
        imgTarget->SetSprite(root->GetSpriteUI(EnumUtil::ToName(_type)));
    }
    if (rect != nullptr) {
        rect->SizeDelta = startSize;
    }
    // Interface y runs down the screen: a negative punch lifts the icon.
    m_Bounce = engine::Tweens::PunchPosition(GetGameObject(), {0.0f, -BounceHeight, 0.0f},
                                             engine::Rng().Range(0.0f, 1.0f), 10, 1.0f)
                   .SetEase(engine::Ease::IN_BACK)
                   .SetTarget(GetGameObject());
    // Held weakly, because the goal may be destroyed during the delay; the callback then ends the
    // icon without a flight.
    engine::Weak<engine::GameObject> destination(&endPos);
    m_Delay = engine::Tweens::DelayedCall(FlightDelaySeconds,
                                          [this, destination, endSize] {
                                              if (engine::GameObject* end = destination.Get()) {
                                                  Fly(*end, endSize);
                                              } else {
                                                  Dead();
                                              }
                                          })
                  .SetRealTime()
                  .SetTarget(GetGameObject());
}

void FX_Target::Fly(engine::GameObject& endPos, glm::vec2 endSize) {
    // The bounce moves the same object, so it must stop before the flight reads its starting
    // position.
    m_Bounce.Kill();
    const engine::ui::RectPlacement end = engine::ui::RectTransform::PlacementOf(endPos);
    const glm::vec2 to = end.Screen.Center();
    if (rect == nullptr) {
        Dead();
        return;
    }
    // Of the two tweens started here only this one calls Dead, so the icon is handed back once.
    m_Flight =
        engine::Tweens::Value(rect->GetScreenPosition(), to, FlightSeconds,
                              [this](const glm::vec2& point) { rect->SetScreenPosition(point); })
            .SetEase(engine::Ease::IN_BACK)
            .SetTarget(GetGameObject())
            .OnComplete([this] { Dead(); });
    // The size follows the flight's own easing, so the icon lands at the goal's size.
    m_Resize = engine::Tweens::Value(rect->SizeDelta, endSize, FlightSeconds,
                                     [this](const glm::vec2& size) { rect->SizeDelta = size; })
                   .SetEase(engine::Ease::IN_BACK)
                   .SetTarget(GetGameObject());
}

void FX_Target::Dead() {
    if (CreateController* pools = CreateController::Instance()) {
        pools->Despawn(GetGameObject());
    } else {
        // Without a pool controller the object is just switched off.
        GetGameObject().SetActive(false);
    }
}

void FX_Target::OnDisable() {
    KillTweens();
}

void FX_Target::KillTweens() const {
    m_Bounce.Kill();
    m_Delay.Kill();
    m_Flight.Kill();
    m_Resize.Kill();
}
