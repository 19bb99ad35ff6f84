/*
 * Checks the pools behind CreateController: how copies are made, numbered, taken, returned and
 * dropped. A request by name goes through the controller's records to the SmartPool service, which
 * keeps one Pool per template; each copy carries a PoolIdentify that leads its return back to that
 * pool. The tests follow copies through take, use and return, including copies that return
 * themselves through DespawnAuto when they are disabled. The controller has to be made before the
 * service is asked for, or a temporary service appears with a warning.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "foundation/CreateController.h"
#include "foundation/DespawnAuto.h"
#include "foundation/ObjectPoolItem.h"
#include "foundation/PoolIdentify.h"
#include "foundation/SmartPool.h"

namespace {

using Core::Pool::Pool;
using Core::Pool::SmartPool;

// Counts the lifecycle hooks of the copy it sits on.
class LifeRecorder final : public engine::Component {
public:
    // Awakes should stay at 1 for a copy's whole life, while the other two grow each time it is
    // switched on or off.
    int Awakes = 0;
    int Enables = 0;
    int Disables = 0;

    void Awake() override { ++Awakes; }
    void OnEnable() override { ++Enables; }
    void OnDisable() override { ++Disables; }
};

class PoolTest : public ::testing::Test {
protected:
    // The two templates differ in how copies go back: a Grid waits for someone to return it, while
    // a VFXSlime returns itself when it is disabled.
    PoolTest()
        : grid(&world.GetResources().RegisterPrefab(
              "Grid", [](engine::GameObject& o) { o.AddComponent<LifeRecorder>(); })),
          vfx(&world.GetResources().RegisterPrefab(
              "VFXSlime", [](engine::GameObject& o) { o.AddComponent<DespawnAuto>(); })) {}

    // The controller as the application root makes it: copied from its template, which carries
    // the list, so the list is in place when it wakes.
    CreateController& MakeController(std::vector<ObjectPoolItem> items) {
        // Without a record list on the template the controller would wake with nothing to preload.
        engine::Prefab& prefab = world.GetResources().RegisterPrefab(
            "CreateController", [items = std::move(items)](engine::GameObject& o) {
                o.AddComponent<CreateController>().ListItemPool = items;
            });
        return *world.Instantiate(prefab).GetComponent<CreateController>();
    }
    // With an amount of 0 no pool exists until the first take, so PoolOf can be used only after a
    // take or a preload.
    CreateController& MakeController(int32_t gridAmount = 0, int32_t vfxAmount = 0) {
        return MakeController({{"Grid", gridAmount, grid}, {"VFXSlime", vfxAmount, vfx}});
    }

    [[nodiscard]] static SmartPool& Pools() { return *SmartPool::Instance(); }
    // The template's pool must already exist: this only finds pools and never makes one.
    [[nodiscard]] static Pool& PoolOf(const engine::Prefab* prefab) {
        Pool* pool = Pools().FindPool(prefab);
        EXPECT_NE(pool, nullptr);
        return *pool;
    }
    // Several copies of `name`, each activated so none is taken twice.
    [[nodiscard]] static std::vector<engine::GameObject*> TakeActive(CreateController& controller,
                                                                     const char* name, int count) {
        std::vector<engine::GameObject*> copies;
        for (int i = 0; i < count; ++i) {
            copies.push_back(controller.GetPoolObject(name, true));
        }
        return copies;
    }

    engine::World world;
    engine::Prefab* grid;
    engine::Prefab* vfx;
};

// Ids count from 0 and are padded to two digits, so id 9 gives "Grid_09" and id 10 gives
// "Grid_10". Nothing is preloaded, so the copies are numbered in the order they are taken.
TEST_F(PoolTest, CopiesAreNamedWithTwoDigitIds) {
    CreateController& controller = MakeController();
    const std::vector<engine::GameObject*> copies = TakeActive(controller, "Grid", 12);
    const struct Case {
        std::size_t Index;
        const char* Name;
    } cases[] = {{0, "Grid_00"}, {1, "Grid_01"}, {9, "Grid_09"}, {10, "Grid_10"}, {11, "Grid_11"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(copies[c.Index], nullptr);
        EXPECT_EQ(copies[c.Index]->GetName(), c.Name);
    }
}

TEST_F(PoolTest, TakesBeyondThePreloadContinueTheIds) {
    CreateController& controller = MakeController(12);
    Pool& pool = PoolOf(grid);
    ASSERT_EQ(pool.StoredCount(), 12u);

    std::set<std::string> preloaded;
    for (engine::GameObject* copy : TakeActive(controller, "Grid", 12)) {
        preloaded.insert(copy->GetName());
    }
    EXPECT_EQ(preloaded.size(), 12u);
    // Padded names sort like their numbers, so the ends of the set are the lowest and highest ids.
    EXPECT_EQ(*preloaded.begin(), "Grid_00");
    EXPECT_EQ(*preloaded.rbegin(), "Grid_11");
    // Taking a copy does not move it out of the container, so the children still number 12 while
    // the store is empty.
    EXPECT_EQ(pool.GetContainer()->ChildCount(), 12u);

    engine::GameObject* thirteenth = controller.GetPoolObject("Grid", true);
    ASSERT_NE(thirteenth, nullptr);
    // The store has run dry, so the thirteenth take makes a copy with the next id, 12.
    EXPECT_EQ(thirteenth->GetName(), "Grid_12");
    EXPECT_EQ(pool.GetContainer()->ChildCount(), 13u);
}

// The count asked for is a total to have in store, not a number to add: with 3 stored and 5 asked
// for, 2 are made. Zero and negative counts make nothing and remove nothing.
TEST_F(PoolTest, PreloadCreatesOnlyTheShortfall) {
    MakeController();
    const struct Case {
        const char* Name;
        int32_t AlreadyStored;
        int32_t Preload;
        std::size_t StoredAfter;
        int32_t CreatedByPreload;
    } cases[] = {
        {"empty pool", 0, 5, 5, 5},
        {"more stored than asked", 7, 5, 7, 0},
        {"fewer stored than asked", 3, 5, 5, 2},
        {"as many as asked", 5, 5, 5, 0},
        {"zero count", 4, 0, 4, 0},
        {"negative count", 2, -1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row gets its own template, and so its own pool with an empty store.
        const engine::Prefab& prefab =
            world.GetResources().RegisterPrefab(std::string("Case ") + c.Name, nullptr);
        // Preloading 0 copies here still makes the pool, which the first row relies on when it
        // looks the pool up.
        Pools().Preload(&prefab, c.AlreadyStored);
        Pool& pool = PoolOf(&prefab);
        // Each copy made uses up one id, so the change in the next id counts the copies this
        // preload creates.
        const int32_t before = pool.NextId();

        Pools().Preload(&prefab, c.Preload);

        EXPECT_EQ(pool.StoredCount(), c.StoredAfter);
        EXPECT_EQ(pool.NextId() - before, c.CreatedByPreload);
    }
}

// The store works as a stack: copies returned as 0, 1, 2 come back as 2, 1, 0. The fourth take
// finds it empty and makes id 3.
TEST_F(PoolTest, TakesReturnTheMostRecentlyReturnedCopyFirst) {
    CreateController& controller = MakeController();
    const std::vector<engine::GameObject*> copies = TakeActive(controller, "Grid", 3);
    for (engine::GameObject* copy : copies) {
        controller.Despawn(*copy);
    }
    EXPECT_EQ(controller.GetPoolObject("Grid", true), copies[2]);
    EXPECT_EQ(controller.GetPoolObject("Grid", true), copies[1]);
    EXPECT_EQ(controller.GetPoolObject("Grid", true), copies[0]);
    EXPECT_EQ(controller.GetPoolObject("Grid", true)->GetName(), "Grid_03");
}

TEST_F(PoolTest, StoredCopySwitchedOnByHandIsSkippedByTheNextTake) {
    // Called for the service it brings along; the rows then use that service directly with
    // templates that have no record.
    MakeController();
    const struct Case {
        const char* Name;
        bool AnotherStoredBelow;
        const char* NextTake;
    } cases[] = {{"Stacked", true, "Stacked_01"}, {"Alone", false, "Alone_02"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const engine::Prefab& prefab = world.GetResources().RegisterPrefab(c.Name, nullptr);
        engine::GameObject* meddled = Pools().GetPoolObject(&prefab, true);
        engine::GameObject* other = Pools().GetPoolObject(&prefab, true);
        // The spare copy goes back first so that it lies below the meddled one, which the next
        // take therefore meets first.
        if (c.AnotherStoredBelow) {
            Pools().Despawn(*other);
        }
        Pools().Despawn(*meddled);
        meddled->SetActive(true);  // someone uses it without taking it

        // The take drops the active copy from the store and looks further. In the first row it
        // finds id 01 below; in the second nothing is left and id 02 is made. The store ends up
        // empty in both.
        engine::GameObject* next = Pools().GetPoolObject(&prefab, false);

        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, meddled);
        EXPECT_EQ(next->GetName(), c.NextTake);
        EXPECT_EQ(PoolOf(&prefab).StoredCount(), 0u);
        // Out of the store now, its next return stores it again.
        Pools().Despawn(*meddled);
        EXPECT_EQ(PoolOf(&prefab).StoredCount(), 1u);
        EXPECT_EQ(Pools().GetPoolObject(&prefab, false), meddled);
    }
}

// The ways one copy reaches its pool twice without being taken in between.
enum class SecondReturn {
    BY_CODE,          // returned again by code, as a level end returns what it finds
    BY_DEACTIVATION,  // a self-returning copy switched off while it waits
    BY_RETURN_ALL,    // switched on by hand while it waits, then every active copy returned
};

// SelfReturning picks the template, VFXSlime or Grid, and Second picks the route of the repeated
// return.
struct TwiceCase {
    const char* Name;
    bool SelfReturning;
    SecondReturn Second;
};

// A copy stored twice would be handed to two users at once. Each row returns one copy, returns it
// again by another route, then empties the store and checks that the copy turns up exactly once.
TEST_F(PoolTest, CopyReturnedTwiceIsStoredOnceAndHandedOutOnce) {
    CreateController& controller = MakeController();
    const TwiceCase cases[] = {
        {"plain copy returned twice by code", false, SecondReturn::BY_CODE},
        {"self-returning copy returned twice by code", true, SecondReturn::BY_CODE},
        {"self-returning copy switched off while stored", true, SecondReturn::BY_DEACTIVATION},
        {"stored copy switched on, then all returned", false, SecondReturn::BY_RETURN_ALL},
    };
    for (const TwiceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const char* name = c.SelfReturning ? "VFXSlime" : "Grid";
        const std::vector<engine::GameObject*> inUse = TakeActive(controller, name, 2);
        Pool& pool = PoolOf(c.SelfReturning ? vfx : grid);
        engine::GameObject* twice = inUse[0];
        // Rows share the two pools, so the store need not be empty here. The third row starts with
        // the 3 VFXSlime copies the second left behind, takes 2 and finds 1 still stored.
        const std::size_t storedBefore = pool.StoredCount();

        controller.Despawn(*twice);
        switch (c.Second) {
            case SecondReturn::BY_CODE:
                controller.Despawn(*twice);
                break;
            case SecondReturn::BY_DEACTIVATION:
                // The object is already inactive, so the component itself is switched off, then on
                // again so the copy is fit for its next use.
                twice->GetComponent<DespawnAuto>()->SetEnabled(false);
                twice->GetComponent<DespawnAuto>()->SetEnabled(true);
                break;
            case SecondReturn::BY_RETURN_ALL:
                twice->SetActive(true);
                // With its partner returned first, `twice` is the active copy that ReturnPoolAll
                // meets while it is still listed in the store.
                controller.Despawn(*inUse[1]);
                Pools().ReturnPoolAll();
                break;
        }
        // An ignored return still switches the copy off, which matters in the last row, where it
        // was switched on while stored.
        EXPECT_FALSE(twice->ActiveSelf());
        // The last row returned the second copy as well, so its store holds one more.
        const std::size_t extra = c.Second == SecondReturn::BY_RETURN_ALL ? 1u : 0u;
        EXPECT_EQ(pool.StoredCount(), storedBefore + 1u + extra);

        // Taken without being switched on, as every game caller takes: the next take is another
        // copy, never the one just handed out.
        std::set<engine::GameObject*> taken;
        while (pool.StoredCount() > 0) {
            taken.insert(controller.GetPoolObject(name, false));
        }
        // One take past the end of the store forces a new copy. In the third row that makes 1 left
        // over + 1 returned + 1 new = 3 distinct copies.
        taken.insert(controller.GetPoolObject(name, false));
        EXPECT_EQ(taken.size(), storedBefore + 2u + extra);
        EXPECT_EQ(taken.count(twice), 1u);
        // ReturnPoolAll reaches only active copies, so those taken inactive are switched on before
        // the row's clean-up.
        for (engine::GameObject* copy : taken) {
            copy->SetActive(true);
        }
        // In the last row this copy already went back and is among `taken`, so it has no separate
        // return here.
        if (c.Second != SecondReturn::BY_RETURN_ALL) {
            controller.Despawn(*inUse[1]);
        }
        Pools().ReturnPoolAll();
    }
}

// A copy taken inactive looks just like a stored one, so the pool has to go by its store and not
// by the active flag. The preload of 3 makes the first row of each template cross from stored to
// new copies: 3 from the store, then 2 made.
TEST_F(PoolTest, TakenCopyIsNotHandedOutAgainBeforeItsReturn) {
    MakeController(3, 3);
    const struct Case {
        const char* Name;
        const engine::Prefab* Template;
        bool BySpawn;
    } cases[] = {{"take of a plain copy", grid, false},
                 {"take of a self-returning copy", vfx, false},
                 {"spawn of a plain copy", grid, true},
                 {"spawn of a self-returning copy", vfx, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::set<engine::GameObject*> handedOut;
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* copy =
                c.BySpawn ? Pools().Spawn(c.Template, glm::vec3(0.0f), glm::quat(1, 0, 0, 0))
                          : Pools().GetPoolObject(c.Template, false);
            ASSERT_NE(copy, nullptr);
            // insert() reports false for a copy already in the set, which means it was handed out
            // twice.
            EXPECT_TRUE(handedOut.insert(copy).second)
                << "take " << i << " gave " << copy->GetName();
        }
        for (engine::GameObject* copy : handedOut) {
            Pools().Despawn(*copy);
        }
        // All 5 copies return, so the later spawn rows are served from the store alone.
        EXPECT_EQ(PoolOf(c.Template).StoredCount(), 5u);
    }
}

TEST_F(PoolTest, SecondReturnWarnsOnceNamingThePoolInDebugBuilds) {
    CreateController& controller = MakeController();
    // Capture starts after the controller is made, so only messages from the takes and returns are
    // counted.
    engine::LogCapture capture;
    engine::GameObject* copy = controller.GetPoolObject("Grid", true);
    // The first return stores the copy, the second warns, and the third is ignored in silence, so
    // a repeated mistake does not flood the log.
    for (int i = 0; i < 3; ++i) {
        controller.Despawn(*copy);
    }
    engine::GameObject* self = controller.GetPoolObject("VFXSlime", true);
    controller.Despawn(*self);  // its own return from inside this one is no second return

#ifdef NDEBUG
    // With NDEBUG defined the repeated return is still ignored, but nothing is logged.
    EXPECT_TRUE(capture.Entries().empty());
#else
    EXPECT_EQ(capture.Count(engine::LogLevel::WARNING,
                            "Pool Grid_pool: a copy was returned while it waited in the store; "
                            "the return is ignored"),
              1);
    EXPECT_EQ(capture.Entries().size(), 1u);
#endif
}

// The destroyed copy was returned last, so the next take meets its dead entry first. It must be
// dropped and the live copy below handed out; the take after that finds the store empty and makes
// id 02.
TEST_F(PoolTest, DestroyedStoredCopyIsDroppedByTheNextTake) {
    CreateController& controller = MakeController();
    const std::vector<engine::GameObject*> copies = TakeActive(controller, "Grid", 2);
    controller.Despawn(*copies[0]);
    controller.Despawn(*copies[1]);
    world.Destroy(*copies[1]);

    EXPECT_EQ(controller.GetPoolObject("Grid", true), copies[0]);
    EXPECT_EQ(PoolOf(grid).StoredCount(), 0u);
    EXPECT_EQ(controller.GetPoolObject("Grid", true)->GetName(), "Grid_02");
}

// Returning switches a copy off and stores it, but leaves its parent alone. Whoever takes it next
// must set the parent if the place matters.
TEST_F(PoolTest, ReturnedCopyStaysUnderTheParentItWasMovedTo) {
    CreateController& controller = MakeController();
    engine::GameObject& board = world.CreateObject("Board");
    engine::GameObject* copy = controller.GetPoolObject("Grid", true);
    copy->SetParent(&board);

    controller.Despawn(*copy);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetParent(), &board);

    EXPECT_EQ(controller.GetPoolObject("Grid", false), copy);
    EXPECT_EQ(copy->GetParent(), &board);
}

// Being active in the world decides, not the parent: copy 0 under its container and copy 1 on the
// board go back, while copy 2 is switched off and copy 3 sits under a hidden parent. That leaves 2
// stored.
TEST_F(PoolTest, ReturnPoolAllReachesOnlyActiveCopies) {
    CreateController& controller = MakeController();
    const std::vector<engine::GameObject*> copies = TakeActive(controller, "Grid", 4);
    engine::GameObject& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    copies[2]->SetActive(false);    // inactive, never returned
    copies[3]->SetParent(&hidden);  // own flag on, but not active in the world
    engine::GameObject& board = world.CreateObject("Board");
    copies[1]->SetParent(&board);  // active elsewhere: still reached

    Pools().ReturnPoolAll();

    EXPECT_FALSE(copies[0]->ActiveSelf());
    EXPECT_FALSE(copies[1]->ActiveSelf());
    // The skipped copy keeps its own flag, so it would show again as soon as its parent did.
    EXPECT_TRUE(copies[3]->ActiveSelf());
    EXPECT_EQ(PoolOf(grid).StoredCount(), 2u);
}

// Unlike ReturnPoolAll, this goes by the container's children, so the active copy on the board is
// missed. Copy 0 joins copy 2, which was already stored, giving 2 and not 3.
TEST_F(PoolTest, ReturnPoolReachesOnlyCopiesStillUnderTheContainer) {
    CreateController& controller = MakeController();
    const std::vector<engine::GameObject*> copies = TakeActive(controller, "Grid", 3);
    engine::GameObject& board = world.CreateObject("Board");
    copies[1]->SetParent(&board);
    controller.Despawn(*copies[2]);  // already stored: not stored again

    Pools().ReturnPool(grid);

    EXPECT_FALSE(copies[0]->ActiveSelf());
    EXPECT_TRUE(copies[1]->ActiveSelf());
    EXPECT_EQ(PoolOf(grid).StoredCount(), 2u);
}

// Record names must match exactly, including case and trailing spaces. A miss is an ordinary
// result, so callers have to check for null.
TEST_F(PoolTest, NameWithoutRecordReturnsNothingAndLogsNothing) {
    CreateController& controller = MakeController();
    engine::LogCapture capture;
    for (const char* name : {"Gird", "grid", "Grid ", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(controller.GetPoolObject(name, false), nullptr);
    }
    EXPECT_TRUE(capture.Entries().empty());
    // Neither the failed lookups nor the record with an amount of 0 made a pool.
    EXPECT_EQ(Pools().FindPool(grid), nullptr);
}

// A record can lack its template in two ways: a handle never set, and one whose template has been
// removed since. Either way the asked-for 5 copies are not made and no container is left under the
// service, even after a take is tried.
TEST_F(PoolTest, RecordWithoutTemplateMakesNothing) {
    engine::Prefab& removed = world.GetResources().RegisterPrefab("Removed", nullptr);
    const engine::Weak<engine::Prefab> removedHandle(&removed);
    world.GetResources().RemovePrefab("Removed");
    CreateController& controller =
        MakeController({{"Empty", 5, {}}, {"Removed", 5, removedHandle}});

    EXPECT_EQ(Pools().GetGameObject().ChildCount(), 0u);
    EXPECT_EQ(controller.GetPoolObject("Empty", false), nullptr);
    EXPECT_EQ(controller.GetPoolObject("Removed", true), nullptr);
    EXPECT_EQ(Pools().GetGameObject().ChildCount(), 0u);
}

// The two preloaded copies are still in the store, yet the take gives null, because the record's
// handle to its template has gone empty.
TEST_F(PoolTest, TemplateRemovedAfterItsPoolWasFilledGivesNothing) {
    CreateController& controller = MakeController(2);
    world.GetResources().RemovePrefab("Grid");
    EXPECT_EQ(controller.GetPoolObject("Grid", false), nullptr);
}

// An object without a pool behind it can't be stored, so a return only switches it off and leaves
// it where it is. SetParentToPool treats it the same way.
TEST_F(PoolTest, ReturningAnObjectNoPoolMadeOnlyDeactivatesIt) {
    CreateController& controller = MakeController(1);
    engine::GameObject& board = world.CreateObject("Board");
    engine::GameObject& loose = world.CreateObject("Loose", &board);

    controller.Despawn(loose);
    EXPECT_FALSE(loose.ActiveSelf());
    EXPECT_EQ(loose.GetParent(), &board);
    EXPECT_EQ(PoolOf(grid).StoredCount(), 1u);

    loose.SetActive(true);
    Pools().SetParentToPool(loose);
    EXPECT_FALSE(loose.ActiveSelf());
    EXPECT_EQ(loose.GetParent(), &board);
}

// Moving back is not returning: the copy stays active and out of the store, so it still needs a
// Despawn before it can be taken again.
TEST_F(PoolTest, SetParentToPoolMovesTheCopyBackKeepingItsState) {
    CreateController& controller = MakeController();
    engine::GameObject& board = world.CreateObject("Board");
    engine::GameObject* copy = controller.GetPoolObject("Grid", true);
    copy->SetParent(&board);

    Pools().SetParentToPool(*copy);

    EXPECT_EQ(copy->GetParent(), PoolOf(grid).GetContainer());
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(PoolOf(grid).StoredCount(), 0u);
}

TEST_F(PoolTest, ContainersAreNamedAfterTheirTemplateUnderTheSmartPoolObject) {
    // Capture has to start before the controller is made, since making it is when a temporary
    // service could appear.
    engine::LogCapture capture;
    CreateController& controller = MakeController(2, 1);

    engine::GameObject& poolRoot = Pools().GetGameObject();
    EXPECT_EQ(poolRoot.GetName(), "SmartPool");
    EXPECT_EQ(poolRoot.GetParent(), &controller.GetGameObject());
    const struct Case {
        const engine::Prefab* Template;
        const char* Container;
        std::size_t Copies;
    } cases[] = {{grid, "Grid_pool", 2}, {vfx, "VFXSlime_pool", 1}};
    // Each container is named after its template with "_pool" added, and holds as many children as
    // its record asked to preload.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Container);
        engine::GameObject* container = poolRoot.FindChild(c.Container);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(PoolOf(c.Template).GetContainer(), container);
        EXPECT_EQ(container->ChildCount(), c.Copies);
    }
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::WARNING, "a temporary one is created"), 0);
}

// Made without the fixture's controller, so no service exists when the first request comes. The
// request must still be served, with one warning.
TEST(SmartPoolInstanceTest, FirstRequestWithoutAServiceMakesATemporaryOne) {
    engine::World world;
    engine::LogCapture capture;
    const engine::Prefab& prefab = world.GetResources().RegisterPrefab("Grid", nullptr);

    engine::GameObject* copy = SmartPool::Instance()->GetPoolObject(&prefab, true);

    EXPECT_EQ(capture.Count(engine::LogLevel::WARNING,
                            "No instance of SmartPool, a temporary one is created."),
              1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent()->GetName(), "Grid_pool");
    // A second call to Instance() gives the same service, the one that holds the container.
    EXPECT_EQ(copy->GetParent()->GetParent(), &SmartPool::Instance()->GetGameObject());
}

// The template is active, so a new copy wakes and is enabled before the pool switches it off for
// an inactive take: 1 awake, 1 enable, 1 disable. Code in those hooks therefore runs once before
// the taker sees the copy.
TEST_F(PoolTest, InactiveTakeOfAnActiveTemplateHasWokenOnce) {
    CreateController& controller = MakeController();
    engine::GameObject* copy = controller.GetPoolObject("Grid", false);
    ASSERT_NE(copy, nullptr);
    const LifeRecorder* recorder = copy->GetComponent<LifeRecorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(recorder->Awakes, 1);
    EXPECT_EQ(recorder->Enables, 1);
    EXPECT_EQ(recorder->Disables, 1);

    copy->SetActive(true);
    EXPECT_EQ(recorder->Awakes, 1);
    EXPECT_EQ(recorder->Enables, 2);
    ASSERT_NE(copy->GetComponent<PoolIdentify>(), nullptr);
    // The template has no PoolIdentify, so the pool added this one and pointed it at itself, which
    // is how a return finds its way.
    EXPECT_EQ(copy->GetComponent<PoolIdentify>()->pool.Get(), &PoolOf(grid));
}

// The pool takes over a marker the template already carries. With a second one added, GetComponent
// could find the marker that names no pool.
TEST_F(PoolTest, TemplateThatCarriesAPoolIdentifyKeepsJustThatOne) {
    MakeController();
    const engine::Prefab& marked = world.GetResources().RegisterPrefab(
        "Marked", [](engine::GameObject& o) { o.AddComponent<PoolIdentify>(); });
    engine::GameObject* copy = Pools().GetPoolObject(&marked, true);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetComponents<PoolIdentify>().size(), 1u);
    EXPECT_EQ(copy->GetComponent<PoolIdentify>()->pool.Get(), &PoolOf(&marked));
}

// The service is placed by hand at an offset and double size, and Instance() picks it up. Were the
// copy placed relative to it, (1, 2, 3) would become (12, 4, 2) at scale 2; the template's own
// place and size must hold in the world instead.
TEST_F(PoolTest, CopyKeepsTheTemplatePlaceWhateverThePoolObjectTransform) {
    engine::GameObject& holder = world.CreateObject("SmartPool");
    holder.transform.LocalPosition = glm::vec3(10.0f, 0.0f, -4.0f);
    holder.transform.LocalScale = glm::vec3(2.0f);
    holder.AddComponent<SmartPool>();
    grid->Position = glm::vec3(1.0f, 2.0f, 3.0f);

    engine::GameObject* copy = SmartPool::Instance()->GetPoolObject(grid, true);

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), SmartPool::Instance()->FindPool(grid)->GetContainer());
    const glm::vec3 position = copy->transform.GetPosition();
    EXPECT_NEAR(position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(position.z, 3.0f, 1e-5f);
    EXPECT_NEAR(copy->transform.GetLossyScale().x, 1.0f, 1e-5f);
}

TEST_F(PoolTest, SpawnPlacesAndActivatesACopy) {
    MakeController();
    const glm::vec3 place(4.0f, 0.0f, 5.0f);
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));

    engine::GameObject* first = Pools().Spawn(grid, place, turned, glm::vec3(0.5f));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_NEAR(first->transform.GetPosition().z, 5.0f, 1e-5f);
    // The dot product of two unit quaternions is 1 when they are equal, so one check covers the
    // whole rotation.
    EXPECT_NEAR(glm::dot(first->transform.GetRotation(), turned), 1.0f, 1e-5f);
    EXPECT_EQ(first->transform.LocalScale, glm::vec3(0.5f));

    Pools().Despawn(*first);
    // No scale is given this time, so the size must go back to 1; the 0.5 of the copy's last use
    // must not linger.
    engine::GameObject* again = Pools().Spawn(grid, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->transform.LocalScale, glm::vec3(1.0f));
}

// A pool whose container was destroyed stays registered until OnWorldLoaded sorts it out. Only
// that one is dropped; the VFXSlime pool, whose container lives, is kept.
TEST_F(PoolTest, WorldLoadDropsOnlyPoolsWhoseContainerIsGone) {
    CreateController& controller = MakeController(2, 1);
    world.Destroy(*PoolOf(grid).GetContainer());
    EXPECT_NE(Pools().FindPool(grid), nullptr);  // until the world load says so

    Pools().OnWorldLoaded();

    EXPECT_EQ(Pools().FindPool(grid), nullptr);
    EXPECT_NE(Pools().FindPool(vfx), nullptr);
    engine::GameObject* copy = controller.GetPoolObject("Grid", false);
    ASSERT_NE(copy, nullptr);
    // The replacement pool counts from 0 again, although the dropped one had already used ids 00
    // and 01.
    EXPECT_EQ(copy->GetName(), "Grid_00");
    EXPECT_EQ(copy->GetParent()->GetName(), "Grid_pool");
    EXPECT_EQ(PoolOf(grid).GetContainer(), copy->GetParent());
}

TEST_F(PoolTest, DestroyPoolDestroysTheContainerAndItsCopies) {
    CreateController& controller = MakeController(3);
    // Weak handles go empty when their object is destroyed, so they can be tested after
    // DestroyPool, which raw pointers can't.
    const engine::Weak<engine::GameObject> container(PoolOf(grid).GetContainer());
    const engine::Weak<engine::GameObject> stored(container->GetChild(0));

    Pools().DestroyPool(grid);

    EXPECT_FALSE(container);
    EXPECT_FALSE(stored);
    EXPECT_EQ(Pools().FindPool(grid), nullptr);
    // The next take builds a new pool, so the ids start over at 00.
    EXPECT_EQ(controller.GetPoolObject("Grid", true)->GetName(), "Grid_00");
}

TEST_F(PoolTest, CopyOutlivingItsPoolIsOnlyDeactivatedWhenReturned) {
    CreateController& controller = MakeController();
    engine::GameObject& board = world.CreateObject("Board");
    engine::GameObject* survivor = controller.GetPoolObject("Grid", true);
    // Moved out of the container, the copy escapes the destruction of its pool.
    survivor->SetParent(&board);
    Pools().DestroyPool(grid);

    controller.Despawn(*survivor);

    EXPECT_FALSE(survivor->ActiveSelf());
    EXPECT_EQ(survivor->GetParent(), &board);
    // The survivor was not adopted by any pool, so this take makes a new copy in a new pool.
    EXPECT_NE(controller.GetPoolObject("Grid", true), survivor);
}

// Lookup goes by the record's name, so "grid" has to become "Grid" before the last take can
// succeed. A record without a template has no name to copy and keeps its own.
TEST_F(PoolTest, UpdateAllPoolItemRenamesRecordsAfterTheirTemplates) {
    CreateController& controller = MakeController({{"grid", 0, grid}, {"Orphan", 0, {}}});
    controller.UpdateAllPoolItem();
    EXPECT_EQ(controller.ListItemPool[0]._name, "Grid");
    EXPECT_EQ(controller.ListItemPool[1]._name, "Orphan");
    EXPECT_NE(controller.GetPoolObject("Grid", false), nullptr);
}

// --- objects that return themselves ---

TEST_F(PoolTest, DeactivatedSelfReturningCopyGoesBackToItsPool) {
    CreateController& controller = MakeController();
    engine::GameObject* copy = controller.GetPoolObject("VFXSlime", true);
    ASSERT_NE(copy, nullptr);

    // Switching the object off disables DespawnAuto, whose OnDisable makes the return, so no
    // Despawn call is needed.
    copy->SetActive(false);

    EXPECT_EQ(PoolOf(vfx).StoredCount(), 1u);
    EXPECT_EQ(controller.GetPoolObject("VFXSlime", true), copy);
}

// Disabling the component alone counts as the end of use: the still active object is switched off
// and stored.
TEST_F(PoolTest, SwitchingOffDespawnAutoReturnsTheObject) {
    CreateController& controller = MakeController();
    engine::GameObject* copy = controller.GetPoolObject("VFXSlime", true);

    copy->GetComponent<DespawnAuto>()->SetEnabled(false);

    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(PoolOf(vfx).StoredCount(), 1u);
}

TEST_F(PoolTest, DestroyedSelfReturningCopyIsDroppedByTheNextTake) {
    CreateController& controller = MakeController();
    engine::GameObject* copy = controller.GetPoolObject("VFXSlime", true);

    world.Destroy(*copy);
    // Destroying the copy disables it on the way, so it returns itself while dying and leaves a
    // dead entry in the store.
    EXPECT_EQ(PoolOf(vfx).StoredCount(), 1u);

    engine::GameObject* next = controller.GetPoolObject("VFXSlime", true);
    ASSERT_NE(next, nullptr);
    // The take drops the dead entry and, with nothing else stored, makes id 01.
    EXPECT_EQ(next->GetName(), "VFXSlime_01");
    EXPECT_EQ(PoolOf(vfx).StoredCount(), 0u);
}

// Despawn switches the copy off, which runs its OnDisable and so a second return nested in the
// first. Were both stored, the second take below would hand out the same copy again.
TEST_F(PoolTest, SelfReturningCopyReturnedByCodeIsStoredOnce) {
    CreateController& controller = MakeController();
    engine::GameObject* copy = controller.GetPoolObject("VFXSlime", true);

    controller.Despawn(*copy);  // its OnDisable returns it from inside this return
    EXPECT_EQ(PoolOf(vfx).StoredCount(), 1u);

    EXPECT_EQ(controller.GetPoolObject("VFXSlime", false), copy);
    engine::GameObject* next = controller.GetPoolObject("VFXSlime", false);
    EXPECT_NE(next, copy);
    EXPECT_EQ(next->GetName(), "VFXSlime_01");
}

// Preloading switches the new copies off, which fires their own return as well. Each must still be
// stored once, so 3 are stored and not 6; the fourth take then makes a new copy.
TEST_F(PoolTest, InactiveTakesOfSelfReturningCopiesAreDistinct) {
    CreateController& controller = MakeController(0, 3);
    Pool& pool = PoolOf(vfx);
    EXPECT_EQ(pool.StoredCount(), 3u);
    EXPECT_EQ(pool.NextId(), 3);

    std::set<engine::GameObject*> taken;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* copy = controller.GetPoolObject("VFXSlime", false);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->ActiveSelf());
        taken.insert(copy);
    }
    EXPECT_EQ(taken.size(), 4u);
    EXPECT_EQ(pool.StoredCount(), 0u);
}

// When a world is torn down, disabled copies try to return themselves although their service may
// already be gone. They must not call up a temporary one in the dying world.
TEST(PoolTeardownTest, TearingDownAWorldWithCopiesInUseBuildsNothing) {
    engine::LogCapture capture;
    {
        // Held by pointer so the world can be destroyed at a chosen moment, while the capture
        // outside the scope lives on to be read.
        auto world = std::make_unique<engine::World>();
        engine::Prefab& vfx = world->GetResources().RegisterPrefab(
            "VFXSlime", [](engine::GameObject& o) { o.AddComponent<DespawnAuto>(); });
        engine::Prefab& prefab =
            world->GetResources().RegisterPrefab("CreateController", [&vfx](engine::GameObject& o) {
                o.AddComponent<CreateController>().ListItemPool = {{"VFXSlime", 2, &vfx}};
            });
        CreateController& controller = *world->Instantiate(prefab).GetComponent<CreateController>();
        engine::GameObject& board = world->CreateObject("Board");  // outlives the controller
        // One copy in use hangs on the board and the next stays in its container, so the two are
        // torn down with different parents.
        controller.GetPoolObject("VFXSlime", true)->SetParent(&board);
        (void)controller.GetPoolObject("VFXSlime", true);
        world.reset();
    }
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::WARNING, "a temporary one is created"), 0);
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::ERROR, ""), 0);
}

}  // namespace
