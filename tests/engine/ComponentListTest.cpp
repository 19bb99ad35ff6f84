/*
 * Checks that a world's list of components holds the ones taking part right now, in the order they
 * began to, and that lookups such as raycast ties and the main camera go by place in the hierarchy
 * instead. The tests build small object trees, change them by activating, enabling, moving or
 * destroying, and read the list back as object names. Expected lists are checked straight after a
 * change, because nothing may wait for the next world step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace {

using engine::CircleCollider;
using engine::Collider;
using engine::GameObject;
using Names = std::vector<std::string>;

// The world owns the new object, so the returned reference is good only while that world lives and
// the object is not destroyed. Without a parent the object becomes a root.
GameObject& WithCollider(engine::World& world, const std::string& name,
                         GameObject* parent = nullptr) {
    GameObject& object = world.CreateObject(name, parent);
    object.AddComponent<CircleCollider>();
    return object;
}

Collider& ColliderOf(GameObject& object) {
    // The object must have a collider, since the pointer is not checked. With several, this is the
    // one added first.
    return *object.GetComponent<Collider>();
}

Names ListedColliders(const engine::World& world) {
    Names names;
    for (const Collider* collider : world.Listed<Collider>()) {
        // Copying names out gives a snapshot that later changes to the world cannot alter.
        names.push_back(collider->GetGameObject().GetName());
    }
    return names;
}

class ComponentListTest : public ::testing::Test {
protected:
    GameObject& WithCollider(const std::string& name, GameObject* parent = nullptr) {
        // The leading :: is needed: inside the class the member of the same name hides the free
        // function.
        return ::WithCollider(world, name, parent);
    }
    [[nodiscard]] Names ListedColliders() const { return ::ListedColliders(world); }

    // GoogleTest builds a new fixture for each test, so every test starts with an empty world.
    engine::World world;
};

TEST_F(ComponentListTest, ColliderIsListedExactlyWhileItTakesPart) {
    struct Case {
        const char* Name;
        std::function<void(GameObject& holder, GameObject& b)> Change;
        Names Expected;
    };
    // a, then b under "holder", then c; each case changes b's state from there.
    const Case cases[] = {
        {"nothing changed", [](GameObject&, GameObject&) {}, {"a", "b", "c"}},
        {"collider disabled",
         [](GameObject&, GameObject& b) { ColliderOf(b).SetEnabled(false); },
         {"a", "c"}},
        {"object deactivated", [](GameObject&, GameObject& b) { b.SetActive(false); }, {"a", "c"}},
        {"parent deactivated",
         [](GameObject& holder, GameObject&) { holder.SetActive(false); },
         {"a", "c"}},
        {"collider destroyed",
         [](GameObject&, GameObject& b) { b.DestroyComponent(ColliderOf(b)); },
         {"a", "c"}},
        {"object destroyed",
         [](GameObject&, GameObject& b) { b.GetWorld().Destroy(b); },
         {"a", "c"}},
        {"parent destroyed",
         [](GameObject& holder, GameObject&) { holder.GetWorld().Destroy(holder); },
         {"a", "c"}},
        // Taking part again puts it last: the list is in the order components began taking part.
        {"disabled and enabled again",
         [](GameObject&, GameObject& b) {
             // From a, b, c, disabling leaves a, c, and enabling appends b.
             ColliderOf(b).SetEnabled(false);
             ColliderOf(b).SetEnabled(true);
         },
         {"a", "c", "b"}},
        {"parent deactivated and activated again",
         [](GameObject& holder, GameObject&) {
             // The parent's state alone takes b out and brings it back; b's own active flag and
             // its collider's enabled flag are never touched.
             holder.SetActive(false);
             holder.SetActive(true);
         },
         {"a", "c", "b"}},
        {"disabled, then its object deactivated and activated",
         [](GameObject&, GameObject& b) {
             // The collider's own enabled flag must outlast the object's round trip, so activating
             // b does not bring back a collider that was switched off itself.
             ColliderOf(b).SetEnabled(false);
             b.SetActive(false);
             b.SetActive(true);
         },
         {"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs its own world, because a change such as destroying the holder cannot be
        // undone for the next one.
        engine::World fresh;
        ::WithCollider(fresh, "a");
        // The holder has no collider, so its name never shows up in the list.
        GameObject& holder = fresh.CreateObject("holder");
        GameObject& b = ::WithCollider(fresh, "b", &holder);
        ::WithCollider(fresh, "c");
        c.Change(holder, b);
        // Checked before any step, so a destroyed collider has to leave the list during the call
        // that destroys it.
        EXPECT_EQ(::ListedColliders(fresh), c.Expected);
        fresh.Step(1.0f / 60.0f);  // freeing the destroyed changes nothing
        EXPECT_EQ(::ListedColliders(fresh), c.Expected);
    }
}

TEST_F(ComponentListTest, ComponentsAddedToAnInactiveObjectJoinWhenItIsActivated) {
    GameObject& sleeping = world.CreateObject("sleeping");
    // Deactivating has to come before adding the collider, or the collider would be listed at once
    // and end up ahead of "awake".
    sleeping.SetActive(false);
    sleeping.AddComponent<CircleCollider>();
    WithCollider("awake");
    EXPECT_EQ(ListedColliders(), Names{"awake"});
    sleeping.SetActive(true);
    // "sleeping" was created first and got its collider first, yet comes second, since only the
    // moment of activation counts. The extra parentheses keep the comma inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(ListedColliders(), (Names{"awake", "sleeping"}));
}

// Sees whether the collider of its own object is listed when its hooks run.
class ListWatcher : public engine::Component {
public:
    // One entry per run of the hook, so the length of each vector also tells how often that hook
    // ran.
    std::vector<bool> SeenInEnable;
    std::vector<bool> SeenInDisable;
    void OnEnable() override { SeenInEnable.push_back(OwnColliderListed()); }
    void OnDisable() override { SeenInDisable.push_back(OwnColliderListed()); }

private:
    [[nodiscard]] bool OwnColliderListed() const {
        for (const Collider* collider : GetWorld().Listed<Collider>()) {
            // Objects are compared by address, so another object with the same name could not be
            // mistaken for this one.
            if (&collider->GetGameObject() == &GetGameObject()) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ComponentListTest, HooksOfTheObjectAlreadySeeTheNewState) {
    GameObject& object = WithCollider("object");
    // The collider is added before the watcher, so it is already listed when adding the watcher
    // runs OnEnable for the first time.
    auto& watcher = object.AddComponent<ListWatcher>();
    object.SetActive(false);
    object.SetActive(true);
    // The first true comes from adding the watcher, the second from activating the object again.
    // The list must therefore be updated before the hooks run, not after.
    EXPECT_EQ(watcher.SeenInEnable, (std::vector<bool>{true, true}));
    EXPECT_EQ(watcher.SeenInDisable, (std::vector<bool>{false}));
}

TEST_F(ComponentListTest, FamiliesAreFoundWithoutACastByTheirRootType) {
    GameObject& object = world.CreateObject("object");
    auto& box = object.AddComponent<engine::BoxCollider>();
    auto& circle = object.AddComponent<CircleCollider>();
    object.AddComponent<engine::Camera>();
    // Asking for the root type gives the component added first, here the box; asking for
    // CircleCollider passes over the box.
    EXPECT_EQ(object.GetComponent<Collider>(), &box);
    EXPECT_EQ(object.GetComponents<Collider>(), (std::vector<Collider*>{&box, &circle}));
    EXPECT_EQ(object.GetComponent<CircleCollider>(), &circle);
    EXPECT_EQ(world.Listed<engine::Camera>().size(), 1u);
}

TEST_F(ComponentListTest, HierarchyOrderIsRootsThenDepthFirst) {
    // r1 { x { y }, z }, r2; x holds two components.
    GameObject& r1 = WithCollider("r1");
    GameObject& x = WithCollider("x", &r1);
    x.AddComponent<CircleCollider>();
    GameObject& y = WithCollider("y", &x);
    GameObject& z = WithCollider("z", &r1);
    GameObject& r2 = WithCollider("r2");
    const std::vector<Collider*> inOrder = {&ColliderOf(r1),
                                            x.GetComponents<Collider>()[0],
                                            x.GetComponents<Collider>()[1],
                                            &ColliderOf(y),
                                            &ColliderOf(z),
                                            &ColliderOf(r2)};
    // All 36 ordered pairs of the six colliders are asked. Pairs with i == j demand that nothing
    // comes before itself, and the two on x must keep the order in which they were added.
    for (std::size_t i = 0; i < inOrder.size(); ++i) {
        for (std::size_t j = 0; j < inOrder.size(); ++j) {
            EXPECT_EQ(GameObject::HierarchyBefore(*inOrder[i], *inOrder[j]), i < j)
                << "positions " << i << " and " << j;
        }
    }
    // Moved under r2, z comes after it.
    z.SetParent(&r2);
    // The tree is now r1 { x { y } }, r2 { z }. Before the move z came ahead of r2, so this answer
    // has to follow the new parent.
    EXPECT_TRUE(GameObject::HierarchyBefore(ColliderOf(r2), ColliderOf(z)));
    EXPECT_TRUE(GameObject::HierarchyBefore(ColliderOf(y), ColliderOf(z)));
}

TEST_F(ComponentListTest, RaycastTiesGoToTheFirstInHierarchyOrder) {
    // Two equal boxes at the same place; the one later in the hierarchy began taking part first.
    GameObject& holder = world.CreateObject("holder");
    // Keeps the box of "first" out of the list until "second" has joined, although the holder is
    // the earlier root.
    holder.SetActive(false);
    GameObject& first = world.CreateObject("first", &holder);
    first.AddComponent<engine::BoxCollider>();
    GameObject& second = world.CreateObject("second");
    second.AddComponent<engine::BoxCollider>();
    holder.SetActive(true);
    // The test proves something only if list order and hierarchy order differ, so it stops here if
    // they do not.
    ASSERT_EQ(ListedColliders(), (Names{"second", "first"}));

    // Starts five units above the origin and points straight down, so it meets both boxes at the
    // same distance.
    const engine::Ray down{{0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    const Collider* hit = engine::Physics::Raycast(world, down);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetGameObject().GetName(), "first");
    const std::vector<Collider*> under = engine::Physics::OverlapGround(world, {0.0f, 0.0f, 0.0f});
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(under[0]->GetGameObject().GetName(), "first");
}

TEST_F(ComponentListTest, MainCameraFollowsCamerasTagsAndHierarchy) {
    // Makes a tagged object with a camera and returns the camera, which the world owns.
    const auto camera = [this](const std::string& name, GameObject* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent);
        object.SetTag("MainCamera");
        return &object.AddComponent<engine::Camera>();
    };
    EXPECT_EQ(engine::Camera::Main(world), nullptr);
    // Created ahead of "late", so whatever is put under it later comes earlier in the hierarchy.
    GameObject& holder = world.CreateObject("holder");
    engine::Camera* late = camera("late");
    EXPECT_EQ(engine::Camera::Main(world), late);
    // Earlier in the hierarchy, though it began taking part later.
    engine::Camera* early = camera("early", &holder);
    EXPECT_EQ(engine::Camera::Main(world), early);
    early->GetGameObject().SetTag("Untagged");
    EXPECT_EQ(engine::Camera::Main(world), late);
    early->GetGameObject().SetTag("MainCamera");
    // The tag is back by now, so only the disabled state can make the lookup pass over this
    // camera.
    early->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(world), late);
    early->SetEnabled(true);
    early->GetGameObject().SetParent(nullptr);  // now the last root
    EXPECT_EQ(engine::Camera::Main(world), late);
    // No step follows, so the destroyed camera must be out of the running at once.
    world.Destroy(late->GetGameObject());
    EXPECT_EQ(engine::Camera::Main(world), early);
}

}  // namespace
