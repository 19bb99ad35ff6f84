/*
 * Checks that the object pool holds a ready icon for five goal types and that each icon shows the
 * sprite the interface lookup returns for its type. Both tests build their own world and run one
 * frame before they ask for the pool's shared instance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/Facade.h"
#include "foundation/CreateController.h"
#include "support/TestWorld.h"

namespace {

TEST(GoalIconTemplatesTest, EveryTargetHasAPooledIconShowingItsInterfaceSprite) {
    TestWorld world;
    world.Frame();
    CreateController* pools = CreateController::Instance();
    ASSERT_NE(pools, nullptr);
    ASSERT_NE(world.Root(), nullptr);

    for (const std::string_view type : {"ROCK", "SMALL_FLAME", "CARROT", "WATERMELON", "WHEAT"}) {
        // The pool key is the type name behind an FX_ prefix, so ROCK is pooled as FX_ROCK, while
        // the sprite lookup below takes the bare name.
        const std::string name = "FX_" + std::string(type);
        SCOPED_TRACE(name);
        const auto record =
            std::find_if(pools->ListItemPool.begin(), pools->ListItemPool.end(),
                         [&name](const ObjectPoolItem& item) { return item._name == name; });
        // Must stop the test on a miss, because the next lines dereference the iterator.
        ASSERT_NE(record, pools->ListItemPool.end());
        EXPECT_EQ(record->poolAmount, 3);
        EXPECT_NE(record->poolObject.Get(), nullptr);

        engine::GameObject* copy = pools->GetPoolObject(name, true);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->ActiveInHierarchy());
        const auto* picture = copy->GetComponent<engine::ui::Image>();
        ASSERT_NE(picture, nullptr);
        const engine::Sprite* expected = world.Root()->GetSpriteUI(type);
        ASSERT_NE(expected, nullptr) << "the interface atlas has the target's sprite";
        // Compares addresses, not pixels: the icon has to hold the same sprite object.
        EXPECT_EQ(picture->GetSprite(), expected);
        const auto* rect = copy->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_FLOAT_EQ(rect->SizeDelta.x, 120.0f);
        EXPECT_FLOAT_EQ(rect->SizeDelta.y, 120.0f);
        pools->Despawn(*copy);
    }
}

TEST(GoalIconTemplatesTest, IconsOfDifferentTargetsShowDifferentSprites) {
    TestWorld world;
    world.Frame();
    CreateController* pools = CreateController::Instance();
    ASSERT_NE(pools, nullptr);
    engine::GameObject* rock = pools->GetPoolObject("FX_ROCK", true);
    engine::GameObject* wheat = pools->GetPoolObject("FX_WHEAT", true);
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(wheat, nullptr);
    // The test above would still pass if the lookup gave one sprite for all five types; this
    // comparison would not.
    EXPECT_NE(rock->GetComponent<engine::ui::Image>()->GetSprite(),
              wheat->GetComponent<engine::ui::Image>()->GetSprite());
}

}  // namespace
