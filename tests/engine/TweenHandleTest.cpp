/*
 * Pins down how tween handles compare and what they still allow once they refer to nothing,
 * whether default-made or left over from a destroyed world.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/Tween.h"
#include "engine/TweenHandle.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace {

using engine::TweenHandle;
using engine::Tweens;

class TweenHandleTest : public tweentest::TweenFixture {};

TEST_F(TweenHandleTest, HandlesCompareByTweenAndReadInactiveOnceTheWorldIsGone) {
    const TweenHandle a = Tweens::DelayedCall(1.0f, [] {});
    const TweenHandle b = Tweens::DelayedCall(1.0f, [] {});
    const TweenHandle copy = a;
    EXPECT_EQ(a, copy);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a < b) != (b < a));
    EXPECT_EQ(TweenHandle(), TweenHandle());
    EXPECT_NE(a, TweenHandle());
    EXPECT_FALSE(TweenHandle().IsActive());
    TweenHandle().Kill(true);  // nothing to do, nothing breaks
    // The copy shares a's tween and empty handles register none, so two remain.
    EXPECT_EQ(world.GetTweens().ActiveCount(), 2u);

    TweenHandle survivor;
    {
        engine::World inner;
        // No world is passed, yet the tween must belong to inner, since it has to end with it.
        survivor = Tweens::DelayedCall(1.0f, [] {});
        EXPECT_TRUE(survivor.IsActive());
    }
    EXPECT_FALSE(survivor.IsActive());
    survivor.SetDelay(2.0f).Kill(true);
}

}  // namespace
