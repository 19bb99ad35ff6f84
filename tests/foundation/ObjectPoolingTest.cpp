/*
 * Checks ObjectPooling, which keeps one flat list of copies made from its records. The fixture
 * wakes a pooling object with two records, and the tests then look copies up, switch them on and
 * watch the list grow or stay. Two names are in play: listed copies are found by the record's
 * name, while new ones are made by the template's name. Being active is what marks a copy as in
 * use, so a test that wants the next copy must first switch on the one it got.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "foundation/ObjectPooling.h"

namespace {

// Two records: "Coin" named like its template, "Gem" whose template is called "GemPrefab".
class ObjectPoolingTest : public ::testing::Test {
protected:
    // The records travel inside the template, so they are in place when the component wakes and
    // fills its list. The builder assigns a copy of them, so its own list stays usable for another
    // instantiation.
    ObjectPoolingTest()
        : coin(&world.GetResources().RegisterPrefab("Coin", nullptr)),
          gem(&world.GetResources().RegisterPrefab("GemPrefab", nullptr)) {
        std::vector<ObjectPoolItems> items = {{"Coin", 2, coin, false}, {"Gem", 2, gem, true}};
        engine::Prefab& prefab = world.GetResources().RegisterPrefab(
            "ObjectPooling", [items = std::move(items)](engine::GameObject& o) {
                o.AddComponent<ObjectPooling>().itemsToPool = items;
            });
        pooling = world.Instantiate(prefab).GetComponent<ObjectPooling>();
    }

    // An index past the end throws from at() and fails the test instead of reading outside the
    // list.
    [[nodiscard]] engine::GameObject* Listed(std::size_t index) const {
        return pooling->pooledObjects.at(index).Get();
    }

    // Declared before the template pointers because their initialisers register the templates in
    // this world.
    engine::World world;
    engine::Prefab* coin;
    engine::Prefab* gem;
    ObjectPooling* pooling = nullptr;
};

TEST_F(ObjectPoolingTest, WakingMakesInactiveCopiesNamedAfterTheirRecords) {
    // Two records of 2 copies each, listed in record order: Coin at 0 and 1, Gem at 2 and 3.
    ASSERT_EQ(pooling->pooledObjects.size(), 4u);
    const char* names[] = {"Coin", "Coin", "Gem", "Gem"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Listed(i), nullptr);
        EXPECT_EQ(Listed(i)->GetName(), names[i]);
        EXPECT_FALSE(Listed(i)->ActiveSelf());
        EXPECT_EQ(Listed(i)->GetParent(), &pooling->GetGameObject());
    }
}

TEST_F(ObjectPoolingTest, LookupGivesFreeListedCopiesThenMakesNewOnes) {
    engine::GameObject* first = pooling->GetPooledObject("Coin");
    EXPECT_EQ(first, Listed(0));
    // Lookup hands copies out inactive, so without this call the next lookup would find the same
    // one free.
    first->SetActive(true);
    engine::GameObject* second = pooling->GetPooledObject("Coin");
    EXPECT_EQ(second, Listed(1));
    second->SetActive(true);

    engine::GameObject* made = pooling->GetPooledObject("Coin");

    ASSERT_NE(made, nullptr);
    // Both listed coins are active, so the third lookup makes a copy and appends it at index 4.
    EXPECT_EQ(pooling->pooledObjects.size(), 5u);
    EXPECT_EQ(Listed(4), made);
    EXPECT_EQ(made->GetName(), "Coin");
    EXPECT_FALSE(made->ActiveSelf());
    EXPECT_EQ(made->GetParent(), &pooling->GetGameObject());
}

// Free means not active in the world, not merely switched off: this copy's own flag is on, but its
// hidden parent keeps it inactive. Lookup returns it without moving it back.
TEST_F(ObjectPoolingTest, CopyUnderAnInactiveParentIsFreeAndStaysWhereItIs) {
    engine::GameObject& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    Listed(0)->SetActive(true);
    Listed(0)->SetParent(&hidden);

    engine::GameObject* found = pooling->GetPooledObject("Coin");

    EXPECT_EQ(found, Listed(0));
    EXPECT_EQ(found->GetParent(), &hidden);
}

TEST_F(ObjectPoolingTest, RecordNameThatIsNotTheTemplateNameOnlyReachesListedCopies) {
    for (std::size_t i : {2u, 3u}) {
        engine::GameObject* copy = pooling->GetPooledObject("Gem");
        EXPECT_EQ(copy, Listed(i));
        copy->SetActive(true);
    }
    // Both gems are in use, and no template is called "Gem", so no copy can be made under that
    // name.
    EXPECT_EQ(pooling->GetPooledObject("Gem"), nullptr);
    EXPECT_EQ(pooling->pooledObjects.size(), 4u);

    // Asked by its template's name, a new copy is made, named after the record.
    engine::GameObject* made = pooling->GetPooledObject("GemPrefab");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "Gem");
    EXPECT_EQ(pooling->pooledObjects.size(), 5u);
}

// No listed copy is named "GemPrefab", so asking for it makes a new one on each call and the
// parent and place arguments apply.
TEST_F(ObjectPoolingTest, OverloadsPlaceOnlyNewCopies) {
    engine::GameObject& board = world.CreateObject("Board");
    board.transform.LocalPosition = glm::vec3(5.0f, 0.0f, 0.0f);
    const glm::vec3 place(1.0f, 2.0f, 3.0f);

    engine::GameObject* underParent = pooling->GetPooledObject("GemPrefab", &board);
    ASSERT_NE(underParent, nullptr);
    EXPECT_EQ(underParent->GetParent(), &board);

    engine::GameObject* placed =
        pooling->GetPooledObject("GemPrefab", &board, place, glm::vec3(0.25f));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetParent(), &board);
    // The place is in world space: under a board at x = 5, a local x of 1 would show up as 6.
    EXPECT_NEAR(placed->transform.GetPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(placed->transform.GetPosition().z, 3.0f, 1e-5f);
    EXPECT_EQ(placed->transform.LocalScale, glm::vec3(0.25f));

    // A free listed copy comes back as it is.
    engine::GameObject* listed = pooling->GetPooledObject("Coin", &board, place, glm::vec3(0.25f));
    EXPECT_EQ(listed, Listed(0));
    EXPECT_EQ(listed->GetParent(), &pooling->GetGameObject());
    EXPECT_EQ(listed->transform.LocalScale, glm::vec3(1.0f));
}

// Only the template's name counts here, so the record name "Gem" finds nothing although the pool
// holds copies called that.
TEST_F(ObjectPoolingTest, InstantiateByNameMatchesTemplateNamesAndListsNothing) {
    const struct Case {
        const char* Asked;
        const char* Made;
    } cases[] = {{"GemPrefab", "Gem"}, {"Coin", "Coin"}, {"Gem", nullptr}, {"Nothing", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        engine::GameObject* copy = pooling->InstantiateByName(c.Asked);
        if (c.Made == nullptr) {
            EXPECT_EQ(copy, nullptr);
            continue;
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetName(), c.Made);
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetParent(), &pooling->GetGameObject());
    }
    // Copies made this way stay out of the list, so later lookups can't hand them out.
    EXPECT_EQ(pooling->pooledObjects.size(), 4u);
}

TEST_F(ObjectPoolingTest, UnknownNameGivesNothingAndLogsNothing) {
    engine::LogCapture capture;
    EXPECT_EQ(pooling->GetPooledObject("Diamond"), nullptr);
    // Names are compared with their case, so "coin" does not reach "Coin".
    EXPECT_EQ(pooling->GetPooledObject("coin"), nullptr);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(pooling->pooledObjects.size(), 4u);
}

// Asking for 3 copies of nothing must not leave null entries in the list, and a later lookup must
// not try to make one either. A separate world keeps the fixture's records out of the count.
TEST(ObjectPoolingRecordTest, RecordWithoutTemplateIsSkipped) {
    engine::World other;
    std::vector<ObjectPoolItems> items = {{"Ghost", 3, {}, false}};
    engine::Prefab& prefab = other.GetResources().RegisterPrefab(
        "ObjectPooling", [items = std::move(items)](engine::GameObject& o) {
            o.AddComponent<ObjectPooling>().itemsToPool = items;
        });
    ObjectPooling* empty = other.Instantiate(prefab).GetComponent<ObjectPooling>();
    EXPECT_TRUE(empty->pooledObjects.empty());
    EXPECT_EQ(empty->GetPooledObject("Ghost"), nullptr);
}

}  // namespace
