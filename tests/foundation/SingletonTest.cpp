/*
 * Checks two singleton bases against a bare TestWorld. The MonoSingleton accessor returns the
 * world's instance or creates a temporary one with a warning, while the Singleton accessor only
 * searches and may return null. The tests tell the outcomes apart by object names, log entries and
 * the number of Init calls, which a static counter keeps across worlds.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "foundation/MonoSingleton.h"
#include "foundation/Singleton.h"
#include "support/TestWorld.h"

namespace {

using engine::LogLevel;

class Counted : public MonoSingleton<Counted> {
public:
    static inline int Inits = 0;

protected:
    void Init() override { ++Inits; }
};

class Quiet : public Singleton<Quiet> {};

class SingletonTest : public ::testing::Test {
protected:
    // The counter is a plain static, so without this reset one test's Init calls would be counted
    // in the next.
    void SetUp() override { Counted::Inits = 0; }
    TestWorld world{[] {
        TestWorld::Options o;
        o.BuildFirstWorld = false;
        return o;
    }()};
};

TEST_F(SingletonTest, AccessorWithoutInstanceCreatesATemporaryOneOnce) {
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().GetName(), "Temp Instance of GameManager");
    EXPECT_TRUE(GameManager::isTemporaryInstance());
    // The temporary instance is kept: a second access returns the same pointer, and the warning
    // below is still logged once, not once per access.
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(world.Log().Count(LogLevel::WARNING,
                                "No instance of GameManager, a temporary one is created."),
              1);
}

TEST_F(SingletonTest, AccessorFindsTheWorldsInstanceWithoutLogging) {
    auto& object = world.World().CreateObject("Counted");
    auto& counted = object.AddComponent<Counted>();
    EXPECT_EQ(Counted::Instance(), &counted);
    EXPECT_FALSE(Counted::isTemporaryInstance());
    EXPECT_EQ(world.Log().Entries().size(), 0u);
    EXPECT_EQ(Counted::Inits, 1);
}

TEST_F(SingletonTest, SecondInstanceDestroysItselfAndTheFirstStays) {
    auto& first = world.World().CreateObject("Facade").AddComponent<Facade>();
    auto& secondObject = world.World().CreateObject("Facade 2");
    // The returned reference is not kept, because the duplicate removes its own component: the
    // lookup on the next line already finds nothing.
    secondObject.AddComponent<Facade>();
    EXPECT_EQ(secondObject.GetComponent<Facade>(), nullptr) << "the component is gone";
    EXPECT_FALSE(secondObject.IsDestroyed()) << "its object stays";
    EXPECT_EQ(Facade::Instance(), &first);
    EXPECT_EQ(world.Log().Count(LogLevel::ERROR,
                                "Another instance of Facade is already exist! Destroying self..."),
              1);
}

TEST_F(SingletonTest, InitRunsOncePerClassEvenAfterQuit) {
    auto& object = world.World().CreateObject("Counted");
    object.AddComponent<Counted>();
    world.World().Quit();  // forgets the instance
    // Quit drops the known instance but not the record that Init ran for this class, so access
    // works again and the count stays at 1.
    EXPECT_NE(Counted::Instance(), nullptr);
    EXPECT_EQ(Counted::Inits, 1);
}

TEST_F(SingletonTest, DestroyedInstanceIsNoLongerReturned) {
    auto& object = world.World().CreateObject("Counted");
    object.AddComponent<Counted>();
    world.World().Destroy(object);
    // The destroyed component must not come back, so the accessor falls through to creating one;
    // the object's name proves that this is the temporary instance and not the old "Counted"
    // object.
    Counted* replacement = Counted::Instance();
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->GetGameObject().GetName(), "Temp Instance of Counted");
}

TEST_F(SingletonTest, QuietFlavourFindsInactiveObjectsAndNeverCreates) {
    EXPECT_EQ(Quiet::Instance(), nullptr);
    EXPECT_FALSE(Quiet::HasInstance());
    EXPECT_EQ(world.Log().Entries().size(), 0u);

    auto& parent = world.World().CreateObject("parent");
    // Only the parent is switched off; the child is inactive through it. A component that never
    // woke cannot have announced itself, so the accessor has to find it by searching inactive
    // objects too.
    parent.SetActive(false);
    auto& child = world.World().CreateObject("child", &parent);
    auto& quiet = child.AddComponent<Quiet>();  // never woken: its object is inactive
    EXPECT_EQ(Quiet::Instance(), &quiet);
    EXPECT_TRUE(Quiet::HasInstance());
}

TEST_F(SingletonTest, StaticTablesResetWithTheWorld) {
    world.World().CreateObject("Counted").AddComponent<Counted>();
    ASSERT_NE(Counted::Instance(), nullptr);
    {
        TestWorld other{[] {
            TestWorld::Options o;
            o.BuildFirstWorld = false;
            return o;
        }()};
        // The fixture's world and its Counted still exist here, but the second world has cleared
        // the static tables, so the accessor creates a new instance instead of returning the
        // earlier one.
        Counted* fresh = Counted::Instance();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->GetGameObject().GetName(), "Temp Instance of Counted");
    }
}

}  // namespace
