/*
 * Holds the pooled piece templates against one table of expected names, data and classes. The
 * first test looks for each name in the pools' list, and the second instantiates the prefab of
 * that name and compares the copy's component, data and picture with the row. The name ties it
 * together: it is at once the pool record's name, the template object's name, the prefab's name
 * and the sprite's key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/ArtKeys.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "flow/Facade.h"
#include "foundation/CreateController.h"
#include "pieces/Carrot.h"
#include "pieces/Rock.h"
#include "pieces/SmallFlame.h"
#include "pieces/Watermelon.h"
#include "pieces/Wheat.h"
#include "support/TestWorld.h"

namespace {

// Turns a component type into a plain function, so that a table row can keep its class check as a
// pointer.
template <class T>
bool Is(const engine::GameObject& object) {
    return object.GetComponent<T>() != nullptr;
}

// Data lists type, level and a flag that is true in just three rows: the level 3 carrot,
// watermelon and wheat.
struct TemplateCase {
    const char* Name;
    ::TargetData Data;
    bool (*HasClass)(const engine::GameObject&);
};

// Enemies lose levels down to 0; allies are harvested at level 3, their only top level.
const TemplateCase kTemplates[] = {
    {"ROCK_1", {::TARGET_TYPE::ROCK, 1, false}, &Is<Rock>},
    {"ROCK_2", {::TARGET_TYPE::ROCK, 2, false}, &Is<Rock>},
    {"ROCK_3", {::TARGET_TYPE::ROCK, 3, false}, &Is<Rock>},
    {"SMALL_FLAME_1", {::TARGET_TYPE::SMALL_FLAME, 1, false}, &Is<SmallFlame>},
    {"SMALL_FLAME_2", {::TARGET_TYPE::SMALL_FLAME, 2, false}, &Is<SmallFlame>},
    {"SMALL_FLAME_3", {::TARGET_TYPE::SMALL_FLAME, 3, false}, &Is<SmallFlame>},
    {"CARROT_1", {::TARGET_TYPE::CARROT, 1, false}, &Is<Carrot>},
    {"CARROT_2", {::TARGET_TYPE::CARROT, 2, false}, &Is<Carrot>},
    {"CARROT_3", {::TARGET_TYPE::CARROT, 3, true}, &Is<Carrot>},
    {"WATERMELON_1", {::TARGET_TYPE::WATERMELON, 1, false}, &Is<Watermelon>},
    {"WATERMELON_2", {::TARGET_TYPE::WATERMELON, 2, false}, &Is<Watermelon>},
    {"WATERMELON_3", {::TARGET_TYPE::WATERMELON, 3, true}, &Is<Watermelon>},
    {"WHEAT_1", {::TARGET_TYPE::WHEAT, 1, false}, &Is<Wheat>},
    {"WHEAT_2", {::TARGET_TYPE::WHEAT, 2, false}, &Is<Wheat>},
    {"WHEAT_3", {::TARGET_TYPE::WHEAT, 3, true}, &Is<Wheat>},
};

class TargetTemplatesTest : public ::testing::Test {
protected:
    // Runs a frame so that the world has started before a test asks for its pools or its root.
    void SetUp() override { m_World.Frame(); }
    TestWorld m_World;
};

TEST_F(TargetTemplatesTest, EveryTypeAndLevelHasAMatchingPooledTemplate) {
    const CreateController* pools = CreateController::Instance();
    ASSERT_NE(pools, nullptr);
    for (const TemplateCase& c : kTemplates) {
        SCOPED_TRACE(c.Name);
        const auto record =
            std::find_if(pools->ListItemPool.begin(), pools->ListItemPool.end(),
                         [&](const ObjectPoolItem& item) { return item._name == c.Name; });
        // ASSERT is needed here, because the lines below dereference the record and its object. It
        // also ends the test at the first missing template, so later rows go unchecked.
        ASSERT_NE(record, pools->ListItemPool.end());
        ASSERT_TRUE(record->poolObject);
        EXPECT_EQ(record->poolObject->GetName(), c.Name);
        EXPECT_GT(record->poolAmount, 0);
    }
}

TEST_F(TargetTemplatesTest, CopiesCarryTheirClassKindDataAndPicture) {
    const Facade* root = m_World.Root();
    ASSERT_NE(root, nullptr);
    for (const TemplateCase& c : kTemplates) {
        SCOPED_TRACE(c.Name);
        // The copy is made straight from the prefab, so neither the pool nor the spawner has
        // touched its values.
        const engine::Prefab* prefab = m_World.World().GetResources().FindPrefab(c.Name);
        ASSERT_NE(prefab, nullptr);
        engine::GameObject& copy = m_World.World().Instantiate(*prefab);
        EXPECT_TRUE(c.HasClass(copy));
        auto* target = copy.GetComponent<BaseTargetController>();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->MAIN_TYPE(), ::MAIN_TYPE::TARGET);
        // For CARROT_3 both this and CurrentStat must read CARROT, 3, true.
        EXPECT_EQ(target->TargetData, c.Data);
        // Enabled on its own, away from any cell: live values from the template, not harvested.
        EXPECT_EQ(target->CurrentStat, c.Data);
        EXPECT_TRUE(copy.ActiveInHierarchy());

        const auto* picture = copy.GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->GetSprite(), nullptr);
        // The pointers are compared: the renderer must share the very sprite that the root hands
        // out for this name.
        EXPECT_EQ(picture->GetSprite(), root->GetSpriteGameplay(c.Name));
        EXPECT_EQ(picture->Pivot, ArtKeys::GroundPivot);
    }
}

}  // namespace
