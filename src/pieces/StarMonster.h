#pragma once

#include "engine/Component.h"

namespace engine {
class SpriteRenderer;
}

// A monster's level badge: a small picture on a child of the monster showing "Star<level>".
class StarMonster final : public engine::Component {
public:
    // The badge's picture; looked up on the same object when it wakes if not wired.
    engine::SpriteRenderer* imgStar = nullptr;

    // Shows the interface sprite "Star" + level in decimal ("Star2"); an unknown key clears it.
    void Init(int Level);
    // A punch of the badge's scale by (2, 2, 2) over 1 s, 2 vibrations, elasticity 1.
    void DoAnim();

protected:
    void Awake() override;
    void OnEnable() override;
};
