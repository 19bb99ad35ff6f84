#pragma once

#include <glm/vec3.hpp>

#include "pieces/BaseMonsterController.h"

// The special slime the combo meter produces (SLIME_TYPE5): its skill seeks out the nearest
// targets on the whole board, enemy and ally alike, nearest first and each at most once.
class Slime05 final : public BaseMonsterController {
public:
    void LoadObjToDoEffectByLevel(int Level) override;
    void LoadObjToDoEffect() override;
    void DoSkill() override;
    // Appends the cell of the nearest target not already listed; nothing when none is left.
    void LoadTarget();
    // From the combo meter's special-slime point to the cell in 0.7 s, then "Bounce". Without a
    // meter (or its point) it enters from the well, like the others.
    void Appear() override;

private:
    void AppendTargets(int Level);
};
