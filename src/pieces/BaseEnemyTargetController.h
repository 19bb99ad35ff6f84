#pragma once

#include "foundation/EffectInterfaces.h"
#include "pieces/BaseTargetController.h"

// An enemy target (rock, small flame): every droplet from a monster takes one level off; it is
// collected when it dies, which also happens at every change of level (the old copy dies).
class BaseEnemyTargetController : public BaseTargetController, public ICollectItem {
public:
    // Back to the pool, cell marked empty, then CollectItem.
    void Dead() override;
    // A droplet from a monster: Damage. Anything else: nothing.
    void OnProcessBullet(BaseMainController* Obj) override;
    // "collect_target" with this target, only while GAME_STATE is START.
    void CollectItem() override;
};
