#pragma once

#include "foundation/EffectInterfaces.h"
#include "pieces/BaseTargetController.h"

// An ally target (carrot, watermelon, wheat): every droplet from a monster adds a level while it
// stands on a NORMAL cell; it is harvested as soon as it reaches its highest level.
class BaseAllyTargetController : public BaseTargetController, public ICollectItem {
public:
    // Nothing at the highest level or on a cell that is not NORMAL; otherwise one level up.
    void Heal() override;
    // A droplet from a monster: Heal. Anything else: nothing.
    void OnProcessBullet(BaseMainController* Obj) override;
    // Harvest: only with a cell that is marked occupied and at the highest level, Dead and then
    // "collect_target" with this target, whatever the game state.
    void CollectItem() override;

protected:
    // OnReset, then CollectItem: a copy of a highest-level template harvests itself as soon as it
    // is activated on its cell. A copy enabled before it has a cell (pool preload) stays.
    void OnEnable() override;
};
