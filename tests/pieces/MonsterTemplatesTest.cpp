/*
 * These tests walk through five slime types at each level up to ArtKeys::MaxMonsterLevel and check
 * the templates behind them. One key, built from the type's name and the level, finds the pool
 * record, fetches a copy and names the body sprite. The first test reads only the pool records;
 * the second takes a copy of each key, checks how its components are wired, and gives it back.
 * Both are driven by the same table, so a new type is covered once it has a row there.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/ArtKeys.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "flow/GameEnums.h"
#include "foundation/CreateController.h"
#include "foundation/EnumUtil.h"
#include "pieces/MonsterAnimator.h"
#include "pieces/Morv_Dragger.h"
#include "pieces/Slime.h"
#include "pieces/Slime02.h"
#include "pieces/Slime03.h"
#include "pieces/Slime04.h"
#include "pieces/Slime05.h"
#include "pieces/StarMonster.h"
#include "support/TestWorld.h"

namespace {

// One row of the table. The class check is a function pointer because a C++ type cannot be stored
// in an array at run time; ClassName serves only the failure message.
struct Family {
    MONSTER_TYPE Type;
    bool (*IsClass)(const BaseMonsterController*);
    const char* ClassName;
};

// Turns a class into a function that fits Family::IsClass. The cast also accepts classes derived
// from T.
template <class T>
bool Is(const BaseMonsterController* monster) {
    return dynamic_cast<const T*>(monster) != nullptr;
}

const Family kFamilies[] = {
    {MONSTER_TYPE::SLIME, &Is<Slime>, "Slime"},
    {MONSTER_TYPE::SLIME_TYPE2, &Is<Slime02>, "Slime02"},
    {MONSTER_TYPE::SLIME_TYPE3, &Is<Slime03>, "Slime03"},
    {MONSTER_TYPE::SLIME_TYPE4, &Is<Slime04>, "Slime04"},
    {MONSTER_TYPE::SLIME_TYPE5, &Is<Slime05>, "Slime05"},
};

class MonsterTemplatesTest : public testing::Test {
protected:
    // The pools are filled during the first frame, so neither test could find a record or a copy
    // without it.
    void SetUp() override { m_World.Frame(); }
    TestWorld m_World;
};

TEST_F(MonsterTemplatesTest, EveryTypeAndLevelIsPooledWithLevelOneMostPlentiful) {
    const CreateController* pools = CreateController::Instance();
    ASSERT_NE(pools, nullptr);
    for (const Family& family : kFamilies) {
        // Reset for each type, since amounts are compared only between levels of the same type.
        int previous = 0;
        for (int level = 1; level <= ArtKeys::MaxMonsterLevel; ++level) {
            const std::string name = ArtKeys::LevelKey(EnumUtil::ToName(family.Type), level);
            SCOPED_TRACE(name);
            // The first record with the name is used. The pointer goes into ListItemPool and stays
            // valid because the list is not changed here.
            const ObjectPoolItem* record = nullptr;
            for (const ObjectPoolItem& item : pools->ListItemPool) {
                if (item._name == name) {
                    record = &item;
                    break;
                }
            }
            ASSERT_NE(record, nullptr);
            EXPECT_TRUE(record->poolObject);
            EXPECT_GT(record->poolAmount, 0);
            // Amounts may stay equal but must not rise with the level: 5, 5, 3 would pass and 5,
            // 3, 4 would fail. Level 1 has nothing to be compared with, and previous is still 0 at
            // that point.
            if (level > 1) {
                EXPECT_LE(record->poolAmount, previous);
            }
            previous = record->poolAmount;
        }
    }
}

TEST_F(MonsterTemplatesTest, CopiesCarryTheirClassDataPictureBadgeTriggerAndDragger) {
    CreateController* pools = CreateController::Instance();
    ASSERT_NE(pools, nullptr);
    for (const Family& family : kFamilies) {
        for (int level = 1; level <= ArtKeys::MaxMonsterLevel; ++level) {
            const std::string name = ArtKeys::LevelKey(EnumUtil::ToName(family.Type), level);
            SCOPED_TRACE(name);
            engine::GameObject* copy = pools->GetPoolObject(name, true);
            ASSERT_NE(copy, nullptr);
            auto* monster = copy->GetComponent<BaseMonsterController>();
            ASSERT_NE(monster, nullptr);
            // The component was fetched through its base class, so this is what proves that the
            // right subclass is on the template.
            EXPECT_TRUE(family.IsClass(monster)) << "expected " << family.ClassName;
            EXPECT_EQ(monster->MAIN_TYPE(), MAIN_TYPE::MONSTER);
            // The last field, the top-level flag, must be true at MaxMonsterLevel and false at
            // each level below it.
            EXPECT_EQ(monster->MonsterData,
                      (::MonsterData{family.Type, level, level == ArtKeys::MaxMonsterLevel}));
            EXPECT_TRUE(copy->CompareTag("Monster"));

            const auto* trigger = copy->GetComponent<engine::CircleCollider>();
            ASSERT_NE(trigger, nullptr);
            EXPECT_TRUE(trigger->IsTrigger);
            // Monster and dragger point at each other, and the dragger must be the one on this
            // same copy. A link left pointing at the template or at another copy would fail here.
            ASSERT_NE(monster->Morv_Dragger, nullptr);
            EXPECT_EQ(monster->Morv_Dragger, copy->GetComponent<Morv_Dragger>());
            EXPECT_EQ(monster->Morv_Dragger->baseMonsterController, monster);
            EXPECT_NE(monster->animator, nullptr);

            // The body shows the gameplay picture of the same key, the badge the level's star.
            const auto* body = copy->GetComponentInChildren<engine::SpriteRenderer>();
            ASSERT_NE(body, nullptr);
            ASSERT_NE(body->GetSprite(), nullptr);
            EXPECT_EQ(body->GetSprite()->GetName(), name);
            ASSERT_NE(monster->StarMonster, nullptr);
            ASSERT_NE(monster->StarMonster->imgStar, nullptr);
            ASSERT_NE(monster->StarMonster->imgStar->GetSprite(), nullptr);
            // A level 3 monster, for example, must show the sprite named "Star3".
            EXPECT_EQ(monster->StarMonster->imgStar->GetSprite()->GetName(),
                      "Star" + std::to_string(level));
            // Each copy goes back before the next key is requested, so the loop holds at most one
            // at a time.
            pools->Despawn(*copy);
        }
    }
}

}  // namespace
