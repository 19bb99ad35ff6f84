#include "pieces/MonsterAnimator.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "flow/Constant.h"

namespace {

// How much the body swells at the top of a breath, and how hard a bounce punches it.
constexpr float BreathSwell = 0.06f;
constexpr float BouncePunch = 0.35f;
constexpr int BounceVibrato = 6;
constexpr float HopHeight = 0.5f;

}  // namespace

void MonsterAnimator::Awake() {
    KnowRest();
}

void MonsterAnimator::KnowRest() {
    // The monster may play a state while it wakes, before this component has: the rest pose is
    // whatever the body had before any state moved it.
    if (!m_RestKnown) {
        m_RestKnown = true;
        m_RestScale = GetGameObject().transform.LocalScale;
        m_RestPosition = GetGameObject().transform.LocalPosition;
    }
}

void MonsterAnimator::OnDisable() {
    StopAndRest();
}

void MonsterAnimator::StopAndRest() {
    KnowRest();
    engine::GameObject& body = GetGameObject();
    engine::Tweens::Kill(&body);
    body.transform.LocalScale = m_RestScale;
    body.transform.LocalPosition = m_RestPosition;
}

void MonsterAnimator::Play(int stateHash) {
    StopAndRest();
    m_CurrentState = stateHash;
    ++m_PlayCount;
    engine::GameObject& body = GetGameObject();
    // Tweens start on the next pass; an inactive body (a copy in its pool) has nothing to show.
    if (!body.ActiveInHierarchy()) {
        return;
    }
    if (stateHash == Constant::AnimationMonsterHashIdleState) {
        engine::Tweens::Scale(body, m_RestScale * (1.0f + BreathSwell), IdleSeconds * 0.5f)
            .SetEase(engine::Ease::IN_OUT_SINE)
            .SetLoops(-1, engine::LoopType::YOYO);
    } else if (stateHash == Constant::AnimationMonsterHashBounceState) {
        engine::Tweens::PunchScale(body, m_RestScale * BouncePunch, BounceSeconds, BounceVibrato,
                                   1.0f)
            .OnComplete([this] { Play(Constant::AnimationMonsterHashIdleState); });
    } else if (stateHash == Constant::AnimationMonsterHashWinState) {
        engine::Tweens::MoveLocal(body, m_RestPosition + glm::vec3(0.0f, HopHeight, 0.0f),
                                  HopSeconds * 0.5f)
            .SetEase(engine::Ease::OUT_QUAD)
            .SetLoops(WinHops * 2, engine::LoopType::YOYO)
            .OnComplete([this] { Play(Constant::AnimationMonsterHashIdleState); });
    }
}
