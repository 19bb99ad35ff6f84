#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"

// Plays a monster's animation states as small tweens on its own object (the monster's body
// sprite, a child of the monster, so the monster's own scale stays what the game sets it to).
// States are keyed by the animation system's hashes (Constant::AnimationMonsterHash*):
// - Idle: a gentle breathing of the scale, looping;
// - Bounce: a punch of the scale, then back to Idle;
// - Win: a few hops, then back to Idle.
// Playing a state stops the previous one and puts the body back to its rest pose first. An
// unknown hash stops everything and leaves the body at rest.
class MonsterAnimator final : public engine::Component {
public:
    // Seconds of one breath (in and out), of the bounce, and of one hop.
    static constexpr float IdleSeconds = 1.6f;
    static constexpr float BounceSeconds = 0.4f;
    static constexpr float HopSeconds = 0.35f;
    static constexpr int WinHops = 3;

    void Play(int stateHash);
    // The hash of the state last played (0 before the first).
    [[nodiscard]] int CurrentState() const { return m_CurrentState; }
    // How many times a state was played on this object, of any kind (for tools and tests).
    [[nodiscard]] int PlayCount() const { return m_PlayCount; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void KnowRest();
    void StopAndRest();

    glm::vec3 m_RestScale{1.0f};
    glm::vec3 m_RestPosition{0.0f};
    bool m_RestKnown = false;
    int m_CurrentState = 0;
    int m_PlayCount = 0;
};
