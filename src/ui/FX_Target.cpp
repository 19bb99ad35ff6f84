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

void FX_Target::Init(::TARGET_TYPE _type, engine::GameObject& endPos) {
    KillTweens();
    const Facade* root = Facade::Existing();
    if (imgTarget != nullptr && root != nullptr) {
        imgTarget->SetSprite(root->GetSpriteUI(EnumUtil::ToName(_type)));
    }
    // Interface y runs down the screen: a negative punch lifts the icon.
    m_Bounce = engine::Tweens::PunchPosition(GetGameObject(), {0.0f, -BounceHeight, 0.0f},
                                             engine::Rng().Range(0.0f, 1.0f), 10, 1.0f)
                   .SetEase(engine::Ease::IN_BACK)
                   .SetTarget(GetGameObject());
    engine::Weak<engine::GameObject> destination(&endPos);
    m_Delay = engine::Tweens::DelayedCall(FlightDelaySeconds,
                                          [this, destination] {
                                              if (engine::GameObject* end = destination.Get()) {
                                                  Fly(*end);
                                              } else {
                                                  Dead();
                                              }
                                          })
                  .SetRealTime()
                  .SetTarget(GetGameObject());
}

void FX_Target::Fly(engine::GameObject& endPos) {
    m_Bounce.Kill();
    const engine::ui::RectPlacement end = engine::ui::RectTransform::PlacementOf(endPos);
    const glm::vec2 to = end.Screen.Center();
    if (rect == nullptr) {
        Dead();
        return;
    }
    m_Flight =
        engine::Tweens::Value(rect->GetScreenPosition(), to, FlightSeconds,
                              [this](const glm::vec2& point) { rect->SetScreenPosition(point); })
            .SetEase(engine::Ease::IN_BACK)
            .SetTarget(GetGameObject())
            .OnComplete([this] { Dead(); });
}

void FX_Target::Dead() {
    if (CreateController* pools = CreateController::Instance()) {
        pools->Despawn(GetGameObject());
    } else {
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
}
