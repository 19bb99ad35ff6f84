#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/AnimatorHash.h"

// Game-wide constants, in single precision where they are floats. The writable ones go back to
// their starting values when a world is destroyed, so a test that changes one cannot leak into
// the next.
struct Constant {
private:
    // Starting values of the writable constants (one place for both the fields and the reset).
    static constexpr float kFirstGridPosX = -4.5f;
    static constexpr float kFirstGridPosY = 0.0f;
    static constexpr float kFirstGridPosZ = -7.7f;
    static constexpr float kGridSpace = 3.05f;
    static constexpr int kGapTimeInter = 45;

public:
    // Reference portrait screen size in pixels.
    inline static const glm::vec2 Resolution{1080.0f, 1920.0f};
    // Centre of cell (1, 1) in the board's local space; its y is not used.
    inline static glm::vec3 FirstGridPos{kFirstGridPosX, kFirstGridPosY, kFirstGridPosZ};
    // Distance between neighbouring cell centres along x and along z.
    inline static float GridSpaceX = kGridSpace;
    inline static float GridSpaceZ = kGridSpace;
    // Most lives a player can hold.
    inline static constexpr int MaxLife = 5;
    // Monster animation states, keyed by the animation system's hash of the state name.
    inline static int AnimationMonsterHashIdleState = engine::StringToHash("Idle");
    inline static int AnimationMonsterHashWinState = engine::StringToHash("Win");
    inline static int AnimationMonsterHashBounceState = engine::StringToHash("Bounce");
    // Least number of real-time seconds between two interstitial ads.
    inline static int gapTimeInter = kGapTimeInter;
    // Coins for one life.
    inline static constexpr int LifePrice = 500;

    // Centre of the cell at (posX, posZ) in the board's local space, on the ground (y = 0). The
    // board and the spawner both place things with this rule.
    [[nodiscard]] static glm::vec3 GridWorldPosition(int posX, int posZ);

    // Puts every writable constant back to its starting value.
    static void ResetStatics();
};
