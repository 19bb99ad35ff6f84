#include "flow/Constant.h"

#include "engine/StaticTables.h"

namespace {
// Registered when this file is linked in, which it is whenever a cell position is computed.
const bool kResetRegistered = [] {
    engine::RegisterStaticReset(&Constant::ResetStatics);
    return true;
}();
}  // namespace

glm::vec3 Constant::GridWorldPosition(int posX, int posZ) {
    return {FirstGridPos.x + GridSpaceX * static_cast<float>(posX - 1), 0.0f,
            FirstGridPos.z + GridSpaceZ * static_cast<float>(posZ - 1)};
}

void Constant::ResetStatics() {
    static_cast<void>(kResetRegistered);
    FirstGridPos = glm::vec3(kFirstGridPosX, kFirstGridPosY, kFirstGridPosZ);
    GridSpaceX = kGridSpace;
    GridSpaceZ = kGridSpace;
    AnimationMonsterHashIdleState = engine::StringToHash("Idle");
    AnimationMonsterHashWinState = engine::StringToHash("Win");
    AnimationMonsterHashBounceState = engine::StringToHash("Bounce");
    gapTimeInter = kGapTimeInter;
}
