/*
 * Steps small worlds of trigger volumes and checks which enter and exit reports the components of
 * both objects hear, in what order and when. Enters are told by the pass inside a frame. Exits
 * come from that pass when volumes drift apart, but at once when a volume is disabled, deactivated
 * or destroyed. Listeners append to a journal that is compared as a whole, so a missing, extra or
 * misplaced report fails a test. The closing tests replay scripted changes and then random ones,
 * the latter checked against a plain comparison of all pairs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Routine.h"
#include "engine/TriggerSystem.h"
#include "engine/World.h"

namespace {

using engine::GameObject;
using Journal = std::vector<std::string>;

// Writes "<label> enter <other>" / "<label> exit <other>" and runs an optional action after.
class Listener : public engine::Component {
public:
    // Keeps a pointer to the journal, so the journal must outlive the component, including reports
    // made while its world is torn down.
    Listener(Journal& journal, std::string label)
        : m_Journal(&journal), m_Label(std::move(label)) {}
    std::function<void(GameObject& self, GameObject& other)> AfterEnter;
    std::function<void(GameObject& self, GameObject& other)> AfterExit;

    void OnTriggerEnter(GameObject& other) override {
        // Written before the action runs. Reports that the action causes therefore land after this
        // one, as in "a enter b" followed by "a exit b".
        m_Journal->push_back(m_Label + " enter " + other.GetName());
        if (AfterEnter) {
            AfterEnter(GetGameObject(), other);
        }
    }
    void OnTriggerExit(GameObject& other) override {
        m_Journal->push_back(m_Label + " exit " + other.GetName());
        if (AfterExit) {
            AfterExit(GetGameObject(), other);
        }
    }

private:
    Journal* m_Journal;
    std::string m_Label;
};

// What a game handler reads of the other side: its tag.
class TagReader : public engine::Component {
public:
    std::vector<std::string> Seen;
    // Stores a copy of the tag, as the other object may be gone by the time a test looks.
    void OnTriggerEnter(GameObject& other) override { Seen.push_back("enter " + other.GetTag()); }
    void OnTriggerExit(GameObject& other) override { Seen.push_back("exit " + other.GetTag()); }
};

// Holds its target weakly, since it may be destroyed while the routine waits. The world is taken
// by reference and must outlive the routine.
engine::Routine DestroyNextFrame(engine::World& world, engine::Weak<GameObject> target) {
    co_await engine::NextFrame{};
    if (GameObject* object = target.Get()) {
        world.Destroy(*object);
    }
}

// A world with physics already installed and one journal shared by its listeners. Tests that need
// a different setup order, or a clean world for each row, build their own world instead.
class TriggerTest : public ::testing::Test {
protected:
    TriggerTest() { engine::InstallPhysics(world); }

    // A trigger circle of radius 0.5 with a Listener labelled with its name.
    GameObject& Volume(const std::string& name, glm::vec3 position, GameObject* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent);
        // The position is local, so with a parent it is an offset from that parent.
        object.transform.LocalPosition = position;
        object.AddComponent<engine::CircleCollider>().IsTrigger = true;
        object.AddComponent<Listener>(journal, name);
        return object;
    }
    // The object must carry a Listener; there is no check for a missing one.
    static Listener& ListenerOf(GameObject& object) { return *object.GetComponent<Listener>(); }
    void Frame() { world.Step(1.0f / 60.0f); }
    // Steps a frame and returns what it reported, emptying the journal.
    Journal FrameReports() {
        // The journal is not emptied first. The result therefore also holds whatever was reported
        // between the last take and this frame.
        Frame();
        return TakeReports();
    }
    Journal TakeReports() { return std::exchange(journal, {}); }

    Journal journal;  // outlives the world: reports during its teardown still write here
    engine::World world;
};

TEST_F(TriggerTest, OverlapIsReportedOnceWhenItBeginsAndOnceWhenItEnds) {
    Volume("a", {0.0f, 0.0f, 0.0f});
    // Two radii of 0.5 overlap when the centres are less than 1 apart, so 3 is well clear and the
    // 0.6 below is not.
    GameObject& b = Volume("b", {3.0f, 0.0f, 0.0f});
    EXPECT_EQ(FrameReports(), Journal{});

    b.transform.LocalPosition = {0.6f, 0.0f, 0.0f};
    EXPECT_EQ(FrameReports(), (Journal{"a enter b", "b enter a"}));
    for (int i = 0; i < 5; ++i) {
        // The volume keeps moving, but never out of reach: at the last step it is at (0.5, 0.4),
        // about 0.64 away. Movement inside an overlap must stay silent.
        b.transform.LocalPosition = {0.5f, 0.0f, 0.1f * static_cast<float>(i)};
        EXPECT_EQ(FrameReports(), Journal{}) << "frame " << i << " while still overlapping";
    }

    b.transform.LocalPosition = {2.0f, 0.0f, 0.0f};
    EXPECT_EQ(FrameReports(), (Journal{"a exit b", "b exit a"}));
    EXPECT_EQ(FrameReports(), Journal{});
}

TEST_F(TriggerTest, MovingAParentMovesItsChildsVolume) {
    Volume("a", {0.0f, 0.0f, 0.0f});
    GameObject& holder = world.CreateObject("holder");
    holder.transform.LocalPosition = {5.0f, 0.0f, 0.0f};
    // At local zero under a holder at x 5, so it starts 5 away from a. Only the holder moves
    // afterwards, and b's own transform stays as it is.
    Volume("b", {0.0f, 0.0f, 0.0f}, &holder);
    EXPECT_EQ(FrameReports(), Journal{});
    holder.transform.LocalPosition = {0.2f, 0.0f, 0.0f};
    EXPECT_EQ(FrameReports(), (Journal{"a enter b", "b enter a"}));
}

TEST_F(TriggerTest, HandlersReadTheOtherSidesTag) {
    GameObject& monster = Volume("monster", {0.0f, 0.0f, 0.0f});
    monster.SetTag("Monster");
    auto& monsterSees = monster.AddComponent<TagReader>();
    GameObject& bin = world.CreateObject("bin");
    bin.SetTag("Bin");
    bin.transform.LocalPosition = {4.0f, 0.0f, 0.0f};
    auto& binBox = bin.AddComponent<engine::BoxCollider>();
    // Centred at x 4 and 2 wide, the box covers x 3 to 5. The monster at 3.2 is inside it and at 0
    // is well outside.
    binBox.Size = {2.0f, 1.0f, 2.0f};
    binBox.IsTrigger = true;
    auto& binSees = bin.AddComponent<TagReader>();

    monster.transform.LocalPosition = {3.2f, 0.0f, 0.0f};  // dragged over the bin
    Frame();
    monster.transform.LocalPosition = {0.0f, 0.0f, 0.0f};
    Frame();
    EXPECT_EQ(monsterSees.Seen, (std::vector<std::string>{"enter Bin", "exit Bin"}));
    EXPECT_EQ(binSees.Seen, (std::vector<std::string>{"enter Monster", "exit Monster"}));
}

TEST_F(TriggerTest, CirclesAndBoxesPairByTheirGroundFootprints) {
    // Distances are measured on the ground. Circles at 0.9 overlap because 0.9 < 0.5 + 0.5, while
    // exactly 1.0 is only touching and does not count. In the corner row the box's nearest corner
    // is at (0.4, 0.4), about 0.57 from the circle's centre, so they miss although their bounding
    // squares overlap. In the last row a height of 3 is ignored.
    struct Case {
        const char* name;
        bool secondIsBox;
        glm::vec3 secondPosition;
        bool reported;
    } cases[] = {
        // The first volume is a circle of radius 0.5 at the origin; the box is 1 x 1 x 1.
        {"circle over circle", false, {0.9f, 0.0f, 0.0f}, true},
        {"circles only touching", false, {1.0f, 0.0f, 0.0f}, false},
        {"circle over box", true, {0.0f, 0.0f, 0.95f}, true},
        {"circle off the box's corner", true, {0.9f, 0.0f, 0.9f}, false},
        {"different heights, same ground", false, {0.0f, 3.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal seen;
        {
            // A new world for each row, in a block inside the journal's scope, so that it is torn
            // down while the journal still exists.
            engine::World local;
            engine::InstallPhysics(local);
            GameObject& a = local.CreateObject("a");
            a.AddComponent<engine::CircleCollider>().IsTrigger = true;
            a.AddComponent<Listener>(seen, "a");
            GameObject& b = local.CreateObject("b");
            b.transform.LocalPosition = c.secondPosition;
            if (c.secondIsBox) {
                b.AddComponent<engine::BoxCollider>().IsTrigger = true;
            } else {
                b.AddComponent<engine::CircleCollider>().IsTrigger = true;
            }
            local.Step(1.0f / 60.0f);
            // Only a carries a Listener, so an overlap gives one line instead of two.
            EXPECT_EQ(seen, c.reported ? (Journal{"a enter b"}) : Journal{});
        }
    }
}

TEST_F(TriggerTest, OnlyTriggerVolumesThatTakePartPair) {
    struct Case {
        const char* name;
        // Both volumes start on the same spot and would pair, so the one thing changed here is
        // what must prevent it.
        void (*setUp)(GameObject& a, GameObject& b);
    } cases[] = {
        {"one is not a trigger",
         [](GameObject&, GameObject& b) { b.GetComponent<engine::Collider>()->IsTrigger = false; }},
        {"one collider disabled",
         [](GameObject&, GameObject& b) { b.GetComponent<engine::Collider>()->SetEnabled(false); }},
        {"one object inactive", [](GameObject&, GameObject& b) { b.SetActive(false); }},
        {"both volumes on one object",
         [](GameObject& a, GameObject& b) {
             // Gets rid of the second object, leaving a with a circle and a box that overlap each
             // other. Volumes of the same object must not pair.
             b.GetWorld().Destroy(b);
             a.AddComponent<engine::BoxCollider>().IsTrigger = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal seen;
        {
            engine::World local;
            engine::InstallPhysics(local);
            GameObject& a = local.CreateObject("a");
            a.AddComponent<engine::CircleCollider>().IsTrigger = true;
            a.AddComponent<Listener>(seen, "a");
            GameObject& b = local.CreateObject("b");
            b.AddComponent<engine::CircleCollider>().IsTrigger = true;
            b.AddComponent<Listener>(seen, "b");
            c.setUp(a, b);
            local.Step(1.0f / 60.0f);
            // A second frame shows that the report is withheld for good and not merely late.
            local.Step(1.0f / 60.0f);
            EXPECT_EQ(seen, Journal{});
        }
    }
}

TEST_F(TriggerTest, EveryComponentOfBothObjectsHearsDisabledOnesToo) {
    GameObject& a = Volume("a", {0.0f, 0.0f, 0.0f});
    a.AddComponent<Listener>(journal, "a2");
    // Disabling a component does not stop it from hearing reports. The expected order is a's
    // components as they were added, then b's.
    a.AddComponent<Listener>(journal, "a3").SetEnabled(false);
    Volume("b", {0.3f, 0.0f, 0.0f});
    EXPECT_EQ(FrameReports(), (Journal{"a enter b", "a2 enter b", "a3 enter b", "b enter a"}));
}

TEST_F(TriggerTest, VolumeThatStopsTakingPartReportsExitAtOnceToBothSides) {
    struct Case {
        const char* name;
        void (*leave)(GameObject& b);
        void (*comeBack)(GameObject& b);  // null: gone for good
    } cases[] = {
        {"object deactivated", [](GameObject& b) { b.SetActive(false); },
         [](GameObject& b) { b.SetActive(true); }},
        {"parent deactivated", [](GameObject& b) { b.GetParent()->SetActive(false); },
         [](GameObject& b) { b.GetParent()->SetActive(true); }},
        {"collider disabled",
         [](GameObject& b) { b.GetComponent<engine::Collider>()->SetEnabled(false); },
         [](GameObject& b) { b.GetComponent<engine::Collider>()->SetEnabled(true); }},
        {"collider destroyed",
         [](GameObject& b) { b.DestroyComponent(*b.GetComponent<engine::Collider>()); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Volume("a", {0.0f, 0.0f, 0.0f});
        GameObject& holder = world.CreateObject("holder");
        // Placed under a holder so that one row can switch b off through its parent, leaving b's
        // own active flag alone.
        GameObject& b = Volume("b", {0.3f, 0.0f, 0.0f}, &holder);
        EXPECT_EQ(FrameReports(), (Journal{"a enter b", "b enter a"}));

        // No frame runs between this and the next check, so the exits must come from inside the
        // call itself.
        c.leave(b);
        // Told right away, the side that left included (it still exists).
        EXPECT_EQ(TakeReports(), (Journal{"a exit b", "b exit a"}));
        EXPECT_EQ(FrameReports(), Journal{});
        if (c.comeBack != nullptr) {
            c.comeBack(b);
            // Leaving is told at once, but coming back waits for the next pass.
            EXPECT_EQ(TakeReports(), Journal{});
            EXPECT_EQ(FrameReports(), (Journal{"a enter b", "b enter a"}));
        }
        // Loops over a copy, because destroying objects may change the world's own list of roots.
        // The Physics object is spared, as the next row still needs its trigger pass.
        for (GameObject* root : std::vector<GameObject*>(world.RootObjects())) {
            if (root->GetName() != "Physics") {
                world.Destroy(*root);
            }
        }
        // Throws away the exits caused by the clean-up. The frame after it lets the world finish
        // with the destroyed objects before names such as a and b are used again.
        TakeReports();
        Frame();
    }
}

TEST_F(TriggerTest, DestroyedVolumeReportsExitOnceAndNeverAgain) {
    Volume("a", {0.0f, 0.0f, 0.0f});
    GameObject& b = Volume("b", {0.3f, 0.0f, 0.0f});
    b.SetTag("Monster");
    auto& tags = world.Find("a")->AddComponent<TagReader>();
    Frame();
    TakeReports();

    world.Destroy(b);
    // b is told too: its components hear it while it is being taken down, before OnDestroy.
    EXPECT_EQ(TakeReports(), (Journal{"a exit b", "b exit a"}));
    // The tag can still be read during the exit, because b exists until it has been taken down.
    EXPECT_EQ(tags.Seen, (std::vector<std::string>{"enter Monster", "exit Monster"}));
    EXPECT_EQ(FrameReports(), Journal{});
    EXPECT_EQ(FrameReports(), Journal{});
}

TEST_F(TriggerTest, VolumeDestroyedAfterThePassIsForgottenBeforeItsMemoryGoes) {
    // Destroyed by a routine, after the frame's trigger pass; freed at that frame's end. Later
    // passes must not touch it (the sanitizer build catches a stale pointer).
    GameObject& a = Volume("a", {0.0f, 0.0f, 0.0f});
    GameObject& b = Volume("b", {0.3f, 0.0f, 0.0f});
    EXPECT_EQ(FrameReports(), (Journal{"a enter b", "b enter a"}));
    // The routine waits for the next frame, so the destruction and both exits fall into the frame
    // stepped on the following line.
    ListenerOf(a).StartRoutine(DestroyNextFrame(world, &b));
    EXPECT_EQ(FrameReports(), (Journal{"a exit b", "b exit a"}));
    // Gives the next pass a new pair to find on the spot where b used to be: c must meet a and
    // nothing else.
    Volume("c", {0.0f, 0.0f, 0.3f});
    EXPECT_EQ(FrameReports(), (Journal{"a enter c", "c enter a"}));
    EXPECT_EQ(FrameReports(), Journal{});
}

TEST_F(TriggerTest, EnterHandlersMayDestroyOrDeactivateEitherSide) {
    using Action = void (*)(GameObject & self, GameObject & other);
    // For a new pair a is told before b, so a's handler can act before b has heard anything. In
    // the first row b is destroyed unheard, and only a gets an exit. A side destroyed by one of
    // these handlers hears no exit, even if it had heard the enter. A side that is only
    // deactivated hears its exit if it had heard the enter, as the last row shows, and not if it
    // had not, as in the third.
    struct Case {
        const char* name;
        const char* actor;  // whose enter handler acts
        Action action;
        Journal expected;
    } cases[] = {
        {"first destroys the second",
         "a",
         [](GameObject& self, GameObject& other) { self.GetWorld().Destroy(other); },
         {"a enter b", "a exit b"}},
        {"second destroys the first",
         "b",
         [](GameObject& self, GameObject& other) { self.GetWorld().Destroy(other); },
         {"a enter b", "b enter a", "b exit a"}},
        {"first deactivates the second",
         "a",
         [](GameObject&, GameObject& other) { other.SetActive(false); },
         {"a enter b", "a exit b"}},
        {"first destroys itself",
         "a",
         [](GameObject& self, GameObject&) { self.GetWorld().Destroy(self); },
         {"a enter b"}},
        {"second deactivates itself",
         "b",
         [](GameObject& self, GameObject&) { self.SetActive(false); },
         {"a enter b", "b enter a", "a exit b", "b exit a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal seen;
        {
            engine::World local;
            engine::InstallPhysics(local);
            GameObject* sides[2];
            const char* names[2] = {"a", "b"};
            for (int i = 0; i < 2; ++i) {
                sides[i] = &local.CreateObject(names[i]);
                sides[i]->AddComponent<engine::CircleCollider>().IsTrigger = true;
                sides[i]->AddComponent<Listener>(seen, names[i]);
            }
            GameObject& actor = *local.Find(c.actor);
            actor.GetComponent<Listener>()->AfterEnter = c.action;
            local.Step(1.0f / 60.0f);
            EXPECT_EQ(seen, c.expected);
            // Clears the first frame's reports, so the two further frames must add nothing of
            // their own.
            seen.clear();
            local.Step(1.0f / 60.0f);
            local.Step(1.0f / 60.0f);
            EXPECT_EQ(seen, Journal{}) << "nothing more in later frames";
        }
    }
}

TEST_F(TriggerTest, EntersOfAVolumeDestroyedBeforeTheyAreToldAreDropped) {
    // Three volumes on one spot: pairs a-b, a-c, b-c begin together. b's first enter destroys c,
    // before anyone heard of c.
    Volume("a", {0.0f, 0.0f, 0.0f});
    GameObject& b = Volume("b", {0.0f, 0.0f, 0.1f});
    Volume("c", {0.1f, 0.0f, 0.0f});
    ListenerOf(b).AfterEnter = [](GameObject& self, GameObject&) {
        // The lookup may find nothing if the handler runs again after c is gone.
        if (GameObject* c = self.GetWorld().Find("c")) {
            self.GetWorld().Destroy(*c);
        }
    };
    // The pair a-c comes before b-c, but both come after a-b, whose second report destroys c.
    // Neither is told, and there is no exit for an enter that nobody heard.
    EXPECT_EQ(FrameReports(), (Journal{"a enter b", "b enter a"}));
    EXPECT_EQ(FrameReports(), Journal{});
}

TEST_F(TriggerTest, ExitHandlersMayDestroyWhileAVolumeIsLeaving) {
    // b and c overlap a, not each other.
    GameObject& a = Volume("a", {0.0f, 0.0f, 0.0f});
    // b and c sit 0.6 to either side of a, within reach of it, but 1.2 from each other and so out
    // of reach.
    GameObject& b = Volume("b", {0.6f, 0.0f, 0.0f});
    Volume("c", {-0.6f, 0.0f, 0.0f});
    Frame();
    TakeReports();
    // a destroys whatever it stops overlapping.
    ListenerOf(a).AfterExit = [](GameObject& self, GameObject& other) {
        self.GetWorld().Destroy(other);
    };

    b.SetActive(false);
    // a hears first and destroys b, which is then no longer there to be told.
    EXPECT_EQ(TakeReports(), Journal{"a exit b"});
    EXPECT_TRUE(b.IsDestroyed());

    world.Destroy(a);  // a hears it left c, while being destroyed, and destroys c
    EXPECT_EQ(TakeReports(), Journal{"a exit c"});
    // No frame has run since c was destroyed, so Find must already pass over destroyed objects.
    EXPECT_EQ(world.Find("c"), nullptr);
    EXPECT_EQ(FrameReports(), Journal{});
}

TEST_F(TriggerTest, ThePhysicsObjectOwnsThePass) {
    // The fixture has installed physics already, so this call has to return the existing system.
    engine::TriggerSystem& system = engine::InstallPhysics(world);
    EXPECT_EQ(&engine::InstallPhysics(world), &system) << "installing twice keeps one system";
    EXPECT_EQ(engine::TriggerSystem::Of(world), &system);
    int physicsRoots = 0;
    for (GameObject* root : world.RootObjects()) {
        physicsRoots += root->GetName() == "Physics" ? 1 : 0;
    }
    EXPECT_EQ(physicsRoots, 1);

    Volume("a", {0.0f, 0.0f, 0.0f});
    GameObject& b = Volume("b", {0.3f, 0.0f, 0.0f});
    Frame();
    TakeReports();

    world.Destroy(*world.Find("Physics"));
    EXPECT_EQ(engine::TriggerSystem::Of(world), nullptr);
    b.SetActive(false);
    EXPECT_EQ(FrameReports(), Journal{}) << "uninstalled: overlaps are forgotten unreported";
    // Both volumes overlap again but there is no system to notice, so the frame stays silent.
    b.SetActive(true);
    EXPECT_EQ(FrameReports(), Journal{});

    // The volumes were taking part before this system existed. It must pick them up by itself, and
    // the overlap counts as new because the old one was forgotten.
    engine::InstallPhysics(world);
    EXPECT_EQ(FrameReports(), (Journal{"a enter b", "b enter a"}));
}

TEST_F(TriggerTest, PhysicsDestroyedInAnUpdateSkipsThatFramesPass) {
    class Uninstaller : public engine::Component {
    public:
        void Update() override {
            // Update runs again in later frames, when the object is already gone.
            if (GameObject* physics = GetWorld().Find("Physics")) {
                GetWorld().Destroy(*physics);
            }
        }
    };
    Volume("a", {0.0f, 0.0f, 0.0f});
    Volume("b", {0.3f, 0.0f, 0.0f});
    world.CreateObject("uninstaller").AddComponent<Uninstaller>();
    Frame();  // the first Update already takes physics away, before the pass
    EXPECT_EQ(TakeReports(), Journal{});
    EXPECT_EQ(FrameReports(), Journal{});
}

// Uses its own world and not the fixture's, because the teardown has to happen inside the test to
// be checked.
TEST(TriggerTeardownTest, WorldTeardownWithOverlapsIsSafe) {
    Journal seen;
    {
        engine::World world;
        for (const char* name : {"a", "b"}) {
            GameObject& object = world.CreateObject(name);
            object.AddComponent<engine::CircleCollider>().IsTrigger = true;
            auto& listener = object.AddComponent<Listener>(seen, name);
            // Both listeners destroy the other side on exit, so the teardown is changed from
            // within whichever volume goes first.
            listener.AfterExit = [](GameObject& self, GameObject& other) {
                self.GetWorld().Destroy(other);
            };
        }
        engine::InstallPhysics(world);  // after the volumes: they go first
        world.Step(1.0f / 60.0f);
        // Drops the enters. What is in the journal after the block was written by the world's
        // destruction.
        seen.clear();
    }
    // a goes first and reports; its handler takes b down, which has nothing left to report.
    EXPECT_EQ(seen, Journal{"a exit b"});
}

TEST_F(TriggerTest, PairsBeginInHierarchyOrderWhateverOrderVolumesBeganTakingPart) {
    // a is first in the hierarchy but takes part last.
    GameObject& holder = world.CreateObject("holder");
    // Keeps a from taking part until b and c already do. Switching the holder on later makes a the
    // last to join, while it stays first in the hierarchy because the holder was created first.
    holder.SetActive(false);
    Volume("a", {0.0f, 0.0f, 0.0f}, &holder);
    Volume("b", {0.1f, 0.0f, 0.0f});
    Volume("c", {0.2f, 0.0f, 0.0f});
    holder.SetActive(true);
    // The three centres are 0.1 or 0.2 apart, so each pair overlaps. Pairs are told as a-b, a-c,
    // b-c, each with its earlier object first.
    EXPECT_EQ(FrameReports(), (Journal{"a enter b", "b enter a", "a enter c", "c enter a",
                                       "b enter c", "c enter b"}));
}

TEST_F(TriggerTest, VolumesPairWhereverTheyLieOnTheGround) {
    struct Case {
        const char* Name;
        glm::vec3 First;
        float FirstRadius;
        glm::vec3 Second;
        bool Reported;
    };
    // The second radius is always 0.5. The wide volume reaches 50 + 0.5: the small one at (40,
    // -20) is about 44.7 away and counts, the one at 60 does not. Across the origin the distance
    // is about 0.85, against a limit of 1. In the last row neighbouring floats are 2 apart at
    // 3.0e7, so an offset of 0.5 in x is lost to rounding, yet the pair, 2 apart in z, must still
    // be found.
    const Case cases[] = {
        {"across a cell edge", {0.7f, 0.0f, 0.0f}, 0.5f, {1.4f, 0.0f, 0.0f}, true},
        {"across the origin", {-0.3f, 0.0f, -0.3f}, 0.5f, {0.3f, 0.0f, 0.3f}, true},
        {"far apart", {0.0f, 0.0f, 0.0f}, 0.5f, {1000.0f, 0.0f, 0.0f}, false},
        {"a wide volume over a small one far from its centre",
         {0.0f, 0.0f, 0.0f},
         50.0f,
         {40.0f, 0.0f, -20.0f},
         true},
        {"a wide volume missing a small one",
         {0.0f, 0.0f, 0.0f},
         50.0f,
         {60.0f, 0.0f, 0.0f},
         false},
        {"far from the origin", {3.0e7f, 0.0f, 0.0f}, 4.0f, {3.0e7f, 0.0f, 2.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Journal seen;
        {
            engine::World local;
            engine::InstallPhysics(local);
            GameObject& a = local.CreateObject("a");
            a.transform.LocalPosition = c.First;
            auto& wide = a.AddComponent<engine::CircleCollider>();
            wide.IsTrigger = true;
            wide.Radius = c.FirstRadius;
            a.AddComponent<Listener>(seen, "a");
            GameObject& b = local.CreateObject("b");
            b.transform.LocalPosition = c.Second;
            b.AddComponent<engine::CircleCollider>().IsTrigger = true;
            local.Step(1.0f / 60.0f);
            EXPECT_EQ(seen, c.Reported ? (Journal{"a enter b"}) : Journal{});
        }
    }
}

TEST_F(TriggerTest, AVolumeThatGrowsWithoutMovingIsSeenAtOnce) {
    struct Case {
        const char* Name;
        void (*Grow)(GameObject& a);
    };
    // The centres are 1.2 apart and the radii add up to 1, so nothing overlaps at first. A radius
    // of 1 raises the sum to 1.5, a scale of 2 does the same to the default radius, and moving the
    // centre by 0.6 halves the distance.
    const Case cases[] = {
        {"radius", [](GameObject& a) { a.GetComponent<engine::CircleCollider>()->Radius = 1.0f; }},
        {"scale", [](GameObject& a) { a.transform.LocalScale = glm::vec3(2.0f); }},
        {"centre",
         [](GameObject& a) { a.GetComponent<engine::CircleCollider>()->Center.x = 0.6f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject& a = Volume("a", {0.0f, 0.0f, 0.0f});
        GameObject& b = Volume("b", {1.2f, 0.0f, 0.0f});
        EXPECT_EQ(FrameReports(), Journal{});
        // A second quiet frame, so that the volumes have been at rest for a whole frame when one
        // of them grows. A system that looks only at changed positions would miss it.
        EXPECT_EQ(FrameReports(), Journal{});
        c.Grow(a);
        EXPECT_EQ(FrameReports(), (Journal{"a enter b", "b enter a"}));
        // The next row reuses the names and positions, so both volumes go and their exits are
        // thrown away.
        world.Destroy(a);
        world.Destroy(b);
        TakeReports();
    }
}

// A few volumes and what is done to them frame by frame, for the scripted tests below.
struct Scene {
    // The scene refers to things that the test owns, so they must outlive it.
    engine::World& World;
    engine::TriggerSystem& System;
    Journal& Seen;
    // Entries are not removed when an object is destroyed. A script must not use a name again
    // after destroying it unless it creates that name anew.
    std::map<std::string, GameObject*> Objects;

    // A trigger circle of radius 0.5 with a Listener labelled with its name.
    GameObject& Create(const std::string& name, glm::vec3 position) {
        GameObject& object = World.CreateObject(name);
        object.transform.LocalPosition = position;
        object.AddComponent<engine::CircleCollider>().IsTrigger = true;
        object.AddComponent<Listener>(Seen, name);
        Objects[name] = &object;
        return object;
    }
    // An unknown name throws, where the map's own operator would quietly insert a null pointer.
    GameObject& operator[](const std::string& name) { return *Objects.at(name); }
    engine::CircleCollider& Circle(const std::string& name) {
        // The object must still have its circle; a script that has destroyed it cannot call this.
        return *(*this)[name].GetComponent<engine::CircleCollider>();
    }
    void Move(const std::string& name, glm::vec3 position) {
        (*this)[name].transform.LocalPosition = position;
    }
};

// Each row lists starting volumes and then one step per frame, with the full list of reports that
// the frame must give. Within a step, the reports of exits come before those of enters.
TEST(TriggerScriptTest, ReportsFollowEveryKindOfChangeFrameByFrame) {
    struct Step {
        void (*Act)(Scene& scene);  // before the frame; what it reports at once counts too
        Journal Expected;
    };
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, glm::vec3>> Volumes;  // radius 0.5, in this order
        std::vector<Step> Steps;
    };
    // A frame with no change. At the start it settles the first overlaps, and at the end it shows
    // that nothing is reported late.
    const auto nothing = [](Scene&) {};
    const Case cases[] = {
        {"moving in, across cells and out",
         {{"a", {0.0f, 0.0f, 0.0f}}, {"b", {5.0f, 0.0f, 0.0f}}},
         {{nothing, {}},
          {[](Scene& s) {
               // 0.8 from a, inside the limit of 1. The next two places are about 0.73 and 0.71
               // away, so b changes position on the ground without ending the overlap.
               s.Move("b", {0.8f, 0.0f, 0.0f});
           },
           {"a enter b", "b enter a"}},
          {[](Scene& s) {
               s.Move("b", {0.2f, 0.0f, -0.7f});
           },
           {}},
          {[](Scene& s) {
               s.Move("b", {-0.7f, 0.0f, 0.1f});
           },
           {}},
          {[](Scene& s) {
               s.Move("b", {-3.0f, 0.0f, 0.0f});
           },
           {"a exit b", "b exit a"}},
          {nothing, {}}}},
        {"one moved onto another's former place in the same frame",
         {{"a", {0.0f, 0.0f, 0.0f}}, {"b", {5.0f, 0.0f, 0.0f}}, {"c", {0.6f, 0.0f, 0.0f}}},
         {{nothing, {"a enter c", "c enter a"}},
          {[](Scene& s) {
               // a and b change places relative to c in one frame: b lands where a was, 0.6 from
               // c. A system that went by places instead of volumes could miss the swap, but c
               // must hear a leave and b arrive.
               s.Move("a", {10.0f, 0.0f, 0.0f});
               s.Move("b", {0.0f, 0.0f, 0.0f});
           },
           {"a exit c", "c exit a", "b enter c", "c enter b"}},
          {nothing, {}}}},
        {"both sides of a pair moving together",
         {{"a", {0.0f, 0.0f, 0.0f}}, {"b", {0.5f, 0.0f, 0.0f}}, {"c", {3.2f, 0.0f, 0.0f}}},
         {{nothing, {"a enter b", "b enter a"}},
          {[](Scene& s) {
               // a and b keep their distance of 0.5, so their own pair stays silent while both
               // come within reach of c, at 0.7 and 0.2.
               s.Move("a", {2.5f, 0.0f, 0.0f});
               s.Move("b", {3.0f, 0.0f, 0.0f});
           },
           {"a enter c", "c enter a", "b enter c", "c enter b"}},
          {[](Scene& s) {
               // Again 0.5 apart, so only the pairs with c end.
               s.Move("a", {-2.5f, 0.0f, 0.0f});
               s.Move("b", {-2.0f, 0.0f, 0.0f});
           },
           {"a exit c", "c exit a", "b exit c", "c exit b"}}}},
        {"disabled and enabled again within one frame while overlapping",
         {{"a", {0.0f, 0.0f, 0.0f}}, {"b", {0.3f, 0.0f, 0.0f}}},
         {{nothing, {"a enter b", "b enter a"}},
          {[](Scene& s) {
               // Disabling reports the exits on the spot. Enabling again starts the overlap
               // afresh, so the same step ends with new enters from the pass.
               s.Circle("b").SetEnabled(false);
               s.Circle("b").SetEnabled(true);
           },
           {"a exit b", "b exit a", "a enter b", "b enter a"}},
          {[](Scene& s) {
               // The same through the object's active flag, with a move while it is off. It
               // returns 0.4 from a, still in reach.
               s["b"].SetActive(false);
               s.Move("b", {0.0f, 0.0f, 0.4f});
               s["b"].SetActive(true);
           },
           {"a exit b", "b exit a", "a enter b", "b enter a"}},
          {nothing, {}}}},
        {"no longer a trigger, then one again",
         {{"a", {0.0f, 0.0f, 0.0f}}, {"b", {0.3f, 0.0f, 0.0f}}},
         {{nothing, {"a enter b", "b enter a"}},
          {[](Scene& s) { s.Circle("b").IsTrigger = false; }, {"a exit b", "b exit a"}},
          {[](Scene& s) {
               // Moves while it is not a trigger. The overlap is there but must not be told until
               // the flag is set again.
               s.Move("b", {0.0f, 0.0f, 0.3f});
           },
           {}},
          {[](Scene& s) { s.Circle("b").IsTrigger = true; }, {"a enter b", "b enter a"}},
          {[](Scene& s) {
               // Unlike SetEnabled, this flag is a plain field and takes effect when the pass
               // reads it. Off and on between two frames leaves no trace.
               s.Circle("b").IsTrigger = false;
               s.Circle("b").IsTrigger = true;
           },
           {}}}},
        {"radius changed without moving",
         {{"a", {0.0f, 0.0f, 0.0f}}, {"b", {1.5f, 0.0f, 0.0f}}},
         {{nothing, {}},
          {[](Scene& s) { s.Circle("a").Radius = 1.2f; }, {"a enter b", "b enter a"}},
          {[](Scene& s) { s.Circle("a").Radius = 0.5f; }, {"a exit b", "b exit a"}}}},
        {"a volume grown beyond the grid and back",
         {{"a", {0.0f, 0.0f, 0.0f}}, {"b", {30.0f, 0.0f, 0.0f}}, {"c", {-30.0f, 0.0f, 20.0f}}},
         {{nothing, {}},
          {[](Scene& s) { s.Circle("a").Radius = 40.0f; },
           {"a enter b", "b enter a", "a enter c", "c enter a"}},
          {[](Scene& s) {
               // With radius 40 against 0.5 the limit is 40.5, so 45 is out of reach, where the
               // earlier 30 was not.
               s.Move("b", {45.0f, 0.0f, 0.0f});
           },
           {"a exit b", "b exit a"}},
          {[](Scene& s) {
               // About 39.1 from a, so still just inside 40.5 and silent. When b grows to 40 in
               // the next step it reaches a at 45, but not c, which is about 79 away.
               s.Move("c", {-30.0f, 0.0f, 25.0f});
           },
           {}},
          {[](Scene& s) { s.Circle("b").Radius = 40.0f; }, {"a enter b", "b enter a"}},
          {[](Scene& s) { s.Circle("b").Radius = 0.5f; }, {"a exit b", "b exit a"}},
          {[](Scene& s) { s.Circle("a").Radius = 0.5f; }, {"a exit c", "c exit a"}},
          {nothing, {}}}},
        {"destroyed, and a new volume next frame",
         {{"a", {0.0f, 0.0f, 0.0f}}, {"b", {0.3f, 0.0f, 0.0f}}},
         {{nothing, {"a enter b", "b enter a"}},
          {[](Scene& s) { s.World.Destroy(s["b"]); }, {"a exit b", "b exit a"}},
          {[](Scene& s) {
               // 5 away from a, so the new volume has nothing to report.
               s.Create("d", {0.0f, 0.0f, 5.0f});
           },
           {}},
          {[](Scene& s) {
               s.Create("e", {0.2f, 0.0f, 0.0f});
           },
           {"a enter e", "e enter a"}},
          {[](Scene& s) { s["e"].DestroyComponent(s.Circle("e")); }, {"a exit e", "e exit a"}},
          {[](Scene& s) { s["e"].AddComponent<engine::CircleCollider>().IsTrigger = true; },
           {"a enter e", "e enter a"}},
          {nothing, {}}}},
        {"the grid's cell size changed",  // away from the origin, where cells of any size differ
         {{"a", {10.0f, 0.0f, 0.0f}}, {"b", {12.5f, 0.0f, 0.0f}}},
         {{nothing, {}},
          {[](Scene& s) { s.System.CellSize = 4.0f; }, {}},
          {[](Scene& s) {
               // 0.9 apart and overlapping. The step before changed only the cell size, which must
               // not cause reports, and this one shows that new pairs are still found with larger
               // cells.
               s.Move("b", {10.9f, 0.0f, 0.0f});
           },
           {"a enter b", "b enter a"}},
          {[](Scene& s) { s.System.CellSize = 0.25f; }, {}},
          {[](Scene& s) {
               // Moves within reach, 0.6 from a, after the cells have shrunk to 0.25. The known
               // overlap must carry over without an exit and a second enter.
               s.Move("b", {10.0f, 0.0f, 0.6f});
           },
           {}},
          {[](Scene& s) {
               s.Move("b", {13.0f, 0.0f, 0.0f});
           },
           {"a exit b", "b exit a"}}}},
    };
    for (const Case& c : cases) {
        Journal seen;
        // Declared after the journal and so destroyed before it, since the teardown may still
        // write reports.
        engine::World world;
        Scene scene{world, engine::InstallPhysics(world), seen, {}};
        for (const auto& [name, position] : c.Volumes) {
            scene.Create(name, position);
        }
        for (std::size_t i = 0; i < c.Steps.size(); ++i) {
            SCOPED_TRACE(std::string(c.Name) + ", frame " + std::to_string(i));
            // Runs before the frame, so exits told at once come first in the journal, ahead of
            // what the pass reports.
            c.Steps[i].Act(scene);
            world.Step(1.0f / 60.0f);
            // Takes the reports and empties the journal together, so each step is judged on its
            // own.
            EXPECT_EQ(std::exchange(seen, {}), c.Steps[i].Expected);
        }
    }
}

// Tracks which objects have heard the enter of which others, from what they are told.
class PairBook : public engine::Component {
public:
    // Both containers belong to the test and are shared by all the volumes, so they must outlive
    // the world.
    PairBook(std::set<std::pair<std::string, std::string>>& heard, std::vector<std::string>& faults)
        : m_Heard(&heard), m_Faults(&faults) {}
    void OnTriggerEnter(GameObject& other) override {
        // The insertion fails when the pair is already present, which means a second enter without
        // an exit in between. The set alone would hide that, so it is noted as a fault.
        if (!m_Heard->emplace(GetGameObject().GetName(), other.GetName()).second) {
            m_Faults->push_back(GetGameObject().GetName() + " entered " + other.GetName() +
                                " twice");
        }
    }
    void OnTriggerExit(GameObject& other) override {
        // Nothing erased means that this object never heard the matching enter, or has already
        // heard the exit.
        if (m_Heard->erase({GetGameObject().GetName(), other.GetName()}) == 0) {
            m_Faults->push_back(GetGameObject().GetName() + " left " + other.GetName() +
                                " without entering");
        }
    }

private:
    std::set<std::pair<std::string, std::string>>* m_Heard;
    std::vector<std::string>* m_Faults;
};

// Many volumes, circles and boxes, some on moving parents, pushed about at random for hundreds of
// frames: after every frame, what the objects have been told overlaps must be what overlaps.
TEST(TriggerScriptTest, WhatObjectsHearMatchesTheOverlapsAfterEveryFrame) {
    using Book = std::set<std::pair<std::string, std::string>>;
    // Holds ordered pairs of listener and other, so one overlap makes two entries and a report
    // missing on one side shows. Declared before the world because teardown still writes to it.
    Book heard;
    std::vector<std::string> faults;
    engine::World world;
    engine::TriggerSystem& system = engine::InstallPhysics(world);
    // A fixed seed repeats the same run, so the frame number in a failure message can be reached
    // again.
    std::mt19937 random(1234);
    const auto chance = [&random](double p) { return std::bernoulli_distribution(p)(random); };
    // A random point on the ground within reach on x and z; the height stays 0.
    const auto spot = [&random](float reach) {
        std::uniform_real_distribution<float> along(-reach, reach);
        return glm::vec3(along(random), 0.0f, along(random));
    };

    // Away from the origin, so that cells of different sizes never share a key by chance.
    GameObject& field = world.CreateObject("field");
    field.transform.LocalPosition = {20.0f, 0.0f, -20.0f};
    std::vector<GameObject*> parents;
    for (int i = 0; i < 3; ++i) {
        parents.push_back(&world.CreateObject("parent" + std::to_string(i), &field));
    }
    // Weak handles, because volumes are destroyed at random and must then read as null.
    std::vector<engine::Weak<GameObject>> volumes;
    int made = 0;
    const auto make = [&]() {
        // About three in ten go under one of the moving parents. The others hang directly on the
        // field.
        GameObject* parent = chance(0.3) ? parents[random() % parents.size()] : &field;
        // The counter only goes up, so a name is never used twice and an entry in the book cannot
        // refer to two different volumes.
        GameObject& object = world.CreateObject("v" + std::to_string(made++), parent);
        object.transform.LocalPosition = spot(4.0f);
        if (chance(0.3)) {
            auto& box = object.AddComponent<engine::BoxCollider>();
            // Longer on one side than on the other, so that turning the box changes which volumes
            // it overlaps.
            box.Size = {0.8f, 1.0f, 1.4f};
            box.IsTrigger = true;
        } else {
            object.AddComponent<engine::CircleCollider>().IsTrigger = true;
        }
        object.AddComponent<PairBook>(heard, faults);
        volumes.emplace_back(&object);
    };
    for (int i = 0; i < 40; ++i) {
        make();
    }

    for (int frame = 0; frame < 600; ++frame) {
        for (auto& weak : volumes) {
            GameObject* object = weak.Get();
            if (object == nullptr) {
                continue;
            }
            auto* collider = object->GetComponent<engine::Collider>();
            auto* circle = object->GetComponent<engine::CircleCollider>();
            // One in twenty jumps anywhere in the area. Of the rest, 15 percent take a small step,
            // which is about 14 percent overall.
            if (chance(0.05)) {
                object->transform.LocalPosition = spot(4.0f);
            } else if (chance(0.15)) {
                object->transform.LocalPosition += spot(0.3f);
            }
            if (chance(0.03)) {
                // An angle from 0 to 6.27 radians, nearly a full turn, about the vertical axis.
                object->transform.LocalRotation = glm::angleAxis(
                    static_cast<float>(random() % 628) / 100.0f, glm::vec3(0.0f, 1.0f, 0.0f));
            }
            // Switched off now and then, and soon on again.
            if (chance(object->ActiveSelf() ? 0.02 : 0.2)) {
                object->SetActive(!object->ActiveSelf());
            }
            // Likelier to go back on than to go off: at 0.2 per frame, a collider stays off for
            // about five frames on average. Most volumes thus keep taking part.
            if (collider != nullptr && chance(collider->IsEnabled() ? 0.02 : 0.2)) {
                collider->SetEnabled(!collider->IsEnabled());
            }
            if (collider != nullptr && chance(collider->IsTrigger ? 0.02 : 0.2)) {
                collider->IsTrigger = !collider->IsTrigger;
            }
            if (collider != nullptr && chance(0.01)) {  // off and on again, moved meanwhile
                collider->SetEnabled(false);
                object->transform.LocalPosition += spot(0.5f);
                collider->SetEnabled(true);
            }
            if (circle != nullptr && chance(0.03)) {
                // One change in five makes the circle far wider than its neighbours, at 6. The
                // others pick a radius from 0.3 to 1.0 in steps of 0.1.
                circle->Radius =
                    chance(0.2) ? 6.0f : 0.3f + static_cast<float>(random() % 8) / 10.0f;
            }
            // Comes last for each volume, because the steps above still use its collider and
            // transform.
            if (chance(0.005)) {
                world.Destroy(*object);
            }
        }
        for (GameObject* parent : parents) {
            if (chance(0.1)) {
                parent->transform.LocalPosition = spot(1.5f);
            }
        }
        if (chance(0.01)) {  // everything moves at once
            field.transform.LocalPosition += spot(0.2f);
        }
        // Dead handles go first, so the size compared with 40 below counts living volumes only.
        std::erase_if(volumes, [](const engine::Weak<GameObject>& weak) { return !weak; });
        if (volumes.size() < 40 && chance(0.3)) {
            make();
        }
        // Switches the cell size after frames 149, 299, 449 and 599 have made their changes. The
        // overlaps already known must survive each switch.
        if (frame % 150 == 149) {
            system.CellSize = system.CellSize == 1.0f ? 2.5f : 1.0f;
        }
        world.Step(1.0f / 60.0f);

        // The truth: every two volumes taking part, footprints worked out afresh.
        std::vector<std::pair<std::string, engine::GroundShape>> taking;
        for (const auto& weak : volumes) {
            const GameObject* object = weak.Get();
            const auto* collider =
                object != nullptr ? object->GetComponent<engine::Collider>() : nullptr;
            // The conditions for taking part, read from the components themselves. Nothing has
            // changed since the step, so the state here is the one the pass left behind.
            if (collider != nullptr && collider->IsTrigger && collider->IsActiveAndEnabled()) {
                taking.emplace_back(object->GetName(), collider->Footprint());
            }
        }
        Book truth;
        for (std::size_t i = 0; i < taking.size(); ++i) {
            for (std::size_t j = i + 1; j < taking.size(); ++j) {
                // Compares each two volumes directly, without cells or memory of earlier frames,
                // so a mistake in the system's bookkeeping cannot repeat itself here.
                if (taking[i].second.Overlaps(taking[j].second)) {
                    // Entered both ways round, since each side is told for itself.
                    truth.emplace(taking[i].first, taking[j].first);
                    truth.emplace(taking[j].first, taking[i].first);
                }
            }
        }
        // Stops at the first bad frame, because a wrong book would carry its error into the frames
        // after it.
        ASSERT_EQ(heard, truth) << "after frame " << frame;
        // Catches what the comparison above cannot see, such as an exit and a repeated enter that
        // cancel out within one frame's reports.
        ASSERT_EQ(faults, std::vector<std::string>{}) << "after frame " << frame;
    }
}

}  // namespace
