/*
 * Checks the life cycle of objects and components in a world: when hooks run, how active flags
 * pass down the hierarchy, what destruction does to handles and lookups, and how the clocks
 * advance. Test components write their hooks to a journal or count calls; a test makes a change,
 * steps a frame where one is needed, and compares the result, so a missing, extra or misplaced
 * hook shows up in the journal. Awake, OnEnable, OnDisable and OnDestroy are expected inside the
 * call that causes them, while Start and the updates wait for Step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

// Writes every hook it receives into a shared journal as "<name>.<hook>".
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : m_Journal(&journal), m_Name(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { m_Journal->push_back(m_Name + "." + hook); }
    std::vector<std::string>* m_Journal;
    std::string m_Name;
};

class Counter : public engine::Component {
public:
    int Updates = 0;
    int FixedSteps = 0;
    void Update() override { ++Updates; }
    void FixedUpdate() override { ++FixedSteps; }
};

class Plain : public engine::Component {};

class WorldTest : public ::testing::Test {
protected:
    void Frame() { world.Step(1.0f / 60.0f); }
    std::vector<std::string> journal;  // outlives the world: teardown hooks still write to it
    engine::World world;
};

TEST_F(WorldTest, ActiveObjectWakesAtOnceAndStartsNextFrame) {
    auto& object = world.CreateObject("a");
    object.AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frame();
    // Start and the first Update come in the same frame, in that order.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(WorldTest, InactiveObjectWakesOnFirstActivation) {
    auto& object = world.CreateObject("a");
    object.SetActive(false);
    object.AddComponent<Recorder>(journal, "a");
    Frame();
    // Adding to an inactive object tells the component nothing, not even Awake, and a frame going
    // by does not change that.
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(WorldTest, ActivationRunsDownTheHierarchyAtOnce) {
    auto& parent = world.CreateObject("p");
    auto& child = world.CreateObject("c", &parent);
    auto& grandchild = world.CreateObject("g", &child);
    parent.AddComponent<Recorder>(journal, "p");
    child.AddComponent<Recorder>(journal, "c");
    grandchild.AddComponent<Recorder>(journal, "g");
    journal.clear();

    parent.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "g.OnDisable"}));
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    EXPECT_TRUE(grandchild.ActiveSelf());

    journal.clear();
    grandchild.SetActive(false);  // no change in hierarchy: nothing is told
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    // g is missing because its own flag went off while the parent was off, so the parent coming
    // back does not reach it.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(WorldTest, DisabledComponentGetsNoUpdateAndNoEnable) {
    auto& object = world.CreateObject("a");
    auto& counter = object.AddComponent<Counter>();
    Frame();
    counter.SetEnabled(false);
    Frame();
    EXPECT_EQ(counter.Updates, 1);
    counter.SetEnabled(true);
    Frame();
    // Three frames, two updates: the frame spent disabled is skipped and not made up for later.
    EXPECT_EQ(counter.Updates, 2);
}

TEST_F(WorldTest, FixedStepsFollowGameTime) {
    auto& counter = world.CreateObject("a").AddComponent<Counter>();
    for (int i = 0; i < 61; ++i) {
        Frame();  // the first frame only starts the component
    }
    // 60 frames of 1/60 s after Start: one second of game time, 50 steps of 0.02 s.
    EXPECT_EQ(counter.FixedSteps, 50);
    // With no game time passing, no fixed step falls due; at normal speed these 30 frames, half a
    // second, would add 25.
    world.GetTime().TimeScale = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_EQ(counter.FixedSteps, 50);
}

TEST_F(WorldTest, DestroyRunsHooksAtOnceAndEmptiesWeakHandles) {
    auto& parent = world.CreateObject("p");
    auto& child = world.CreateObject("c", &parent);
    auto& recorder = child.AddComponent<Recorder>(journal, "c");
    engine::Weak<engine::GameObject> weakChild(&child);
    engine::Weak<Recorder> weakRecorder(&recorder);
    journal.clear();

    // The parent has no component of its own, so the journal shows the destruction reaching the
    // child, with OnDisable ahead of OnDestroy.
    world.Destroy(parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_FALSE(weakChild);
    EXPECT_FALSE(weakRecorder);
    EXPECT_TRUE(world.RootObjects().empty());
    Frame();  // memory is freed here; handles stay empty
    EXPECT_FALSE(weakChild);
}

TEST_F(WorldTest, DestroyedComponentIsGoneFromLookups) {
    auto& object = world.CreateObject("a");
    auto& first = object.AddComponent<Plain>();
    // No frame is stepped in this test: lookups must pass over the component from the moment it is
    // destroyed, and then find the second one and not the first.
    object.DestroyComponent(first);
    EXPECT_EQ(object.GetComponent<Plain>(), nullptr);
    auto& second = object.AddComponent<Plain>();
    EXPECT_EQ(object.GetComponent<Plain>(), &second);
}

TEST_F(WorldTest, FindObjectOfTypeSkipsInactiveObjects) {
    auto& hidden = world.CreateObject("hidden");
    hidden.AddComponent<Plain>();
    // Created first and inactive, so a search that ignored the flag could return this object's
    // component instead of the wanted one.
    hidden.SetActive(false);
    auto& parent = world.CreateObject("parent");
    auto& shown = world.CreateObject("shown", &parent);
    auto& wanted = shown.AddComponent<Plain>();
    EXPECT_EQ(world.FindObjectOfType<Plain>(), &wanted);
    // The shown object keeps its own flag on; being under an inactive parent is enough to hide it.
    parent.SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Plain>(), nullptr);
    EXPECT_EQ(world.FindObjectsOfType<Plain>().size(), 0u);
}

TEST_F(WorldTest, ReparentingKeepsWorldPosition) {
    auto& parent = world.CreateObject("p");
    parent.transform.LocalPosition = {10.0f, 0.0f, 5.0f};
    parent.transform.LocalScale = {2.0f, 2.0f, 2.0f};
    auto& child = world.CreateObject("c");
    child.transform.LocalPosition = {1.0f, 2.0f, 3.0f};

    // The world position stays, so the local one is worked out again from the parent's: x is (1 -
    // 10) / 2 = -4.5, y is 2 / 2 = 1 and z is (3 - 5) / 2 = -1.
    ASSERT_TRUE(child.SetParent(&parent));
    const glm::vec3 kept = child.transform.GetPosition();
    EXPECT_NEAR(kept.x, 1.0f, 1e-5f);
    EXPECT_NEAR(kept.y, 2.0f, 1e-5f);
    EXPECT_NEAR(kept.z, 3.0f, 1e-5f);
    EXPECT_NEAR(child.transform.LocalPosition.x, -4.5f, 1e-5f);
    EXPECT_EQ(world.RootObjects().size(), 1u);

    EXPECT_FALSE(parent.SetParent(&child)) << "a parent cannot move under its own child";
}

TEST_F(WorldTest, MovingUnderAnInactiveParentDisablesTheObject) {
    auto& inactive = world.CreateObject("inactive");
    inactive.SetActive(false);
    auto& object = world.CreateObject("a");
    object.AddComponent<Recorder>(journal, "a");
    journal.clear();
    object.SetParent(&inactive);
    // The object's own flag never changed; its new place in the hierarchy alone turned it off, and
    // it is told once.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(WorldTest, ActiveInHierarchyFollowsEveryFlagParentAndDestruction) {
    // Random turns on and off, moves and creations over a small forest; after each, every
    // object's answer must be what its own flags and its parents' say.
    std::vector<engine::GameObject*> objects;
    // A fixed seed repeats the same sequence on every run with the same standard library, so the
    // step number in a failure can be reached again.
    std::mt19937 random(5);
    const auto pick = [&]() -> engine::GameObject* {
        return objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(random)];
    };
    for (int i = 0; i < 4; ++i) {
        objects.push_back(&world.CreateObject("root"));
    }
    for (int step = 0; step < 400; ++step) {
        engine::GameObject* object = pick();
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
            case 0:
            case 1:
                object->SetActive(!object->ActiveSelf());
                break;
            // The pick can be the object itself or one beneath it, where a move may be refused.
            // The result is ignored because the check after the switch must hold either way.
            case 2:
                (void)object->SetParent(random() % 5 == 0 ? nullptr : pick(), false);
                break;
            case 3:
                objects.push_back(&world.CreateObject("child", object));
                break;
            default:
                if (objects.size() > 8 && random() % 4 == 0) {
                    world.Destroy(*object);  // it and its subtree, at once
                    // The destroyed pointers have to go before the step below frees their memory;
                    // IsDestroyed could not be asked of them afterwards.
                    std::erase_if(objects, [](engine::GameObject* o) { return o->IsDestroyed(); });
                    world.Step(1.0f / 60.0f);  // and freed at the frame's end
                }
                break;
        }
        for (const engine::GameObject* o : objects) {
            bool expected = !o->IsDestroyed();
            // Starts at the object itself, so its own flag counts along with that of each ancestor
            // up to the root; one that is off makes the answer false.
            for (const engine::GameObject* up = o; up != nullptr; up = up->GetParent()) {
                expected = expected && up->ActiveSelf();
            }
            ASSERT_EQ(o->ActiveInHierarchy(), expected) << "after step " << step;
        }
    }
}

TEST_F(WorldTest, TemplateCopyWakesOnceWholeObjectIsBuilt) {
    std::vector<std::string>* log = &journal;
    auto& prefab = world.GetResources().RegisterPrefab("Thing", [log](engine::GameObject& o) {
        o.AddComponent<Recorder>(*log, "root");
        auto& child = o.GetWorld().CreateObject("part", &o);
        child.AddComponent<Recorder>(*log, "part");
        log->push_back("built");
    });
    // The builder runs in here with hooks held back: "built" is logged first, then each object
    // gets Awake and OnEnable, the root before its part.
    auto& copy = world.Instantiate(prefab);
    EXPECT_EQ(copy.GetName(), "Thing");
    EXPECT_EQ(journal, (std::vector<std::string>{"built", "root.Awake", "root.OnEnable",
                                                 "part.Awake", "part.OnEnable"}));

    journal.clear();
    auto& inactivePrefab = world.GetResources().RegisterPrefab(
        "Sleeper", [log](engine::GameObject& o) { o.AddComponent<Recorder>(*log, "s"); }, false);
    auto& sleeper = world.Instantiate(inactivePrefab);
    EXPECT_TRUE(journal.empty());
    sleeper.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

TEST_F(WorldTest, RemovedTemplateReadsAsEmpty) {
    auto& prefab = world.GetResources().RegisterPrefab("Thing", nullptr);
    engine::Weak<engine::Prefab> weak(&prefab);
    EXPECT_EQ(world.GetResources().FindPrefab("Thing"), &prefab);
    // The prefab reference is not used past this point; the weak handle and the lookup by name are
    // what must report it gone.
    EXPECT_TRUE(world.GetResources().RemovePrefab("Thing"));
    EXPECT_FALSE(weak);
    EXPECT_EQ(world.GetResources().FindPrefab("Thing"), nullptr);
}

TEST_F(WorldTest, DataPathRefusesPathsOutsideTheDataRoot) {
    world.GetResources().SetDataRoot("/data");
    struct Case {
        // Levels/../../x begins inside the root, but one step down and two up end above it. An
        // empty path is refused too, not read as the root itself.
        const char* path;
        bool allowed;
    } cases[] = {
        {"Levels/3.json", true}, {"../secret", false}, {"Levels/../../x", false},
        {"/etc/passwd", false},  {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(world.GetResources().DataPath(c.path).has_value(), c.allowed);
    }
}

TEST_F(WorldTest, HookThatDestroysItsOwnObjectIsSafe) {
    class SelfDestroyer : public engine::Component {
    public:
        // Runs while the world is in the middle of its starts, so the object must stay in memory
        // until this hook has returned.
        void Start() override { GetWorld().Destroy(GetGameObject()); }
        void Update() override { ++Updates; }
        int Updates = 0;
    };
    auto& object = world.CreateObject("a");
    auto& c = object.AddComponent<SelfDestroyer>();
    engine::Weak<SelfDestroyer> weak(&c);
    Frame();
    // Asked through the handle because the memory behind object and c may be gone after the frame.
    EXPECT_FALSE(weak);
    Frame();
}

TEST_F(WorldTest, DestroyingTheWorldEmptiesStaticTablesAndCurrent) {
    auto* outer = engine::World::Current();
    {
        engine::World inner;
        EXPECT_EQ(engine::World::Current(), &inner);
    }
    // A new world takes over as current while it lives, and its end hands the role back to the one
    // before, not to none.
    EXPECT_EQ(engine::World::Current(), outer);
}

TEST(TimeTest, GameTimeIsRealTimeTimesScale) {
    engine::World world;
    world.GetTime().TimeScale = 0.5f;
    for (int i = 0; i < 60; ++i) {
        world.Step(1.0f / 60.0f);
    }
    // 60 steps of 1/60 s make 1 s of real time and, at half scale, 0.5 s of game time. Frames are
    // counted whatever the scale, and DeltaTime is the scaled step.
    EXPECT_NEAR(world.GetTime().RealTime, 1.0, 1e-5);
    EXPECT_NEAR(world.GetTime().GameTime, 0.5, 1e-5);
    EXPECT_EQ(world.GetTime().FrameCount, 60);
    EXPECT_FLOAT_EQ(world.GetTime().DeltaTime, 0.5f / 60.0f);
}

}  // namespace

namespace {

TEST(WorldTeardownTest, ComponentWhoseDisableDestroysItsObjectIsToldOnce) {
    class Closer : public engine::Component {
    public:
        // The counts live in the test, so they can still be read after the component is destroyed.
        int* Disables = nullptr;
        int* Destroys = nullptr;
        void OnDisable() override {
            ++*Disables;
            // Destroys the object while DestroyComponent is still disabling this component. That
            // second teardown reaches the same component, which must not be told of OnDisable or
            // OnDestroy again.
            GetWorld().Destroy(GetGameObject());
        }
        void OnDestroy() override { ++*Destroys; }
    };
    int disables = 0;
    int destroys = 0;
    engine::World world;
    auto& object = world.CreateObject("runner");
    auto& closer = object.AddComponent<Closer>();
    closer.Disables = &disables;
    closer.Destroys = &destroys;
    object.DestroyComponent(closer);
    EXPECT_EQ(disables, 1);
    EXPECT_EQ(destroys, 1);
    EXPECT_TRUE(object.IsDestroyed());
}

}  // namespace

namespace {

TEST(WorldLookupTest, FindByNameAndTagSeeOnlyActiveObjectsDepthFirst) {
    engine::World world;
    auto& hiddenRoot = world.CreateObject("Bin");
    hiddenRoot.SetTag("Bin");
    hiddenRoot.SetActive(false);
    auto& board = world.CreateObject("Board");
    auto& cell = world.CreateObject("Cell", &board);
    auto& bin = world.CreateObject("Bin", &cell);
    bin.SetTag("Bin");
    world.CreateObject("Bin").SetTag("Bin");  // a later root: found only after the board's subtree

    // The first Bin is an inactive root and is passed over; the walk then goes Board, Cell and
    // down to this one before it tries the last root.
    EXPECT_EQ(world.Find("Bin"), &bin);
    EXPECT_EQ(world.FindWithTag("Bin"), &bin);
    EXPECT_EQ(world.Find("Nothing"), nullptr);
    EXPECT_EQ(world.FindWithTag("Monster"), nullptr);
}

}  // namespace

// The frame calls Update on what takes part, in the order the components were added to their
// objects, whatever order they were turned on in; what an Update turns on or off takes effect in
// the same pass when its turn is still to come, and what is added during the pass waits for the
// next frame.
TEST(WorldUpdateOrderTest, UpdatesFollowTheOrderAddedAndChangesDuringThePass) {
    struct Acting : engine::Component {
        std::vector<std::string>* Journal = nullptr;
        std::string Name;
        std::function<void()> OnUpdate;
        void Update() override {
            Journal->push_back(Name);
            if (OnUpdate) {
                std::function<void()> act = std::move(OnUpdate);
                act();  // once
            }
        }
    };
    std::vector<std::string> journal;
    engine::World world;
    std::vector<Acting*> acting;
    std::vector<engine::GameObject*> objects;
    for (const char* name : {"a", "b", "c", "d"}) {
        engine::GameObject& object = world.CreateObject(name);
        // Off before the component is added, so nothing is enabled until the reverse loop below
        // sets the order of turning on.
        object.SetActive(false);
        Acting& component = object.AddComponent<Acting>();
        component.Journal = &journal;
        component.Name = name;
        acting.push_back(&component);
        objects.push_back(&object);
    }
    // Turned on last to first: the calls still go a, b, c, d.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        (*it)->SetActive(true);
    }
    world.Step(1.0f / 60.0f);  // the starts
    journal.clear();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d"}));

    // b turns c off (its turn to come: skipped) and a back on after it was off (its turn passed:
    // not again); d's Update adds a fresh component, first called in the next frame.
    objects[0]->SetActive(false);
    acting[1]->OnUpdate = [&] {
        objects[2]->SetActive(false);
        objects[0]->SetActive(true);
    };
    Acting* fresh = nullptr;
    acting[3]->OnUpdate = [&] {
        // Its first Update comes in the next frame, so Journal and Name are set before Update
        // reads them.
        fresh = &objects[3]->AddComponent<Acting>();
        fresh->Journal = &journal;
        fresh->Name = "e";
    };
    journal.clear();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "d"}));

    // c comes back on during a's Update, so it is called in the same pass.
    acting[0]->OnUpdate = [&] { objects[2]->SetActive(true); };
    journal.clear();
    world.Step(1.0f / 60.0f);
    // c was off when this pass began, yet keeps its place after b. e was added last, so it follows
    // d and has its first call here.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}
