/*
 * Pins down the grid geometry, the animation state hashes and the resetting of the shared
 * constants. The constants are mutable statics, so a test that changes one must restore it before
 * it ends, or later tests in the same process see the changed value. Positions are derived from
 * the first cell and the spacing, which lets a position check also prove that both were restored.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/AnimatorHash.h"
#include "engine/StaticTables.h"
#include "flow/Constant.h"

namespace {

TEST(ConstantTest, CellCentresStepByTheGridSpacingFromCellOneOne) {
    struct Case {
        int PosX;
        int PosZ;
        float X;
        float Z;
    };
    // Cell (1, 1) is the origin, so a centre lies (Pos - 1) * 3.05 from it: (3, 2) gives x = -4.5
    // + 2 * 3.05 = 1.6 and z = -7.7 + 3.05 = -4.65.
    const Case cases[] = {
        {1, 1, -4.5f, -7.7f},
        {2, 1, -1.45f, -7.7f},
        {1, 3, -4.5f, -1.6f},
        {3, 2, 1.6f, -4.65f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.PosX << ", " << c.PosZ << ")");
        const glm::vec3 position = Constant::GridWorldPosition(c.PosX, c.PosZ);
        EXPECT_FLOAT_EQ(position.x, c.X);
        EXPECT_FLOAT_EQ(position.y, 0.0f);
        EXPECT_FLOAT_EQ(position.z, c.Z);
    }
}

TEST(ConstantTest, CellCentreIgnoresTheHeightOfTheFirstCell) {
    Constant::FirstGridPos.y = 2.0f;
    EXPECT_FLOAT_EQ(Constant::GridWorldPosition(1, 1).y, 0.0f);
    // Puts the height back for the tests that follow. The check above is an EXPECT, so this line
    // is reached even when it fails.
    Constant::ResetStatics();
}

// Authored animations are keyed by these numbers, so the hash must never change.
TEST(ConstantTest, StateHashIsThirtyTwoBitFnv1a) {
    EXPECT_EQ(engine::StringToHash(""), static_cast<std::int32_t>(0x811c9dc5u));
    // The value is above 0x7fffffff, so as a signed 32-bit number it is negative; the cast keeps
    // the same bits.
    EXPECT_EQ(engine::StringToHash("a"), static_cast<std::int32_t>(0xe40c292cu));
    EXPECT_EQ(engine::StringToHash("foobar"), static_cast<std::int32_t>(0xbf9cf968u));
    // Compiles only while the hash can be worked out at compile time.
    static_assert(engine::StringToHash("Idle") == engine::StringToHash("Idle"));
}

TEST(ConstantTest, MonsterStatesAreTheHashesOfTheirNames) {
    EXPECT_EQ(Constant::AnimationMonsterHashIdleState, engine::StringToHash("Idle"));
    EXPECT_EQ(Constant::AnimationMonsterHashWinState, engine::StringToHash("Win"));
    EXPECT_EQ(Constant::AnimationMonsterHashBounceState, engine::StringToHash("Bounce"));
    EXPECT_NE(Constant::AnimationMonsterHashIdleState, Constant::AnimationMonsterHashWinState);
    EXPECT_NE(Constant::AnimationMonsterHashIdleState, Constant::AnimationMonsterHashBounceState);
    EXPECT_NE(Constant::AnimationMonsterHashWinState, Constant::AnimationMonsterHashBounceState);
}

TEST(ConstantTest, ResettingTheStaticTablesRestoresChangedConstants) {
    Constant::GridSpaceX = 1.0f;
    Constant::FirstGridPos = glm::vec3(0.0f);
    Constant::gapTimeInter = 0;
    Constant::AnimationMonsterHashIdleState = 0;

    engine::ResetStaticTables();

    EXPECT_FLOAT_EQ(Constant::GridSpaceX, 3.05f);
    // Needs both restored values at once: -4.5 + 3.05 = -1.45. With the changed ones it would be 0
    // + 1 = 1.
    EXPECT_FLOAT_EQ(Constant::GridWorldPosition(2, 1).x, -1.45f);
    EXPECT_FLOAT_EQ(Constant::GridWorldPosition(1, 1).z, -7.7f);
    EXPECT_EQ(Constant::gapTimeInter, 45);
    EXPECT_EQ(Constant::AnimationMonsterHashIdleState, engine::StringToHash("Idle"));
}

}  // namespace
