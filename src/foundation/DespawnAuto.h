#pragma once

#include "engine/Component.h"
#include "foundation/IDead.h"

// Returns its object to its pool whenever it stops taking part: the object deactivated, this
// component switched off, or the object destroyed (a destroyed copy left in a store is dropped
// by the next take).
class DespawnAuto final : public engine::Component, public IDead {
public:
    // Returns the object through CreateController. Does nothing once no controller is alive
    // (the world is being torn down).
    void Dead() override;

    void OnDisable() override;
};
