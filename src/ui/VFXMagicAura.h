#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "foundation/IDead.h"

// The aura over the cell of an explosion: every time its object is activated it schedules its
// own return to the pool LifeSeconds of real time later.
class VFXMagicAura : public engine::Component, public IDead {
public:
    static constexpr float LifeSeconds = 5.0f;

    void Dead() override;

protected:
    void OnEnable() override;

private:
    engine::Routine RemoveLater();
};
